#pragma once
// The region table as the window shows it, for people: each curve by its
// file's name (the full path and block for a tooltip), each value with its
// error where it has one ("1854746 ± 10036", value_text.h), the centroids and
// widths in energy when the axis has energies (a calibration, or the picture's
// own energy axis), and under a region whose fit model has a result, a row
// per component: name, shape, position, FWHM, area, height and share, each
// with its error, their labels in the windows' language (the region table's
// translations). The columns' heads and the CSV (region_counts.h) stay as
// they are, for machines.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/model/region_of_interest.h"
#include "plot/render/region_counts.h"

namespace qkt {

// One row of the shown table.
struct RegionDisplayRow {
  QStringList fields;             // under RegionDisplayColumns; a component's row fills the first seven
  QString tooltip;                // for the first field: the curve's full path and block
  std::size_t region = 0;         // the region it belongs to, by its place among the regions
  bool component = false;         // a fitted component's row, not a curve's
  bool centroid_outside = false;  // the centroid is empty because it lies outside (kCentroidOutsideNote)
  // The Shirley background failed: no peak above the step, or no convergence (kShirleyNoPeakNote and so on).
  analysis::ShirleyFailure shirley_failure = analysis::ShirleyFailure::None;
};

// The shown table's columns; the energies of `from` and `to` after `to`, and
// the centroids and widths headed as energies, when `energies`.
QStringList RegionDisplayColumns(bool energies);

// The rows of `rows` (RegionCounts' rows of `regions`, region by region, each
// over every curve), with each fitted region's components after its curves.
std::vector<RegionDisplayRow> RegionDisplayRows(const std::vector<RegionRow>& rows,
                                                const std::vector<RegionOfInterest>& regions,
                                                const std::optional<Calibration>& axis);

// The energy `axis` shows at the channel position `channel`, written as the
// table writes a region's ends (from_energy, to_energy); empty where the axis
// has none there.
QString ShownEnergyText(const Calibration& axis, double channel);

// The fields of the components' rows of `fit` (none without a result that is ok).
std::vector<QStringList> FitComponentFields(const RegionFit& fit);

// The table as Ctrl+C copies it: RegionListText's columns and rows (paths
// whole, the CSV's numbers), with each fitted region's components' rows (as
// shown) after its curves'.
QString RegionCopyText(const std::vector<RegionRow>& rows, const std::vector<RegionOfInterest>& regions,
                       const std::optional<Calibration>& calibration);

}  // namespace qkt
