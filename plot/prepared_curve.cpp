// Working a file's curve out ahead of its drawing.
#include "prepared_curve.h"

#include "platform/curve_raster.h"
#include "spectrum_reader.h"

namespace qkt {

PreparedCurve PrepareCurve(const QString& path, const TViewParameters& parameters, QSize control, QSize bitmap) {
  SpectrumReader reader;
  return PrepareCurve(reader, path, parameters, control, bitmap);
}

PreparedCurve PrepareCurve(SpectrumReader& reader, const QString& path, const TViewParameters& parameters,
                           QSize control, QSize bitmap) {
  PreparedCurve curve;
  reader.Open(path);
  curve.header_read = reader.TakeHeaderLine(curve.header);
  const PlotMapping mapping(parameters, control.width(), control.height());
  CurveRaster raster(bitmap.width(), bitmap.height(), [&curve](int x, int top, int bottom) {
    curve.runs.push_back({x, top, bottom});
  });
  curve.outcome = TraceCurve(reader, mapping, raster);
  reader.Close();
  return curve;
}

}  // namespace qkt
