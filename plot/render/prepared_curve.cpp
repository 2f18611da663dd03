// Working a file's curve out ahead of its drawing.
#include "plot/render/prepared_curve.h"

#include "platform/curve_raster.h"
#include "plot/io/spectrum_reader.h"

namespace qkt {

PreparedCurve PrepareCurve(const QString& path, const TViewParameters& parameters, QSize control, QSize bitmap,
                           const std::vector<analysis::Region>& regions) {
  SpectrumReader reader;
  return PrepareCurve(reader, path, parameters, control, bitmap, regions);
}

PreparedCurve PrepareCurve(SpectrumReader& reader, const QString& path, const TViewParameters& parameters,
                           QSize control, QSize bitmap, const std::vector<analysis::Region>& regions) {
  PreparedCurve curve;
  if (!regions.empty()) {
    curve.regions = regions;
    curve.gathered.emplace(regions);
  }
  reader.Open(path);
  curve.header_read = reader.TakeHeaderLine(curve.header);
  const PlotMapping mapping(parameters, control.width(), control.height());
  CurveRaster raster(bitmap.width(), bitmap.height(), [&curve](int x, int top, int bottom) {
    curve.runs.push_back({x, top, bottom});
  });
  curve.outcome =
      TraceCurve(reader, mapping, raster, {0, mapping.CurveStart()}, {}, curve.gathered ? &*curve.gathered : nullptr);
  reader.Close();
  return curve;
}

}  // namespace qkt
