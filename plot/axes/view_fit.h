#pragma once
// The view that fits a picture's data: from each curve's length and highest
// count, the picture's size and its legend's lines, the four edit texts that
// put every channel of the longest curve across the picture and the highest
// count in the top tenth of the curve area under the legend (on the
// logarithmic count axis, the decades present fill it), so that no peak
// stands behind the legend. Zooms are rounded down to 7 significant digits,
// so the texts stay short and the data stays inside.

#include <QString>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"

namespace qkt {

// What the fit reads from one curve's file.
struct CurveExtent {
  std::int64_t channels = 0;  // counts read
  std::int32_t highest = 0;   // the highest of them (meaningless without counts)
};

// Reads the values of `spectrum` (its header line already read) for the fit,
// in bulk and without converting each: how many there are up to the end or a
// data error (the counts the curve draws), and the highest of them. `end`
// receives what ended them, for the caller to report an error as a plot does.
CurveExtent MeasureCurve(Spectrum& spectrum, SampleResult* end = nullptr);

// Measures the files at `paths` as MeasureCurve does, each path once (a
// picture may hold a file twice), in the order first met; a file that cannot
// be read measures as no counts. Data errors are not reported: the counts
// before one are those the curve draws, and its drawing reports it.
std::vector<CurveExtent> MeasureFiles(std::span<const QString> paths);

// The last channel of the longest of `curves`; 0 when none has a count.
std::int64_t LastChannel(std::span<const CurveExtent> curves);

// The legend's lines the fitted counts keep below: one per slot 0 ..
// count − 1 of the picture (PlotMapping::LegendSlot), where the picture's
// curves write theirs. 0: no legend to keep clear of.
struct LegendLines {
  std::int32_t count = 0;
};

// The row just under the lowest of the legend's lines that lie in a picture
// of `width` x `height` (a line's slot and its pitch of 15 rows), 0 where
// none does. A picture of 100 rows or fewer keeps no legend clear.
int RowBelowLegend(LegendLines legend, int width, int height);

struct FittedView {
  std::array<QString, 4> texts;  // X shift, X zoom, Y shift, Y zoom, as the edits take them
  TViewParameters view;          // what TakeViewParameters makes of the texts
};

// The fitted view for a picture of `width` x `height` with the legend's
// lines `legend`: the curve area up is the rows from RowBelowLegend to the
// baseline. Shifts are 0. An axis with nothing to fit keeps the initial zoom
// "1.0": across, with no curve, or none longer than one channel, or no column
// right of the origin; up, with no count above 0 (above 1 counts on the log
// axis, which then shows one decade), or no row above the baseline.
FittedView FitView(std::span<const CurveExtent> curves, int width, int height, CountAxis axis, LegendLines legend,
                   QChar separator = DecimalSeparator());

// `value` (positive, finite) rounded down to `digits` significant digits, as
// the text of a real with `separator` ("0.0716538",
// "1234567", "25").
QString RoundedDownText(double value, int digits, QChar separator = DecimalSeparator());

}  // namespace qkt
