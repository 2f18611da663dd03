// An entry's block and its points for a line fit, read without the
// document: apart from entry_fit_points.cpp and energy_entries.cpp, which
// need it, so that what reads only these (the renderer's program) takes no more.
#include <algorithm>
#include <cmath>

#include "plot/axes/energy_axis.h"
#include "plot/io/derived_entry.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/energy_entries.h"
#include "plot/render/entry_fit_points.h"

namespace qkt {

std::shared_ptr<const SpectrumBlock> ImportedBlockOfEntry(const QString& key) {
  if (IsDerivedEntry(key)) return FindDerivedBlock(key).block;
  const QString path = FileOfEntry(key);
  const std::optional<ImportedFormat> format = ImportedFormatOf(FormatOfFile(path));
  if (!format) return nullptr;
  const std::shared_ptr<const ImportedBlocks> file = ImportedBlocksOf(path, *format);
  const auto block = static_cast<std::size_t>(BlockOfEntry(key).value_or(0));
  if (!file->error.isEmpty() || block >= file->blocks.size()) return nullptr;
  return file->blocks[block];
}

EntryFitPoints ReadEntryFitPoints(const QString& key, const std::optional<Calibration>& axis,
                                  const EntryEnergiesOf& energies_of) {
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
  const EntryEnergies energies = energies_of(key, block->abscissa);
  const bool binding =
      axis ? axis->binding : energies.kind == AbscissaKind::BindingEnergy || energies.kind == AbscissaKind::Energy;
  points.abscissa = OwnEnergiesAbscissa(energies, binding);
  points.abscissa.energies.resize(points.values.size());
  points.own_energies = true;
  if (axis) points.positions = PointPositions(energies, *axis);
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
