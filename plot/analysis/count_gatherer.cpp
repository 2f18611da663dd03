// The gatherer's stretches: the regions merged where they overlap or touch,
// so each channel is kept once, however many regions hold it.
#include "plot/analysis/count_gatherer.h"

#include <algorithm>
#include <limits>

namespace qkt::analysis {

CountGatherer::CountGatherer(std::span<const Region> regions) {
  std::vector<Region> sorted;
  for (const Region& region : regions) {
    if (region.from <= region.to) sorted.push_back(region);  // a reversed region holds no channel
  }
  std::sort(sorted.begin(), sorted.end(), [](const Region& a, const Region& b) { return a.from < b.from; });
  for (const Region& region : sorted) {
    // Overlapping, or touching: starting right after the last stretch (written so that no channel overflows).
    const bool joins =
        !stretches_.empty() &&
        (region.from <= stretches_.back().to ||
         (stretches_.back().to < std::numeric_limits<std::int64_t>::max() && region.from == stretches_.back().to + 1));
    if (joins) {
      stretches_.back().to = std::max(stretches_.back().to, region.to);
    } else {
      stretches_.push_back({region.from, region.to, region.from, {}});
    }
  }
}

void CountGatherer::Put(std::int64_t first_channel, std::span<const std::int32_t> counts) {
  if (first_channel != next_channel_) {
    for (Stretch& stretch : stretches_) {
      // Counts from first_channel on come anew: keep only those before it.
      if (stretch.counts.empty()) continue;
      if (stretch.first >= first_channel) {
        stretch.counts.clear();
      } else if (first_channel - stretch.first < static_cast<std::int64_t>(stretch.counts.size())) {
        stretch.counts.resize(static_cast<std::size_t>(first_channel - stretch.first));
      }
    }
  }
  const auto n = static_cast<std::int64_t>(counts.size());
  next_channel_ = first_channel + n;
  if (n == 0) return;
  const std::int64_t last_channel = first_channel + n - 1;
  for (Stretch& stretch : stretches_) {
    if (stretch.to < first_channel) continue;
    if (stretch.from > last_channel) break;
    const std::int64_t from = std::max(stretch.from, first_channel);
    const std::int64_t to = std::min(stretch.to, last_channel);
    // Counts start an empty stretch (a curve may begin inside one), and
    // continue one only right after what it holds.
    if (stretch.counts.empty()) {
      stretch.first = from;
    } else if (from - stretch.first != static_cast<std::int64_t>(stretch.counts.size())) {
      continue;
    }
    const auto begin = counts.begin() + (from - first_channel);
    stretch.counts.insert(stretch.counts.end(), begin, begin + (to - from + 1));
  }
}

bool CountGatherer::Wants(std::int64_t first_channel, std::int64_t n) const {
  if (n <= 0) return false;
  const std::int64_t last_channel = first_channel + n - 1;
  return std::any_of(stretches_.begin(), stretches_.end(), [&](const Stretch& stretch) {
    return stretch.from <= last_channel && stretch.to >= first_channel;
  });
}

std::int64_t CountGatherer::LastWanted() const {
  return stretches_.empty() ? std::numeric_limits<std::int64_t>::min() : stretches_.back().to;
}

ChannelCounts CountGatherer::CountsFor(Region region) const {
  for (const Stretch& stretch : stretches_) {
    if (stretch.from <= region.from && region.from <= stretch.to) return {stretch.counts, stretch.first};
  }
  return {};
}

}  // namespace qkt::analysis
