// Region gestures in columns and channels, through the frame's mapping only.
#include "plot/interaction/region_gestures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace qkt {
namespace {

// The last channel drawn in column x: one before the first of the next column.
std::int64_t LastChannelOf(const PlotMapping& mapping, int x) {
  const int next = mapping.XDirection() > 0 ? x + 1 : x - 1;
  return mapping.ChannelAt(next) - 1;
}

}  // namespace

std::pair<int, int> RegionColumns(const RegionOfInterest& region, const PlotMapping& mapping) {
  const std::int32_t a = mapping.MapX(region.channels.from);
  const std::int32_t b = mapping.MapX(region.channels.to);
  return {std::min(a, b), std::max(a, b)};
}

RegionDrag GrabRegion(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping, int x) {
  RegionDrag drag;
  drag.press_x = x;
  // The last-made region lies on top: it is found first.
  int nearest = kRegionEdgeGrip + 1;
  for (std::size_t i = regions.size(); i-- > 0;) {
    const std::int32_t from = mapping.MapX(regions[i].channels.from);
    const std::int32_t to = mapping.MapX(regions[i].channels.to);
    for (const auto& [column, kind] : {std::pair{from, RegionDrag::Kind::From}, std::pair{to, RegionDrag::Kind::To}}) {
      const std::int64_t distance = std::llabs(std::int64_t{column} - x);
      if (distance < nearest) {
        nearest = static_cast<int>(distance);
        drag.kind = kind;
        drag.index = i;
      }
    }
  }
  if (nearest <= kRegionEdgeGrip) return drag;
  if (const std::optional<std::size_t> inside = RegionAtColumn(regions, mapping, x)) {
    drag.kind = RegionDrag::Kind::Move;
    drag.index = *inside;
  }
  return drag;
}

std::optional<analysis::Region> ChannelsOfColumns(const PlotMapping& mapping, int x0, int x1) {
  if (mapping.XDirection() == 0) return std::nullopt;
  // The column nearer channel 0 gives the first channel, the other the last.
  const bool rightward = mapping.XDirection() > 0;
  const int first_column = rightward ? std::min(x0, x1) : std::max(x0, x1);
  const int last_column = rightward ? std::max(x0, x1) : std::min(x0, x1);
  const std::int64_t from = std::max<std::int64_t>(0, mapping.ChannelAt(first_column));
  const std::int64_t to = LastChannelOf(mapping, last_column);
  if (to < from) {
    // A column that holds no channel of its own (a zoom above 11.5) gives the channel drawn in it.
    if (to < 0) return std::nullopt;
    return analysis::Region{to, to};
  }
  return analysis::Region{from, to};
}

std::vector<RegionOfInterest> DragRegions(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping,
                                          const RegionDrag& drag, int x) {
  std::vector<RegionOfInterest> dragged = regions;
  if (drag.kind == RegionDrag::Kind::New) {
    if (const std::optional<analysis::Region> channels = ChannelsOfColumns(mapping, drag.press_x, x)) {
      dragged.push_back({*channels, analysis::BackgroundKind::Linear});
    }
    return dragged;
  }
  if (drag.index >= regions.size() || mapping.XDirection() == 0) return dragged;
  analysis::Region& channels = dragged[drag.index].channels;
  const analysis::Region before = channels;
  if (drag.kind == RegionDrag::Kind::Move) {
    // By the channels between the two columns, not below channel 0.
    const std::int64_t shift = std::max(mapping.ChannelAt(x) - mapping.ChannelAt(drag.press_x), -before.from);
    channels = {before.from + shift, before.to + shift};
    return dragged;
  }
  // An end follows the pointer (the channels of its column); dragged past
  // the other end, the two change places.
  const std::int64_t other = drag.kind == RegionDrag::Kind::From ? before.to : before.from;
  const std::optional<analysis::Region> column = ChannelsOfColumns(mapping, x, x);
  if (!column) return dragged;
  channels = {std::min(column->from, other), std::max(column->to, other)};
  return dragged;
}

std::optional<std::size_t> RegionAtColumn(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping,
                                          int x) {
  for (std::size_t i = regions.size(); i-- > 0;) {
    const auto [left, right] = RegionColumns(regions[i], mapping);
    if (left <= x && x <= right) return i;
  }
  return std::nullopt;
}

}  // namespace qkt
