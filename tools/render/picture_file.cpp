#include "picture_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "platform/errors.h"

namespace qkt::render {
namespace {

[[noreturn]] void CannotCreate(const QString& path) {
  throw PlatformError(QString::fromLatin1(messages::kCannotCreateFile).arg(path));
}

void WritePng(const QImage& picture, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) CannotCreate(path);
  QImageWriter writer(&file, "png");
  if (!writer.write(picture)) {
    file.cancelWriting();
    CannotCreate(path);
  }
  if (!file.commit()) CannotCreate(path);
}

}  // namespace

void WritePicture(const QImage& picture, const QString& path, PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      WritePng(picture, path);
      return;
    case PictureFormat::Jpeg:
      break;
  }
  throw PlatformError(QStringLiteral("JPEG pictures are not written yet: %1").arg(path));
}

}  // namespace qkt::render
