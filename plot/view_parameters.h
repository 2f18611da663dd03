#pragma once
// The user's view parameters and the mapping of channels, counts and legend
// slots to pixels, and of pointer positions back to energy and electron count.
//
// Every real becomes a pixel or integer by truncation toward zero. Results
// beyond the 32-bit range (possible only with absurd shifts or zooms) saturate
// at its ends, which keeps them far outside any picture.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/number_conversion.h"

namespace qkt {

struct TViewParameters {
  std::int32_t XShift = 0;  // pixels to the right
  float XZoom = 1.0F;       // horizontal magnification
  std::int32_t YShift = 0;  // pixels up
  float YZoom = 1.0F;       // vertical magnification
  friend bool operator==(const TViewParameters&, const TViewParameters&) = default;
};

// Converts the four edit texts, in order, into `target`: t1 and t3 as
// integers, t2 and t4 as reals held in single precision. An empty text leaves
// its field unchanged. Throws PlatformError at the first text that does not
// convert; the fields converted before it keep their new values.
void TakeViewParameters(TViewParameters& target, const QString& t1, const QString& t2, const QString& t3,
                        const QString& t4);

struct TickLabel {
  QString text;
  QPoint position;  // top-left corner
};

// Labels whose left edge lies further left of the picture than this cannot
// reach into it (the widest label, "-2147483648", is about 70 pixels wide).
inline constexpr int kTickLabelMargin = 256;

// The most tick labels TickLabels returns for a picture `width` pixels wide:
// one per column from kTickLabelMargin left of the picture to its right edge.
std::int64_t TickLabelLimit(int width);

// At zoom 1, 11.5 channels and 140 counts make one pixel; used as reciprocals, multiplied.
inline constexpr double kChannelsPerPixel = 1.0 / 11.5;
inline constexpr double kCountsPerPixel = 1.0 / 140.0;

// Pixel positions for a picture control of width W and height H.
class PlotMapping {
 public:
  PlotMapping(const TViewParameters& parameters, int width, int height);

  // trunc(X0 + (k * XZoom) * (1 / 11.5)), X0 = XShift + 10. Monotonic in the
  // channel: non-decreasing for a positive zoom, non-increasing for a negative one.
  std::int32_t MapX(std::int64_t channel) const {
    return TruncSaturated(x0_ + (static_cast<double>(channel) * x_factor_) * kChannelsPerPixel);
  }
  // trunc(Y0 - (v * YZoom) * (1 / 140)), Y0 = H - 20 - YShift.
  std::int32_t MapY(std::int32_t count) const {
    return TruncSaturated(y0_ - (static_cast<double>(count) * y_factor_) * kCountsPerPixel);
  }
  // The inverses of MapX and MapY under their truncation, with the real zooms,
  // so that they agree with the drawn curves (ReadoutAt, the click readout,
  // takes whole zooms).
  //
  // ChannelAt(x): the first channel drawn in column x: the smallest channel k
  // with MapX(k) >= x (<= x for a negative zoom); 0 for a zoom of 0. While a
  // channel moves less than a pixel (|XZoom| below 11.5) every column holds
  // one and MapX(ChannelAt(x)) == x; beyond that, a column between two
  // channels gives the next one. Channels beyond +-2^62 saturate there.
  std::int64_t ChannelAt(int x) const;
  // CountAt(y): the largest count drawn at row y: the largest count v with
  // MapY(v) >= y (<= y for a negative zoom); 0 for a zoom of 0. While
  // |YZoom| is below 140 every row holds a count and MapY(CountAt(y)) == y.
  // Counts saturate at the 32-bit range's ends.
  std::int32_t CountAt(int y) const;

  const TViewParameters& Parameters() const { return parameters_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // (X0, H - 50 - YShift): where every curve starts.
  QPoint CurveStart() const;
  // The tick labels that can show in the picture, in increasing order; throws
  // PlatformError "Floating point division by zero" for XZoom 0 with W
  // different from XShift. Their number is unbounded (tiny zooms), so labels
  // that lie wholly left or right of the picture are left out, and of labels
  // that share a column only the last is kept: it covers the others, being
  // drawn over them on an opaque background and at least as wide (the digits
  // share one width). The picture is the same as with every label drawn.
  std::vector<TickLabel> TickLabels() const;
  // Top-left corner of the n-th legend entry; throws PlatformError "Division
  // by zero" for H = 100.
  QPoint LegendSlot(std::int32_t n) const;

 private:
  TViewParameters parameters_;
  int width_;
  int height_;
  double x0_;
  double y0_;
  double x_factor_;  // XZoom widened
  double y_factor_;  // YZoom widened
};

// The view parameters in force for the pointer readout, with the zooms truncated to whole numbers.
struct TReadoutScale {
  std::int32_t XShift = 0;
  std::int32_t YShift = 0;
  std::int32_t XZoomWhole = 0;
  std::int32_t YZoomWhole = 0;
};

// The readout scale taken from view parameters.
TReadoutScale ReadoutScaleOf(const TViewParameters& parameters);

struct Readout {
  std::int64_t energy = 0;
  std::int32_t electrons = 0;
};

// Energy and electron count at pointer position (x, y) of a picture of height
// H. Throws PlatformError "Division by zero" for YZoomWhole 0 and "Floating
// point division by zero" for XZoomWhole 0.
Readout ReadoutAt(const TReadoutScale& scale, int height, int x, int y);

// The readout as the picture's tooltip shows it.
QString ReadoutText(const Readout& readout);

}  // namespace qkt
