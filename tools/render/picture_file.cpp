#include "picture_file.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "platform/errors.h"
#include "platform/file_replacement.h"
#include "platform/jpeg_image.h"

namespace qkt::render {
namespace {

void WritePng(const QImage& picture, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(picture)) {
    throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(path, writer.errorString()));
  }
  ReplaceFileContents(path, bytes);
}

}  // namespace

void WritePicture(const QImage& picture, const QString& path, PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      WritePng(picture, path);
      break;
    case PictureFormat::Jpeg:
      SaveJpeg(picture, path);
      break;
  }
}

}  // namespace qkt::render
