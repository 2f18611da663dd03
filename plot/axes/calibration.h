#pragma once
// The energy calibration of the channel axis: E = A + B·ch + C·ch², or the
// binding energy h·ν − E − φ of a photoelectron spectrum; its exact inverse;
// the least-squares fit of (channel, energy) pairs that makes one; the checks
// that refuse a calibration the axis cannot use; the decimals and the text of
// a calibrated readout; and the channel of a peak's top near a click.
//
// Pure arithmetic: the dialog, the readouts and the ticks call it.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"

namespace qkt {

struct Calibration {
  double A = 0.0;
  double B = 1.0;
  double C = 0.0;
  QString unit = QStringLiteral("eV");
  // Binding energy: labels and readouts show h·ν − E − φ instead of E.
  bool binding = false;
  double photon_energy = 0.0;  // h·ν
  double work_function = 0.0;  // φ

  double Energy(double channel) const { return A + B * channel + C * channel * channel; }
  // dE/dch, B + 2C·ch: the energy one channel spans there.
  double Slope(double channel) const { return B + 2.0 * C * channel; }
  // What the axis shows at a channel: the energy, or the binding energy.
  double Shown(double channel) const {
    return binding ? photon_energy - Energy(channel) - work_function : Energy(channel);
  }
  // The real channel whose energy is `energy`, on the side of the parabola's
  // vertex that holds the channels from 0 up (the calibration's monotonic
  // branch); NaN where no channel of that branch has it.
  double ChannelOfEnergy(double energy) const;
  // The inverse of Shown.
  double ChannelOfShown(double shown) const {
    return ChannelOfEnergy(binding ? photon_energy - work_function - shown : shown);
  }
  // The channels of the monotonic branch: [lo, hi], one end infinite.
  std::pair<double, double> Branch() const;

  // Decimals of an energy read at a channel: min(3, max(0, ceil(−log10|B + 2C·ch|))).
  int Decimals(double channel) const;

  friend bool operator==(const Calibration&, const Calibration&) = default;
};

// Why a calibration is refused, as the user reads it; nothing when the axis
// can use it: finite coefficients (and photon energy and work function when
// binding), B and C not both 0, and the energy strictly monotonic over the
// channels 0 .. last_channel (the last channel of the longest curve; below 1,
// only the other checks apply) and finite at its end.
std::optional<QString> CalibrationRefusal(const Calibration& calibration, std::int64_t last_channel);

struct CalibrationPair {
  double channel = 0.0;
  double energy = 0.0;
  friend bool operator==(const CalibrationPair&, const CalibrationPair&) = default;
};

struct CalibrationFit {
  double A = 0.0;
  double B = 0.0;
  double C = 0.0;
  // Each pair's energy less the fitted energy at its channel, in pair order.
  std::vector<double> residuals;
};

// The least-squares fit of E = A + B·ch (degree 1, two or more pairs) or
// E = A + B·ch + C·ch² (degree 2, three or more pairs) to the pairs. A text
// saying why instead when there are too few pairs, too few distinct channels
// for the degree, or a channel or energy that is not finite. The fit is not
// checked against the axis: CalibrationRefusal does that.
struct CalibrationFitOutcome {
  std::optional<CalibrationFit> fit;
  QString refusal;
};
CalibrationFitOutcome FitCalibration(std::span<const CalibrationPair> pairs, int degree);

// A real written with `decimals` decimals and the locale's decimal separator,
// never as "-0".
QString DecimalText(double value, int decimals);

// The readout line of a calibrated axis: "能量：<energy> <unit>  道：<channel>
// 电子数：<count>" ("结合能：" when binding), the energy that of the channel,
// with the channel's Decimals.
QString CalibratedReadoutText(const Calibration& calibration, std::int64_t channel, std::int32_t count);

// The readout text of a new axis feature: with a calibration, its line;
// without one, today's "能量：<channel>  电子数：<count>".
QString AxisReadoutText(const AxisReadout& readout, const Calibration* calibration);

// The readout text at pixel (x, y) of a picture drawn with `mapping` where
// an axis feature changes what it reads: the logarithmic count axis (the
// mapping's YLog) or a `calibration` (nullptr: none). Nothing where neither
// is on: the readouts then read as they always did, each its own way.
std::optional<QString> AxisReadoutTextAt(const PlotMapping& mapping, const Calibration* calibration, int x, int y);

// The channels whose columns lie within `reach` columns of column x (the
// pixels a click on a peak covers), clipped to a curve of `channels` counts:
// [first, last], empty (first > last) when none.
std::pair<std::int64_t, std::int64_t> ChannelsNearColumn(const PlotMapping& mapping, int x, int reach,
                                                         std::int64_t channels);

// The top of a peak: the vertex of the parabola through the three highest
// counts among `counts` (those of channels first_channel, first_channel + 1,
// ...; of equal counts the lower channel first), kept within the channels of
// those three. Where the three make no maximum (on a line, or bending up) the
// channel of the highest count, or the middle of three equal counts. With
// fewer than three counts, the channel of the highest; nothing for none.
std::optional<double> PeakVertex(std::span<const std::int32_t> counts, std::int64_t first_channel);

}  // namespace qkt
