#pragma once
// Ticks and labels at round values for axes that follow the view: across, in
// channels or in calibrated energy (linear, quadratic, binding), at steps of
// 1, 2 or 5 times a power of ten, at least 80 pixels apart and never
// overprinting; up the left edge, at round counts on the linear count axis
// and at decades, with minor ticks at 2 to 9 where a decade is tall enough,
// on the logarithmic one.
//
// Positions come from the mapping pairs (ColumnOfChannel, CountScale), so a
// label stands where its value is drawn. Text widths come from the caller,
// so no font is needed here.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

// Labels across stand at least this many pixels apart.
inline constexpr int kLeastTickSpacing = 80;
// Blank pixels kept between two label boxes.
inline constexpr int kLabelGap = 8;
// A decade of the log axis taller than this gets minor ticks at 2 to 9, and
// count labels stand at least this many pixels apart.
inline constexpr int kMinorTickDecade = 40;

// A step of m x 10^e with m 1, 2 or 5.
struct RoundStep {
  int mantissa = 1;
  int exponent = 0;
  double Value() const;
  // The value k x step, worked out so that it is the nearest real to the
  // decimal it stands for (3 x 0.1 gives 0.3).
  double Times(double k) const;
  // Decimals that show every multiple of the step exactly.
  int Decimals() const { return exponent < 0 ? -exponent : 0; }
  RoundStep Next() const;
  friend bool operator==(const RoundStep&, const RoundStep&) = default;
};

// The smallest round step not below `size`, where a size within a relative
// 1e-9 above a round step takes that step: a round size that arithmetic has
// pushed up by a rounding error (2.0000000000000004) stays round. 1 for a
// size that is not a positive finite real.
RoundStep RoundStepAtLeast(double size);

struct AxisTick {
  double value = 0.0;  // channel, energy or count
  int position = 0;    // column (across) or row (up)
  QString text;        // empty for a minor tick
  int text_left = 0;   // across: the label box's left column, the label centred on the tick
  bool major = true;
};

using TextWidth = std::function<int(const QString&)>;

// The ticks across a picture `columns` wide at round channels (from channel
// 0 up), or, with a calibration, at round values of what it shows, in
// column order. Ticks lie in columns 0 .. columns − 1, at least
// kLeastTickSpacing apart, and their label boxes (width_of wide, centred)
// keep kLabelGap blank pixels between them. Energies are placed only over
// the channels from 0 on of the calibration's monotonic branch. Nothing for
// a zoom of 0.
std::vector<AxisTick> ChannelAxisTicks(const PlotMapping& mapping, const Calibration* calibration, int columns,
                                       const TextWidth& width_of);

// The ticks up the left edge of a picture `rows` high, in rows 0 .. rows − 1.
// Linear: round counts, labels at least max(kMinorTickDecade, label_height +
// kLabelGap) rows apart. Log: decades 1 to 10^9 labelled "1", "10", "100",
// "1000", "10⁴", ... (every n-th decade when a decade is shorter than that
// spacing), and unlabelled minor ticks at 2 to 9 times each decade where a
// decade is taller than kMinorTickDecade rows.
std::vector<AxisTick> CountAxisTicks(const CountScale& scale, int rows, int label_height);

// "1", "10", "100", "1000", then "10⁴", "10⁵", ...: 10^exponent as labelled.
QString DecadeText(int exponent);

}  // namespace qkt
