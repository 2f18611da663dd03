#include "picture_file.h"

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
  }
}

}  // namespace qkt::render
