#pragma once
// A spectrum file's curve, worked out as the runs of rows that it paints in
// each column: the polyline from CurveStart through one point per count that
// PlotFile draws, with exactly LineTo's pixels. The counts are read in bulk
// and never converted one by one where a column holds many of them: a column
// needs only its points' extreme rows and the rows of its last few points.
// Needs no Qt painting, so it can run on a worker thread. One loop serves
// every spectrum, instantiated per value source (see ValueVisitor): the
// native counts in bulk as keys, or reals held in memory, point i at channel i.

#include <QPoint>
#include <cstdint>
#include <functional>

#include "platform/curve_raster.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"

namespace qkt {

namespace analysis {
class CountGatherer;
}

struct CurveTrace {
  SampleResult end;           // what ended the curve: End or FormatError
  QPoint pen;                 // the curve's last point (CurveStart without counts): where LineTo leaves the pen
  std::int64_t channels = 0;  // the curve's points so far, those drawn before it included
};

// Where a curve's tracing starts: at channel 0 from CurveStart, or, to go on
// with a curve whose file has grown, at the channel after its last point,
// from that point. Either way the pixels are those of the whole polyline.
struct TraceStart {
  std::int64_t channel = 0;
  QPoint pen;
};

// Receives the count of each channel that opens a column inside the picture
// (the channel PlotMapping::ChannelAt gives for it and for the empty columns
// before it), and of the first one beyond it, for the status line's reading
// of the curve.
using ColumnCountSink = std::function<void(std::int64_t channel, std::int32_t count)>;

// Reads the values of `spectrum` (its header line already read) and draws
// the curve of `mapping` for them into `raster`, which is finished. Counts
// after the curve has left the picture for good are only checked and
// counted. Streams: memory does not grow with the file.
CurveTrace TraceCurve(Spectrum& spectrum, const PlotMapping& mapping, CurveRaster& raster);
// The same, going on from `from`; `counts`, if given, receives the counts that open columns.
// `regions`, if given, receives the counts of the channels its regions hold:
// those are read and converted even after the curve has left the picture.
CurveTrace TraceCurve(Spectrum& spectrum, const PlotMapping& mapping, CurveRaster& raster, const TraceStart& from,
                      const ColumnCountSink& counts = {}, analysis::CountGatherer* regions = nullptr);

}  // namespace qkt
