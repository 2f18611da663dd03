// A tiny program that saves a picture with SaveJpeg, for the tests that must
// save as an unprivileged user: they start it through runuser.
// Usage: save_jpeg_program PICTURE TARGET
//   PICTURE: a picture file to load, or "-" for no picture (the encoder fails).
// Prints the error's message on standard error and ends with status 1 when
// the save fails, 2 when the picture cannot be loaded.
#include <QFile>
#include <QImage>
#include <cstdio>

#include "platform/errors.h"
#include "platform/jpeg_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: save_jpeg_program PICTURE TARGET\n", stderr);
    return 2;
  }
  const QString source = QFile::decodeName(argv[1]);
  QImage picture;
  if (source != QStringLiteral("-") && !picture.load(source)) {
    std::fprintf(stderr, "cannot load %s\n", argv[1]);
    return 2;
  }
  try {
    qkt::SaveJpeg(picture, QFile::decodeName(argv[2]));
  } catch (const qkt::PlatformError& error) {
    std::fprintf(stderr, "%s\n", error.Message().toUtf8().constData());
    return 1;
  }
  return 0;
}
