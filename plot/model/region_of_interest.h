#pragma once
// A region of interest of the picture: a channel range, both ends included,
// and the background its peak analysis takes.

#include "plot/analysis/region_analysis.h"

namespace qkt {

struct RegionOfInterest {
  analysis::Region channels;  // from..to, both included, 0 <= from <= to
  analysis::BackgroundKind background = analysis::BackgroundKind::Linear;
  friend bool operator==(const RegionOfInterest& a, const RegionOfInterest& b) {
    return a.channels.from == b.channels.from && a.channels.to == b.channels.to && a.background == b.background;
  }
};

}  // namespace qkt
