// Where the regions fall among a spectrum's points, and places between them:
// apart from energy_entries.cpp, which needs the document, so that what links
// only the regions' counts (the renderer's program) takes no more.
#include <algorithm>
#include <cmath>
#include <functional>

#include "plot/render/energy_entries.h"

namespace qkt {

std::vector<analysis::Region> PointRanges(std::span<const double> positions,
                                          const std::vector<RegionOfInterest>& regions) {
  std::vector<analysis::Region> ranges;
  ranges.reserve(regions.size());
  const auto n = static_cast<std::int64_t>(positions.size());
  const bool falling = positions.size() >= 2 && positions.back() < positions.front();
  for (const RegionOfInterest& region : regions) {
    const auto from = static_cast<double>(region.channels.from);
    const auto to = static_cast<double>(region.channels.to) + 1.0;
    std::int64_t first = 0;
    std::int64_t last = -1;
    if (!falling) {
      first = std::lower_bound(positions.begin(), positions.end(), from) - positions.begin();
      last = (std::lower_bound(positions.begin(), positions.end(), to) - positions.begin()) - 1;
    } else {
      first = std::upper_bound(positions.begin(), positions.end(), to, std::greater<>()) - positions.begin();
      last = (std::upper_bound(positions.begin(), positions.end(), from, std::greater<>()) - positions.begin()) - 1;
    }
    if (first > last) {
      ranges.push_back({n + 1, n + 1});
    } else {
      ranges.push_back({first, last});
    }
  }
  return ranges;
}

double PositionAtIndex(std::span<const double> positions, double index) {
  if (positions.empty() || !std::isfinite(index)) return index;
  const double last = static_cast<double>(positions.size() - 1);
  const double clipped = std::clamp(index, 0.0, last);
  const auto below = static_cast<std::size_t>(std::floor(clipped));
  if (below + 1 >= positions.size()) return positions.back();
  const double fraction = clipped - static_cast<double>(below);
  return positions[below] + fraction * (positions[below + 1] - positions[below]);
}

}  // namespace qkt
