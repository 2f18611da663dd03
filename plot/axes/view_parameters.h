#pragma once
// The user's view parameters and the mapping of channels, counts and legend
// slots to pixels, and of pointer positions back to energy and electron count.
//
// Every real becomes a pixel or integer by truncation toward zero. Results
// beyond the 32-bit range (possible only with absurd shifts or zooms) saturate
// at its ends, which keeps them far outside any picture.

#include <QPoint>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/number_conversion.h"

namespace qkt {

// The texts of the four edits (X shift, X zoom, Y shift, Y zoom) when the
// program starts, which Home puts back and the renderer and a session take
// when not told otherwise.
inline constexpr std::array<const char*, 4> kInitialViewTexts = {"0", "1.0", "0", "1.0"};

// A zoom: a float that is compared by its bits, so that a zoom of -0 is not
// taken for one of 0 (their texts differ) and a NaN equals itself. It
// converts to and from float, so that all arithmetic on it is float's.
// Comparing it with a plain float is ambiguous on purpose: say which equality is meant.
struct ExactFloat {
  float value = 0.0F;

  constexpr ExactFloat() = default;
  constexpr ExactFloat(float v) : value(v) {}         // NOLINT(google-explicit-constructor)
  constexpr operator float() const { return value; }  // NOLINT(google-explicit-constructor)
  friend constexpr bool operator==(ExactFloat a, ExactFloat b) {
    return std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
  }
};

// The view: how channels and counts map to the picture's pixels. Every field
// has a default that draws as the program always drew. Its one equality is
// the fields' own (the zooms bit for bit); a new drawing switch is a row of
// the switch table (plot/model/view_switches.h), ViewTexts shows the edits'
// fields, and the mapping uses what it needs.
struct TViewParameters {
  std::int32_t XShift = 0;  // pixels to the right
  ExactFloat XZoom = 1.0F;  // horizontal magnification
  std::int32_t YShift = 0;  // pixels up
  ExactFloat YZoom = 1.0F;  // vertical magnification
  // How the picture is drawn beyond the four edits; off draws as always.
  bool YLog = false;         // logarithmic count axis
  bool NiceAxes = false;     // round-value labels that follow the view, and a count axis
  bool Steps = false;        // each count as a step across its channel's width, when wide enough
  bool LegendNames = false;  // each legend line starts with its file's name
  bool AxisTitles = false;   // the axes' titles: the energy's under the curves, the count's at the top left
  bool Residuals = false;    // a strip of a fitted region's residuals at the picture's bottom

  friend bool operator==(const TViewParameters&, const TViewParameters&) = default;
};

// Converts the four edit texts, in order, into `target`: t1 and t3 as
// integers, t2 and t4 as reals (with `separator`) held in single precision.
// An empty text leaves its field unchanged. Throws PlatformError at the first
// text that does not convert; the fields converted before it keep their new values.
void TakeViewParameters(TViewParameters& target, const QString& t1, const QString& t2, const QString& t3,
                        const QString& t4, QChar separator = DecimalSeparator());

struct TickLabel {
  QString text;
  QPoint position;  // top-left corner
};

// The widths in pixels of the tick label texts, which are 32-bit integers: a
// minus sign or none, and 1 to 10 digits. They are taken to depend on that
// form alone, as they do in a font whose digits share one width (the usual
// sans-serif fonts). Index d holds the width for d digits; index 0 is unused.
struct TickLabelWidths {
  std::array<int, 11> plain{};     // "0", "00", ...
  std::array<int, 11> negative{};  // "-0", "-00", ...
};

// Measures the forms with `width_of`, the width of a text in the font of the labels.
TickLabelWidths MeasureTickLabelWidths(const std::function<int(const QString&)>& width_of);

// The most tick labels TickLabels returns for a picture `columns` pixels wide:
// every label returned shows in at least one column that no other label
// returned shows in.
std::int64_t TickLabelLimit(int columns);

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
  // MapX of a real channel position (where an energy spectrum's point stands,
  // energy_axis.h), in the same arithmetic: MapPosition(k) == MapX(k).
  std::int32_t MapPosition(double position) const {
    return TruncSaturated(x0_ + (position * x_factor_) * kChannelsPerPixel);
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

  // Which way the columns run with the channel: 1 for a positive XZoom, -1
  // for a negative one, 0 for a zoom of 0 (every channel in column X0).
  int XDirection() const { return x_factor_ > 0.0 ? 1 : x_factor_ < 0.0 ? -1 : 0; }
  // The first channel after `channel` whose column differs from its column,
  // or kNoChannel when none up to kLastChannel does (a zoom of 0, or columns
  // saturated at the end of the 32-bit range).
  std::int64_t NextColumnChannel(std::int64_t channel) const;
  static constexpr std::int64_t kLastChannel = std::int64_t{1} << 62;
  static constexpr std::int64_t kNoChannel = std::numeric_limits<std::int64_t>::max();
  // (X0, H - 50 - YShift): where every curve starts.
  QPoint CurveStart() const;
  // The tick labels of the rule that show in columns 0 .. columns - 1 of the
  // picture (the bitmap's width, which may differ from W once the control has
  // been resized), in the rule's order; throws PlatformError "Floating point
  // division by zero" for XZoom 0 with W different from XShift.
  //
  // The rule gives an unbounded number of labels at tiny zooms, thousands to
  // a column, so only those that show are returned: each label is drawn over
  // the ones before it on an opaque box of its own width (`widths`), and a
  // label whose box is wholly covered by the boxes of later labels, or lies
  // beside the picture, is left out. Drawing the labels returned, in order,
  // gives the same picture as drawing every label, also where i x 1000 wraps
  // past 32 bits and a later label in a column is narrower than an earlier
  // one ("-1000000296" before "-999999296"), on two conditions: the widths
  // depend only on the form (a font whose digits share one width), and each
  // label's ink stays inside its box. Both hold for DejaVu Sans, the usual
  // "Sans Serif" on Debian. Where the glyphs' antialiased edge reaches a pixel
  // past their advance (Noto Sans CJK, chosen under a Chinese locale), that
  // pixel right of a left-out label can differ by the faint ink it would have
  // added. No more labels are returned than the picture has columns.
  std::vector<TickLabel> TickLabels(const TickLabelWidths& widths, int columns) const;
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
