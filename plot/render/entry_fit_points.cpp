// The points of a list entry for a line fit, on the picture's axis.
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
  EntryFitPoints points;
  const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
  if (block == nullptr) {
    const CurveCounts curve = ReadCurveCounts(FileOfEntry(key));
    points.opened = curve.opened;
    points.format_error = curve.format_error;
    points.values.assign(curve.counts.begin(), curve.counts.end());
    points.abscissa = PictureAbscissa(axis);
    return points;
  }
  points.opened = true;
  points.counts = block->counts;
  // The values up to the first that is not finite, as the picture draws them.
  const auto end = std::find_if(block->values.begin(), block->values.end(), [](double v) { return !std::isfinite(v); });
  points.format_error = end != block->values.end();
  points.values.assign(block->values.begin(), end);
  if (!HasEnergies(block->abscissa.kind)) {
    points.abscissa = PictureAbscissa(axis);
    return points;
  }
  const EntryEnergies energies = document.EnergiesOf(key, block->abscissa);
  const bool binding =
      axis ? axis->binding : energies.kind == AbscissaKind::BindingEnergy || energies.kind == AbscissaKind::Energy;
  points.abscissa = OwnEnergiesAbscissa(energies, binding);
  points.abscissa.energies.resize(points.values.size());
  points.own_energies = true;
  if (axis) points.positions = PointPositions(energies, *axis);
  return points;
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

analysis::Region PictureRegionOfPoints(const EntryFitPoints& points, analysis::Region region) {
  if (!points.own_energies || points.positions.empty()) return region;
  const auto last = static_cast<std::int64_t>(points.positions.size()) - 1;
  const double a = points.positions[static_cast<std::size_t>(std::clamp<std::int64_t>(region.from, 0, last))];
  const double b = points.positions[static_cast<std::size_t>(std::clamp<std::int64_t>(region.to, 0, last))];
  // A point at position p lies in the picture's region [from, to] when from <= p < to + 1 (PointRanges).
  const double low = std::clamp(std::floor(std::min(a, b)), -1e15, 1e15);
  const double high = std::clamp(std::floor(std::max(a, b)), -1e15, 1e15);
  return {static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)};
}

std::optional<std::string> WeightsForValues(analysis::FitModel& model, bool counts) {
  if (counts || model.weights != analysis::FitWeights::Poisson) return std::nullopt;
  model.weights = analysis::FitWeights::None;
  return std::string("the values are not counts: fitted with weights none, not poisson");
}

}  // namespace qkt
