// The points of a list entry for a line fit, on the picture's axis, with the document's shifts and kinds
// (the reading itself is entry_points_reading.cpp's).
#include "plot/render/entry_fit_points.h"

#include <algorithm>
#include <cmath>

#include "plot/axes/energy_axis.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/plot_document.h"
#include "plot/render/energy_entries.h"

namespace qkt {

EntryFitPoints ReadEntryFitPoints(const PlotDocument& document, const QString& key,
                                  const std::optional<Calibration>& axis) {
  return ReadEntryFitPoints(key, axis, [&document](const QString& entry, const SpectrumAbscissa& abscissa) {
    return document.EnergiesOf(entry, abscissa);
  });
}

std::optional<RegionEntryPoints> ReadRegionEntryPoints(const PlotDocument& document, const QString& key,
                                                       analysis::Region region,
                                                       const std::optional<Calibration>& axis) {
  EntryFitPoints entry = ReadEntryFitPoints(document, key, axis);
  if (!entry.opened) return std::nullopt;
  RegionEntryPoints points;
  const bool placed = entry.own_energies && !entry.positions.empty();
  // Without an axis an entry's points stand at their indices, as the picture draws them.
  points.picture = placed ? PictureAbscissa(axis) : entry.abscissa;
  points.points = placed ? PointRanges(entry.positions, {RegionOfInterest{region}}).front() : region;
  points.fit = RegionPoints(entry.values, points.points, entry.abscissa);
  // The same points as RegionPoints keeps, each with its place in the picture.
  const std::int64_t first = std::max<std::int64_t>(points.points.from, 0);
  const std::int64_t last = std::min(points.points.to, static_cast<std::int64_t>(entry.values.size()) - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!std::isfinite(entry.abscissa.XOfChannel(static_cast<double>(i))) || !std::isfinite(entry.values[at])) continue;
    points.positions.push_back(placed ? entry.positions[at] : static_cast<double>(i));
  }
  points.abscissa = std::move(entry.abscissa);
  points.counts = entry.counts;
  return points;
}

}  // namespace qkt
