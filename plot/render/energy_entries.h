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

// The position of a real point index (a centroid among the points), linear
// between the points' positions; `index` clipped to the points.
double PositionAtIndex(std::span<const double> positions, double index);

}  // namespace qkt
