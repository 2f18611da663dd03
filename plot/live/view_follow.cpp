// Live view's following views: the X shift that keeps the newest channel in
// view, the Y zoom that keeps the highest count inside.
#include "plot/live/view_follow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_fit.h"

namespace qkt {

namespace {

TViewParameters FollowEnd(const TViewParameters& view, std::int64_t newest, int width, int height) {
  const int right = width - 1;
  // A zoom that is not positive does not run the channels to the right.
  if (!(view.XZoom > 0.0F) || !std::isfinite(view.XZoom) || right < 0) return view;
  auto column = [&](std::int64_t shift) {
    TViewParameters moved = view;
    moved.XShift = static_cast<std::int32_t>(shift);
    return PlotMapping(moved, width, height).MapX(newest);
  };
  if (column(view.XShift) <= right) return view;
  // MapX = trunc(XShift + 10 + offset); with the sum not negative that is
  // XShift + 10 + floor(offset). The steps after it settle truncation and
  // rounding at the edge: the largest shift that keeps the channel inside.
  const double offset = static_cast<double>(newest) * static_cast<double>(view.XZoom) * kChannelsPerPixel;
  constexpr std::int64_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int32_t>::max();
  std::int64_t shift = static_cast<std::int64_t>(
      std::clamp(right - 10 - std::floor(offset), static_cast<double>(kLowest), static_cast<double>(kHighest)));
  for (int i = 0; i < 4 && shift > kLowest && column(shift) > right; ++i) --shift;
  for (int i = 0; i < 4 && shift < kHighest && column(shift + 1) <= right; ++i) ++shift;
  TViewParameters moved = view;
  moved.XShift = static_cast<std::int32_t>(shift);
  return moved;
}

TViewParameters FitCounts(const TViewParameters& view, const FileTotals& totals, int width, int height) {
  const CountAxis axis = view.YLog ? CountAxis::Log : CountAxis::Linear;
  const CountScale scale(PlotMapping(view, width, height), axis);
  if (scale.Row(totals.highest) >= 0) return view;  // inside the picture
  const std::array<CurveExtent, 1> curves = {CurveExtent{totals.channels, totals.highest}};
  // The highest count in the top tenth of the whole picture, the legend not kept clear of.
  const FittedView fitted = FitView(curves, width, height, axis, LegendLines{});
  TViewParameters zoomed = view;
  zoomed.YZoom = fitted.view.YZoom;
  return zoomed;
}

}  // namespace

TViewParameters FollowingView(FollowMode mode, const TViewParameters& view, const FileTotals& totals, int width,
                              int height) {
  if (totals.channels == 0) return view;
  switch (mode) {
    case FollowMode::KeepView:
      return view;
    case FollowMode::FollowEnd:
      return FollowEnd(view, totals.channels - 1, width, height);
    case FollowMode::FitCounts:
      return FitCounts(view, totals, width, height);
  }
  return view;
}

}  // namespace qkt
