// A region's fitted model drawn as polylines per pixel column, and its residual strip.
#include "plot/render/fit_drawing.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "platform/curve_raster.h"
#include "platform/plot_surface.h"
#include "plot/analysis/count_gatherer.h"
#include "plot/render/drawing_context.h"
#include "plot/render/energy_entries.h"
#include "plot/render/entry_fit_points.h"

namespace qkt {

Colour FitComponentColour(std::size_t index) {
  constexpr std::size_t kCount = std::size(kFitComponentColours);
  return kFitComponentColours[index % kCount];
}

ResidualStrip ResidualStripOf(int height) {
  const int rows = std::min(kResidualStripRows, std::max(height, 0) / 5);
  return {std::max(height, 0) - rows, rows};
}

namespace {

// The picture's columns that the region's channels cover, clipped to [0, columns).
struct ColumnSpan {
  int first = 0;
  int last = -1;
};

ColumnSpan RegionColumns(const PlotMapping& mapping, analysis::Region region, int columns) {
  const std::int32_t a = ColumnOfChannel(mapping, static_cast<double>(region.from));
  const std::int32_t b = ColumnOfChannel(mapping, static_cast<double>(region.to));
  return {std::max(std::min(a, b), 0), std::min(std::max(a, b), columns - 1)};
}

// The real channel of column x, inside the region.
double ChannelOfColumn(const PlotMapping& mapping, analysis::Region region, int x) {
  const double channel = ChannelAtEdge(mapping, static_cast<double>(x));
  return std::clamp(channel, static_cast<double>(region.from), static_cast<double>(region.to));
}

}  // namespace

std::vector<QPoint> FitPolyline(const CountScale& scale, const EntryAbscissa& abscissa, analysis::Region region,
                                int columns, const CurveValues& values) {
  const PlotMapping& mapping = scale.Mapping();
  const ColumnSpan span = RegionColumns(mapping, region, columns);
  std::vector<int> xs;
  std::vector<double> at;
  for (int x = span.first; x <= span.last; ++x) {
    const double channel = ChannelOfColumn(mapping, region, x);
    if (std::isnan(channel)) continue;
    const double energy = abscissa.XOfChannel(channel);
    if (!std::isfinite(energy)) continue;
    xs.push_back(x);
    at.push_back(energy);
  }
  std::vector<QPoint> points;
  if (at.empty()) return points;
  const std::vector<double> y = values(at);
  points.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size() && i < y.size(); ++i) {
    if (std::isfinite(y[i])) points.emplace_back(xs[i], scale.RowOfValue(y[i]));
  }
  return points;
}

void PaintPolyline(PlotSurface& surface, std::span<const QPoint> points, Colour colour) {
  if (points.empty()) return;
  const QSize bitmap = surface.BitmapSize();
  const Colour pen = surface.PenColour();
  surface.SetPenColour(colour);
  CurveRaster raster(bitmap.width(), bitmap.height(),
                     [&surface](int x, int top, int bottom) { surface.PaintColumn(x, top, bottom); });
  raster.MoveTo(points.front().x(), points.front().y());
  for (const QPoint& point : points.subspan(1)) raster.LineTo(point.x(), point.y());
  // The last point is painted too: a step of one column past it.
  raster.LineTo(points.back().x() + 1, points.back().y());
  raster.Finish();
  surface.SetPenColour(pen);
}

namespace {

// The residual strip of one region: its zero line and the weighted residuals, one point per column.
// `point_at` gives the point drawn at a column's real channel.
using PointAt = std::function<std::optional<std::size_t>(double channel)>;
void DrawResiduals(PlotSurface& surface, const PlotMapping& mapping, const analysis::FitCurves& curves,
                   const analysis::FitModel& model, const RegionFitPoints& points, analysis::Region region,
                   const PointAt& point_at) {
  const QSize bitmap = surface.BitmapSize();
  const ResidualStrip strip = ResidualStripOf(bitmap.height());
  if (strip.rows < 6 || points.x.empty()) return;
  const std::vector<double> sum = curves.Sum(points.x);
  std::vector<double> residuals(points.x.size(), 0.0);
  double largest = 0.0;
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    const double weight = model.weights == analysis::FitWeights::Poisson ? 1.0 / std::max(points.y[i], 1.0) : 1.0;
    const double r = (points.y[i] - sum[i]) * std::sqrt(weight);
    residuals[i] = std::isfinite(r) ? r : 0.0;
    largest = std::max(largest, std::abs(residuals[i]));
  }
  const ColumnSpan span = RegionColumns(mapping, region, bitmap.width());
  if (span.first > span.last) return;
  const int middle = strip.Middle();
  const double reach = static_cast<double>(strip.rows / 2 - 2);
  std::vector<QPoint> zero{{span.first, middle}, {span.last, middle}};
  PaintPolyline(surface, zero, kResidualZeroColour);
  std::vector<QPoint> line;
  for (int x = span.first; x <= span.last; ++x) {
    const double channel = ChannelOfColumn(mapping, region, x);
    if (std::isnan(channel)) continue;
    const std::optional<std::size_t> point = point_at(channel);
    if (!point || *point >= residuals.size()) continue;
    const double r = residuals[*point];
    const double row = largest > 0.0 ? static_cast<double>(middle) - r / largest * reach : middle;
    line.emplace_back(x, static_cast<int>(std::lround(row)));
  }
  PaintPolyline(surface, line, kResidualColour);
}

// The channels of the region's points, in their order (those whose x is finite).
std::vector<std::int64_t> PointChannels(const analysis::ChannelCounts& counts, analysis::Region region,
                                        const EntryAbscissa& abscissa) {
  std::vector<std::int64_t> channels;
  const std::int64_t first = std::max(region.from, counts.first_channel);
  const std::int64_t last =
      std::min(region.to, counts.first_channel + static_cast<std::int64_t>(counts.counts.size()) - 1);
  for (std::int64_t channel = first; channel <= last; ++channel) {
    if (std::isfinite(abscissa.XOfChannel(static_cast<double>(channel)))) channels.push_back(channel);
  }
  return channels;
}

// The point of the channel nearest the column's: the first of `channels` (ascending) at or above it.
PointAt ChannelPointAt(std::vector<std::int64_t> channels) {
  return [channels = std::move(channels)](double channel) -> std::optional<std::size_t> {
    const auto nearest = std::lower_bound(channels.begin(), channels.end(), std::llround(channel));
    if (nearest == channels.end()) return std::nullopt;
    return static_cast<std::size_t>(nearest - channels.begin());
  };
}

// The point whose position (running one way) lies nearest the column's channel.
PointAt NearestPositionAt(std::span<const double> positions) {
  return [positions](double channel) -> std::optional<std::size_t> {
    if (positions.empty()) return std::nullopt;
    const bool falling = positions.back() < positions.front();
    const auto above = falling ? std::lower_bound(positions.begin(), positions.end(), channel, std::greater<>())
                               : std::lower_bound(positions.begin(), positions.end(), channel);
    auto index = static_cast<std::size_t>(above - positions.begin());
    if (index == positions.size() ||
        (index > 0 && std::abs(positions[index - 1] - channel) <= std::abs(positions[index] - channel))) {
      --index;
    }
    return index;
  };
}

// One region's fit drawn over `points`, whose x the picture's columns take through `abscissa`.
void DrawRegionFit(PlotSurface& surface, const TViewParameters& parameters, const PlotMapping& mapping,
                   const EntryAbscissa& abscissa, const RegionOfInterest& region, const RegionFitPoints& points,
                   const PointAt& point_at) {
  const CountScale scale(mapping, CountAxisOf(parameters));
  const int columns = surface.BitmapSize().width();
  const analysis::FitModel& model = region.fit->result->model;
  const std::optional<analysis::FitCurves> curves = analysis::FitCurves::Make(model, points.Data());
  if (!curves) return;
  const auto polyline = [&](const CurveValues& values) {
    return FitPolyline(scale, abscissa, region.channels, columns, values);
  };
  PaintPolyline(surface, polyline([&](std::span<const double> x) { return curves->Background(x); }),
                kFitBackgroundColour);
  for (std::size_t k = 0; k < model.components.size(); ++k) {
    PaintPolyline(surface, polyline([&](std::span<const double> x) { return curves->Component(k, x); }),
                  FitComponentColour(k));
  }
  PaintPolyline(surface, polyline([&](std::span<const double> x) { return curves->Sum(x); }), kFitSumColour);
  if (parameters.Residuals) DrawResiduals(surface, mapping, *curves, model, points, region.channels, point_at);
}

}  // namespace

void DrawRegionFits(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                    const analysis::CountGatherer& counts, const QString& path, std::size_t curve) {
  const QSize size = surface.PictureSize();
  const PlotMapping mapping(parameters, size.width(), size.height());
  const PlotDocument& document = drawing.Document();
  // A ".dat" file's fit is drawn over its counts as gathered; an entry with
  // points of its own (another program's spectrum, a derived one) over its
  // own values, as the fit took them.
  std::optional<bool> own_points;  // looked up at the first fit drawn
  const EntryAbscissa abscissa = PictureAbscissa(document.Calibration());
  for (const RegionOfInterest& region : document.Regions()) {
    if (!region.fit || region.fit->curve != curve || !region.fit->result || !region.fit->result->ok) continue;
    if (!own_points) own_points = ImportedBlockOfEntry(path) != nullptr;
    if (*own_points) {
      const std::optional<RegionEntryPoints> entry =
          ReadRegionEntryPoints(document, path, region.channels, document.AxisCalibration());
      if (!entry) continue;
      DrawRegionFit(surface, parameters, mapping, entry->picture, region, entry->fit,
                    NearestPositionAt(entry->positions));
      continue;
    }
    const analysis::ChannelCounts gathered = counts.CountsFor(region.channels);
    DrawRegionFit(surface, parameters, mapping, abscissa, region, RegionPoints(gathered, region.channels, abscissa),
                  ChannelPointAt(PointChannels(gathered, region.channels, abscissa)));
  }
}

}  // namespace qkt
