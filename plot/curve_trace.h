#pragma once
// A spectrum file's curve, worked out as the runs of rows that it paints in
// each column: the polyline from CurveStart through one point per count that
// PlotFile draws, with exactly LineTo's pixels. The counts are read in bulk
// and never converted one by one where a column holds many of them: a column
// needs only its points' extreme rows and the rows of its last few points.
// Needs no Qt painting, so it can run on a worker thread.

#include <QPoint>

#include "platform/curve_raster.h"
#include "spectrum_reader.h"
#include "view_parameters.h"

namespace qkt {

struct CurveTrace {
  SampleResult end;  // what ended the curve: End or FormatError
  QPoint pen;        // the curve's last point (CurveStart without counts): where LineTo leaves the pen
};

// Reads the counts from `reader` (its header line already read) and draws
// the curve of `mapping` for them into `raster`, which is finished. Counts
// after the curve has left the picture for good are only checked and
// counted. Streams: memory does not grow with the file.
CurveTrace TraceCurve(SpectrumReader& reader, const PlotMapping& mapping, CurveRaster& raster);

}  // namespace qkt
