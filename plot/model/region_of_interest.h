#pragma once
// A region of interest of the picture: a channel range, both ends included,
// the background its peak analysis takes, and the line fit model it may hold
// with the model's last result.

#include <cstddef>
#include <optional>

#include "plot/analysis/fit_model.h"
#include "plot/analysis/region_analysis.h"

namespace qkt {

// A region's line fit: the model as the user set it (positions, widths and
// bounds in the x of the picture's axis: energy when calibrated, channels
// otherwise; from and to those of the region's first and last channel), and
// the result of its last fit, if it was fitted since the model last changed.
// The fit is to one curve of the picture: the `curve`-th it draws (0, the
// first, as a fit always was), by its place rather than its entry's key, so
// that a region takes the curve at the same place of a picture drawn afresh
// (as it took the first) and an entry drawn twice is no doubt.
struct RegionFit {
  analysis::FitModel model;
  std::optional<analysis::FitResult> result;
  std::size_t curve = 0;
  friend bool operator==(const RegionFit&, const RegionFit&) = default;
};

struct RegionOfInterest {
  analysis::Region channels;  // from..to, both included, 0 <= from <= to
  analysis::BackgroundKind background = analysis::BackgroundKind::Linear;
  // None: the region's single Gaussian fit only, as it always was.
  std::optional<RegionFit> fit = std::nullopt;
  friend bool operator==(const RegionOfInterest& a, const RegionOfInterest& b) {
    return a.channels.from == b.channels.from && a.channels.to == b.channels.to && a.background == b.background &&
           a.fit == b.fit;
  }
};

}  // namespace qkt
