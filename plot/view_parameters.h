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

namespace qkt {

struct TViewParameters {
  std::int32_t XShift = 0;  // pixels to the right
  float XZoom = 1.0F;       // horizontal magnification
  std::int32_t YShift = 0;  // pixels up
  float YZoom = 1.0F;       // vertical magnification
};

// The process-wide view parameters, taken at the start of every plot command.
extern TViewParameters ViewParameters;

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

// At most this many tick labels beyond the picture's width are drawn: the
// labels' count is (W - XShift) / (XZoom * 100) + 2, which only absurdly small
// zooms push past W + 2.
std::int64_t TickLabelLimit(int width);

// Pixel positions for a picture control of width W and height H.
class PlotMapping {
 public:
  PlotMapping(const TViewParameters& parameters, int width, int height);

  // trunc(X0 + (k * XZoom) * (1 / 11.5)), X0 = XShift + 10.
  std::int32_t MapX(std::int64_t channel) const;
  // trunc(Y0 - (v * YZoom) * (1 / 140)), Y0 = H - 20 - YShift.
  std::int32_t MapY(std::int32_t count) const;
  // (X0, H - 50 - YShift): where every curve starts.
  QPoint CurveStart() const;
  // The tick labels in increasing order; throws PlatformError "Floating point
  // division by zero" for XZoom 0 with W different from XShift.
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
