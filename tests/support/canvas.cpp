#include "tests/support/canvas.h"

#include <QImage>
#include <QString>

namespace qkt::test {
namespace {

QRect Within(const QImage& image, QRect area) { return area.isNull() ? image.rect() : area & image.rect(); }

}  // namespace

std::string Pixel(int x, int y) { return QStringLiteral("(%1,%2)").arg(x).arg(y).toStdString(); }

std::string FirstDifference(const QImage& expected, const QImage& actual) {
  if (expected == actual) return {};
  if (expected.size() != actual.size()) {
    return QStringLiteral("size %1x%2, expected %3x%4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height())
        .toStdString();
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (expected.pixel(x, y) != actual.pixel(x, y)) {
        return QStringLiteral("pixel %1 is %2, expected %3")
            .arg(QString::fromStdString(Pixel(x, y)))
            .arg(actual.pixel(x, y), 6, 16, QLatin1Char('0'))
            .arg(expected.pixel(x, y), 6, 16, QLatin1Char('0'))
            .toStdString();
      }
    }
  }
  return {};
}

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
