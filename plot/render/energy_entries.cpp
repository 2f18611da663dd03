// Entries with energies: their blocks, the picture's axis, the regions among their points.
#include "plot/render/energy_entries.h"

#include <algorithm>
#include <cmath>

#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/io/derived_entry.h"
#include "plot/model/plot_document.h"
#include "plot/render/region_counts.h"

namespace qkt {

// ImportedBlockOfEntry is entry_points_reading.cpp's: it needs no document.

std::optional<Calibration> EnergyAxisOfEntries(const PlotDocument& document, std::span<const QString> keys) {
  std::vector<std::shared_ptr<const SpectrumBlock>> blocks;  // held while their energies are looked at
  std::vector<EntryEnergies> entries;
  for (const QString& key : keys) {
    std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
    if (block == nullptr || !HasEnergies(block->abscissa.kind)) continue;
    entries.push_back(document.EnergiesOf(key, block->abscissa));
    blocks.push_back(std::move(block));
  }
  return DerivedEnergyAxis(entries);
}

std::vector<CurveExtent> MeasureEntries(const PlotDocument& document, std::span<const QString> keys,
                                        const Calibration* axis) {
  std::vector<CurveExtent> extents;
  std::vector<QString> others;
  std::vector<QString> seen;
  for (const QString& key : keys) {
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    const std::shared_ptr<const SpectrumBlock> block = axis != nullptr ? ImportedBlockOfEntry(key) : nullptr;
    if (block == nullptr || !HasEnergies(block->abscissa.kind)) {
      others.push_back(key);
      continue;
    }
    const std::vector<double> positions = PointPositions(document.EnergiesOf(key, block->abscissa), *axis);
    CurveExtent extent;
    double last = 0.0;
    for (const double p : positions) last = std::max(last, p);
    extent.channels = static_cast<std::int64_t>(std::min(std::ceil(last), 1e15)) + 1;
    for (const double v : block->values) extent.highest = std::max(extent.highest, NearestCount(v));
    extents.push_back(extent);
  }
  for (const CurveExtent& extent : MeasureFiles(others)) extents.push_back(extent);
  return extents;
}

double ShiftToReference(const PlotDocument& document, const QString& key, const Calibration& axis, double measured,
                        double reference) {
  // A binding energy moves with the shift, a kinetic one against it.
  return document.EnergyShiftOf(key) + (axis.binding ? reference - measured : measured - reference);
}

std::optional<double> ChargeShiftFor(const PlotDocument& document, const QString& key, const RegionOfInterest& region,
                                     const Calibration& axis, double reference) {
  const std::shared_ptr<const SpectrumBlock> block = ImportedBlockOfEntry(key);
  if (block == nullptr || !HasEnergies(block->abscissa.kind)) return std::nullopt;
  const std::vector<double> positions = PointPositions(document.EnergiesOf(key, block->abscissa), axis);
  const analysis::Region points = PointRanges(positions, {region}).front();
  if (points.from >= static_cast<std::int64_t>(block->values.size())) return std::nullopt;
  // Values that are not counts by nine digits (see CurvePoints::value_scale): a centroid needs no more.
  double largest = 0.0;
  for (const double value : block->values) largest = std::max(largest, std::abs(value));
  const double scale = block->counts ? 1.0 : ValueScaleFor(largest);
  std::vector<std::int32_t> counts;
  for (std::int64_t i = points.from; i <= points.to; ++i) {
    counts.push_back(NearestCount(block->values[static_cast<std::size_t>(i)] * scale));
  }
  const analysis::RegionAnalysis peak = analysis::AnalyseRegion({counts, points.from}, points, region.background);
  if (!peak.centroid) return std::nullopt;
  const double measured = axis.Shown(PositionAtIndex(positions, *peak.centroid));
  if (!std::isfinite(measured)) return std::nullopt;
  return ShiftToReference(document, key, axis, measured, reference);
}

}  // namespace qkt
