#pragma once
// The mouse's work on the picture's regions of interest, in the picture's
// columns: what a Shift press grabs (a region's end, its inside, or room for
// a new one), the regions after the drag, and the region under the pointer.
// Columns become channels through the frame's mapping (ChannelAt), so a new
// region covers exactly the columns dragged across.

#include <cstddef>
#include <optional>
#include <vector>

#include "plot/axes/view_parameters.h"
#include "plot/model/region_of_interest.h"

namespace qkt {

// How near (in columns) to a region's end column a press grabs that end.
inline constexpr int kRegionEdgeGrip = 3;

struct RegionDrag {
  enum class Kind {
    New,   // away from every region: a new one from the press to the pointer
    From,  // the region's first channel follows the pointer
    To,    // its last channel does
    Move,  // the whole region follows the pointer
  };
  Kind kind = Kind::New;
  std::size_t index = 0;  // the region grabbed
  int press_x = 0;        // the column pressed on
};

// What a Shift press at column `x` grabs: the nearest end within
// kRegionEdgeGrip columns (the last-made region's first), else the inside of
// the last-made region that holds x, else room for a new region.
RegionDrag GrabRegion(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping, int x);

// The channels of columns x0..x1 (either order): from the first channel of
// the one to the last channel of the other, none below channel 0; empty for
// a zero zoom or columns wholly before channel 0.
std::optional<analysis::Region> ChannelsOfColumns(const PlotMapping& mapping, int x0, int x1);

// The regions once `drag` has reached column x (a new one last), or the
// regions as they were when the drag makes nothing.
std::vector<RegionOfInterest> DragRegions(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping,
                                          const RegionDrag& drag, int x);

// The region whose columns hold x (the last-made of those that do), if any.
std::optional<std::size_t> RegionAtColumn(const std::vector<RegionOfInterest>& regions, const PlotMapping& mapping,
                                          int x);

// The columns a region's band covers, left to right.
std::pair<int, int> RegionColumns(const RegionOfInterest& region, const PlotMapping& mapping);

}  // namespace qkt
