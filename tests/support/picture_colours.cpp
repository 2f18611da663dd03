// Colour queries on finished pictures.
#include "tests/support/picture_colours.h"

#include "plot/render/plot_rendering.h"

namespace qkt::test {

std::optional<Colour> LegendColourAt(const QImage& picture, int n) {
  const int top = 25 + 15 * n;
  std::optional<Colour> found;
  for (std::int32_t k = 0; k < 7; ++k) {
    const Colour colour = CurveColourFor(k);
    if (CountColour(picture, colour, QRect(200, top, 100, 12)) == 0) continue;
    if (found) return std::nullopt;
    found = colour;
  }
  return found;
}

std::optional<Colour> LegendColourAt(const PlotSurface& surface, int n) { return LegendColourAt(surface.Bitmap(), n); }

int CountColour(const QImage& picture, Colour colour, const QRect& region) {
  const QRect inside = region.intersected(picture.rect());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (picture.pixel(x, y) == colour.Argb()) ++count;
    }
  }
  return count;
}

}  // namespace qkt::test
