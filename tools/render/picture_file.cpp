#include "picture_file.h"

#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "platform/png_image.h"

namespace qkt::render {

void WritePicture(const QImage& picture, const QString& path, PictureFileFormat format) {
  switch (format) {
    case PictureFileFormat::Png:
      SavePng(picture, path);
      break;
    case PictureFileFormat::Jpeg:
      SaveJpeg(picture, path);
      break;
    case PictureFileFormat::Svg:
    case PictureFileFormat::Pdf:
      // Vector pictures are drawn from the drawing calls (render_job.cpp), never from pixels.
      throw PlatformError(QStringLiteral("Cannot write file %1: a vector picture is not made from pixels").arg(path));
  }
}

}  // namespace qkt::render
