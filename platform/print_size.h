#pragma once
// A picture's physical size: its width and height in millimetres and the
// resolution its pixels are counted at. A PNG picture carries the
// resolution (its pHYs chunk), an SVG its width and height in millimetres,
// a PDF its page in points; the pixels drawn are the millimetres at that
// resolution.

#include <QSize>
#include <cmath>
#include <cstdint>

namespace qkt {

struct PrintSize {
  double width_mm = 0.0;
  double height_mm = 0.0;
  double dpi = 96.0;

  friend bool operator==(const PrintSize&, const PrintSize&) = default;
};

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

// The pixels `millimetres` take at `dpi`, rounded to the nearest (halves away from 0).
inline std::int64_t PixelsOfMillimetres(double millimetres, double dpi) {
  return static_cast<std::int64_t>(std::llround(millimetres / kMillimetresPerInch * dpi));
}

// The picture's pixels: each side's millimetres at its resolution.
inline QSize PixelsOf(const PrintSize& print) {
  return {static_cast<int>(PixelsOfMillimetres(print.width_mm, print.dpi)),
          static_cast<int>(PixelsOfMillimetres(print.height_mm, print.dpi))};
}

// The resolution as a PNG's pHYs chunk holds it: pixels a metre, rounded.
inline std::uint32_t PixelsPerMetre(double dpi) {
  return static_cast<std::uint32_t>(std::llround(dpi / kMillimetresPerInch * 1000.0));
}

// Millimetres in points (1/72 inch), as a PDF page is measured.
inline double PointsOfMillimetres(double millimetres) { return millimetres / kMillimetresPerInch * kPointsPerInch; }

}  // namespace qkt
