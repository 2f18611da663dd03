// Working a file's curve out ahead of its drawing.
#include "plot/render/prepared_curve.h"

#include "platform/curve_raster.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {

PreparedCurve PrepareCurve(const QString& path, const TViewParameters& parameters, QSize control, QSize bitmap,
                           const std::vector<analysis::Region>& regions) {
  SpectrumOpener spectra;
  return PrepareCurve(spectra, path, parameters, control, bitmap, regions);
}

PreparedCurve PrepareCurve(SpectrumOpener& spectra, const QString& path, const TViewParameters& parameters,
                           QSize control, QSize bitmap, const std::vector<analysis::Region>& regions) {
  PreparedCurve curve;
  if (!regions.empty()) {
    curve.regions = regions;
    curve.gathered.emplace(regions);
  }
  Spectrum& spectrum = spectra.Open(path);
  curve.header_read = spectrum.TakeHeaderLine(curve.header);
  const PlotMapping mapping(parameters, control.width(), control.height());
  CurveRaster raster(bitmap.width(), bitmap.height(), [&curve](int x, int top, int bottom) {
    curve.runs.push_back({x, top, bottom});
  });
  curve.outcome =
      TraceCurve(spectrum, mapping, raster, {0, mapping.CurveStart()}, {}, curve.gathered ? &*curve.gathered : nullptr);
  spectrum.Close();
  return curve;
}

}  // namespace qkt
