// The renderer's energy options on the document.
#include "tools/render/energy_options.h"

#include <algorithm>
#include <cmath>

#include "platform/errors.h"
#include "plot/io/spectrum_entry.h"

namespace qkt::render {

std::vector<RegionOfInterest> EnergyRegionsOn(const std::vector<RenderOptions::EnergyRegion>& wanted,
                                              const Calibration& axis) {
  std::vector<RegionOfInterest> regions;
  for (const RenderOptions::EnergyRegion& region : wanted) {
    const double a = axis.ChannelOfShown(region.from);
    const double b = axis.ChannelOfShown(region.to);
    const double lo = std::floor(std::min(a, b));
    const double hi = std::floor(std::max(a, b));
    if (!std::isfinite(lo) || !std::isfinite(hi) || hi < 0.0 || hi > 1e15) {
      throw PlatformError(QStringLiteral("qktplot-render: --roi-energy %1:%2 lies outside the picture's energy axis")
                              .arg(region.from)
                              .arg(region.to));
    }
    regions.push_back(
        {{static_cast<std::int64_t>(std::max(lo, 0.0)), static_cast<std::int64_t>(hi)}, region.background});
  }
  return regions;
}

std::map<QString, double> ShiftsOfOptions(const std::vector<std::pair<QString, double>>& given, const QStringList& keys,
                                          std::map<QString, double> shifts) {
  for (const auto& [entry, shift] : given) {
    bool numbered = false;
    const qsizetype number = entry.toLongLong(&numbered);
    bool found = false;
    for (qsizetype k = 0; k < keys.size(); ++k) {
      if (numbered ? k + 1 == number : FileOfEntry(keys[k]) == entry) {
        shifts[keys[k]] = shift;
        found = true;
      }
    }
    if (!found) {
      throw PlatformError(
          QStringLiteral("qktplot-render: --energy-shift %1: no such entry (give its number in --list's order, "
                         "1 to %2, or one of the FILEs)")
              .arg(entry)
              .arg(keys.size()));
    }
  }
  return shifts;
}

}  // namespace qkt::render
