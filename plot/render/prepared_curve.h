#pragma once
// A file's curve worked out ahead of drawing: its header line, the runs of
// rows it paints column by column and how it ended. Working it out reads the
// file and needs neither Qt's painting nor a plot session, so it can run on
// another thread while the drawing thread starts up; the plot commands of a
// session given such a source then paint the runs (DrawFileCurve) instead of
// reading the file, with the same pixels (see CurveRaster), the same legend
// and the same messages.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "plot/analysis/count_gatherer.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/curve_trace.h"

namespace qkt {

// Rows top..bottom of column x.
struct ColumnRun {
  std::int32_t x;
  std::int32_t top;
  std::int32_t bottom;
};

struct PreparedCurve {
  bool header_read = false;  // false when the file could not be opened: HeaderLine stays as it is
  QByteArray header;
  std::vector<ColumnRun> runs;  // in the order the curve hands them over
  CurveTrace outcome;
  // The counts of the channels of `regions` (none asked for: no gathering).
  std::vector<analysis::Region> regions;
  std::optional<analysis::CountGatherer> gathered;
};

// Works out the curve that DrawCurve draws for `path` on a picture of
// `control` size (the size its curves map with) whose bitmap is `bitmap` in
// size, under `parameters`, gathering the counts of `regions` if there are any.
PreparedCurve PrepareCurve(const QString& path, const TViewParameters& parameters, QSize control, QSize bitmap,
                           const std::vector<analysis::Region>& regions = {});
// The same with `spectra`, so that one buffer serves many files.
PreparedCurve PrepareCurve(SpectrumOpener& spectra, const QString& path, const TViewParameters& parameters,
                           QSize control, QSize bitmap, const std::vector<analysis::Region>& regions = {});

// Curves worked out ahead of their drawing.
class CurveSource {
 public:
  virtual ~CurveSource() = default;
  // The curve of `path` worked out for these parameters and sizes, if there
  // is one. The plot commands ask for their files in their order.
  virtual std::optional<PreparedCurve> Take(const QString& path, const TViewParameters& parameters, QSize control,
                                            QSize bitmap) = 0;
};

}  // namespace qkt
