#pragma once
// The renderer's options for spectra with energies, made the document's:
// --roi-energy's regions placed on the picture's energy axis, and
// --energy-shift's entries found among the FILEs' list entries.

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "plot/axes/calibration.h"
#include "plot/model/region_of_interest.h"
#include "tools/render/render_options.h"

namespace qkt::render {

// The regions of `wanted` in channel positions of `axis`: from the position
// of the higher end's floor to the lower end's (binding energy grows to the
// left). Throws PlatformError for a region outside the axis.
std::vector<RegionOfInterest> EnergyRegionsOn(const std::vector<RenderOptions::EnergyRegion>& wanted,
                                              const Calibration& axis);

// `shifts` with each of `given` set: an ENTRY that is a number is the entry of
// that place in `keys` (from 1), otherwise every entry of that FILE. Throws
// PlatformError naming an ENTRY that is neither.
std::map<QString, double> ShiftsOfOptions(const std::vector<std::pair<QString, double>>& given, const QStringList& keys,
                                          std::map<QString, double> shifts);

}  // namespace qkt::render
