#include "picture_file.h"

#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "platform/png_image.h"

namespace qkt::render {

void WritePicture(const QImage& picture, const QString& path, PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      SavePng(picture, path);
      break;
    case PictureFormat::Jpeg:
      SaveJpeg(picture, path);
      break;
    case PictureFormat::Svg:
    case PictureFormat::Pdf:
      // Vector pictures are drawn from the drawing calls (render_job.cpp), never from pixels.
      throw PlatformError(QStringLiteral("Cannot write file %1: a vector picture is not made from pixels").arg(path));
  }
}

}  // namespace qkt::render
