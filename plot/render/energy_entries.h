#pragma once
// The picture's entries with energies of their own (other programs'
// spectra): their blocks without a drawing, the energy axis a fresh picture
// takes for them, and where the regions of interest (in the picture's
// channel positions) fall among an entry's points.

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "plot/analysis/region_analysis.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_fit.h"
#include "plot/io/memory_spectrum.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

class PlotDocument;

// The block of the entry `key` when its file is of other programs' spectra
// and can be read; nullptr otherwise (a ".dat" file is not opened).
std::shared_ptr<const SpectrumBlock> ImportedBlockOfEntry(const QString& key);

// The energy axis for a fresh picture of the entries `keys`
// (DerivedEnergyAxis, with the document's shifts and kinds); none when no
// entry has energies.
std::optional<Calibration> EnergyAxisOfEntries(const PlotDocument& document, std::span<const QString> keys);

// Each region's points among those at `positions` (running one way): the
// points whose positions lie in [from, to + 1), the columns the region
// covers. A region that holds none gets a range past the points, which the
// analysis finds empty.
std::vector<analysis::Region> PointRanges(std::span<const double> positions,
                                          const std::vector<RegionOfInterest>& regions);

// The lengths and highest counts of the entries `keys` as FitView takes
// them (view_fit.h: MeasureFiles), each once in the order first met: a
// spectrum with energies by its points' positions on `axis` (its last
// position, rounded up, as its last channel), the others (and all, without
// an axis) by their channels.
std::vector<CurveExtent> MeasureEntries(const PlotDocument& document, std::span<const QString> keys,
                                        const Calibration* axis);

// The charge shift that puts the centroid of `region` (channel positions of
// `axis`) in the spectrum of entry `key` at `reference` on the axis (a
// binding energy on a binding-energy axis): the entry's shift now, plus the
// difference. Nothing where the entry has no energies or the region no peak.
// The hook for other reference peaks (a fitted component) is ShiftToReference.
std::optional<double> ChargeShiftFor(const PlotDocument& document, const QString& key, const RegionOfInterest& region,
                                     const Calibration& axis, double reference);
// The shift that moves what entry `key` shows at `measured` (on `axis`) to `reference`.
double ShiftToReference(const PlotDocument& document, const QString& key, const Calibration& axis, double measured,
                        double reference);

// The position of a real point index (a centroid among the points), linear
// between the points' positions; `index` clipped to the points.
double PositionAtIndex(std::span<const double> positions, double index);

}  // namespace qkt
