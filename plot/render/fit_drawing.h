#pragma once
// A region's fitted model drawn on the picture over the curve it was fitted
// to: the background, each component on the background, their sum, and with
// the "残差" switch (TViewParameters::Residuals) a strip of the residuals at
// the picture's bottom. Each is a polyline through one point per pixel
// column over the region's columns, the model evaluated at the real channel
// of the column's left edge (ChannelAtEdge), through the count axis's
// mapping (CountScale), painted with the curves' pixel rules (CurveRaster),
// so every picture format gets the same pixels.
//
// The residual strip: kResidualStripRows rows at the picture's bottom (a
// fifth of a lower picture), a light zero line across the region's columns
// at its middle row, and through it the weighted residuals (y − sum)·√w of
// the region's channels (in standard deviations with Poisson weights, in
// counts with none), scaled so that the largest of them reaches two rows
// inside the strip's edge.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/colour.h"
#include "plot/analysis/count_gatherer.h"
#include "plot/analysis/region_analysis.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"
#include "plot/render/region_fit.h"

namespace qkt {

class DrawingContext;
class PlotSurface;

inline constexpr Colour kFitBackgroundColour{128, 128, 128};
inline constexpr Colour kFitSumColour{0, 0, 0};
inline constexpr Colour kResidualZeroColour{200, 200, 200};
inline constexpr Colour kResidualColour{90, 90, 90};
// The components' colours, in turn.
inline constexpr Colour kFitComponentColours[] = {
    {0, 150, 150}, {230, 120, 0}, {0, 160, 60}, {150, 60, 200}, {180, 140, 0}, {0, 90, 200},
};
Colour FitComponentColour(std::size_t index);

inline constexpr int kResidualStripRows = 60;

// The rows of the residual strip of a picture `height` rows high: [top, top + rows).
struct ResidualStrip {
  int top = 0;
  int rows = 0;
  int Middle() const { return top + rows / 2; }
};
ResidualStrip ResidualStripOf(int height);

// The points of a curve evaluated by `values` (the values at the given x)
// at each column of `region` that lies in the picture's `columns`: the x of
// the column's channel by `abscissa`, the row by `scale`. Columns whose
// value is not finite are left out.
using CurveValues = std::function<std::vector<double>(std::span<const double> x)>;
std::vector<QPoint> FitPolyline(const CountScale& scale, const EntryAbscissa& abscissa, analysis::Region region,
                                int columns, const CurveValues& values);

// Paints `points` as a polyline (the last point painted too) in `colour`.
void PaintPolyline(PlotSurface& surface, std::span<const QPoint> points, Colour colour);

// Draws the fits of the document's regions that have a model with a result
// that is ok and are fitted to the `curve`-th curve of the picture
// (RegionFit::curve), over that curve, the list entry `path`: a ".dat"
// file's `counts` (gathered for the regions), or the entry's own points
// (ReadRegionEntryPoints) when it has them; with the picture's mapping of
// `parameters`.
void DrawRegionFits(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                    const analysis::CountGatherer& counts, const QString& path, std::size_t curve);

}  // namespace qkt
