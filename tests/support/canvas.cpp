#include "canvas.h"

#include <QImage>
#include <QString>

namespace qkt::test {
namespace {

QRect Within(const QImage& image, QRect area) { return area.isNull() ? image.rect() : area & image.rect(); }

}  // namespace

std::string Pixel(int x, int y) { return QStringLiteral("(%1,%2)").arg(x).arg(y).toStdString(); }

Colour Canvas::At(int x, int y) const {
  const QRgb rgb = surface.Bitmap().pixel(x, y);
  return {static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
          static_cast<std::uint8_t>(qBlue(rgb))};
}

std::vector<std::string> Canvas::PixelsOf(Colour c, QRect area) const {
  std::vector<std::string> pixels;
  area = Within(surface.Bitmap(), area);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (At(x, y) == c) pixels.push_back(Pixel(x, y));
    }
  }
  return pixels;
}

QRect Canvas::InkBox(QRect area, Colour background) const {
  QRect box;
  area = Within(surface.Bitmap(), area);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (At(x, y) != background) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

}  // namespace qkt::test
