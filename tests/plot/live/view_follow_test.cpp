// Live view's following views, pixel-exact on the default picture (913 x 645):
// the X shift that puts the newest channel at the right edge once it would
// pass it, the Y zoom of the fitted view once the highest count would rise
// above the top; and the view left alone otherwise.
#include "plot/live/view_follow.h"

#include <gtest/gtest.h>

#include <array>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_fit.h"

namespace qkt {
namespace {

constexpr int kWidth = 913;
constexpr int kHeight = 645;

FileTotals Data(std::int64_t channels, std::int32_t highest) { return {0, channels, highest}; }

TEST(FollowingView, KeepingTheViewChangesNothing) {
  TViewParameters view;
  EXPECT_EQ(FollowingView(FollowMode::KeepView, view, Data(1'000'000, 10'000'000), kWidth, kHeight), view);
}

TEST(FollowingView, TheEndPastTheRightEdgeIsBroughtToIt) {
  // At zoom 1 channel 11499 is at column trunc(10 + 999.91) = 1009: shift -97 puts it at 912, -96 would put it at 913.
  TViewParameters view;
  const TViewParameters moved = FollowingView(FollowMode::FollowEnd, view, Data(11500, 50), kWidth, kHeight);
  TViewParameters expected;
  expected.XShift = -97;
  EXPECT_EQ(moved, expected);
  EXPECT_EQ(PlotMapping(moved, kWidth, kHeight).MapX(11499), kWidth - 1);
}

TEST(FollowingView, TheNewestChannelStandsAtTheLastColumnForEveryZoomAndShift) {
  struct Case {
    float zoom;
    std::int32_t shift;
    std::int64_t channels;
  };
  const Case cases[] = {
      {1.0F, 0, 20000},     {2.5F, 0, 5000},  {0.1F, -40, 900000}, {37.0F, 300, 400}, {0.0716538F, 0, 14'000'000},
      {1.0F, -5000, 80000}, {11.5F, 0, 1000},
  };
  for (const Case& c : cases) {
    TViewParameters view;
    view.XZoom = c.zoom;
    view.XShift = c.shift;
    const TViewParameters moved = FollowingView(FollowMode::FollowEnd, view, Data(c.channels, 1), kWidth, kHeight);
    const std::int64_t newest = c.channels - 1;
    ASSERT_NE(moved.XShift, view.XShift) << c.zoom;
    EXPECT_EQ(PlotMapping(moved, kWidth, kHeight).MapX(newest), kWidth - 1) << c.zoom << " " << c.channels;
    TViewParameters further = moved;
    ++further.XShift;
    EXPECT_GT(PlotMapping(further, kWidth, kHeight).MapX(newest), kWidth - 1) << c.zoom;
    TViewParameters same_otherwise = moved;
    same_otherwise.XShift = view.XShift;
    EXPECT_EQ(same_otherwise, view);
  }
}

TEST(FollowingView, AnEndInsideOrAZoomThatDoesNotRunRightLeavesTheView) {
  TViewParameters view;
  // Channel 10349 at column trunc(10 + 899.91) = 909: inside.
  EXPECT_EQ(FollowingView(FollowMode::FollowEnd, view, Data(10350, 1), kWidth, kHeight), view);
  EXPECT_EQ(FollowingView(FollowMode::FollowEnd, view, Data(0, 0), kWidth, kHeight), view);
  for (float zoom : {0.0F, -1.0F}) {
    view.XZoom = zoom;
    EXPECT_EQ(FollowingView(FollowMode::FollowEnd, view, Data(100000, 1), kWidth, kHeight), view) << zoom;
  }
}

TEST(FollowingView, AHighestCountAboveTheTopGetsTheFittedZoom) {
  // Row trunc(625 - v / 140): 87500 is at row 0, 87641 above the picture.
  TViewParameters view;
  view.XShift = 12;
  EXPECT_EQ(FollowingView(FollowMode::FitCounts, view, Data(300, 87500), kWidth, kHeight), view);
  const TViewParameters zoomed = FollowingView(FollowMode::FitCounts, view, Data(300, 200000), kWidth, kHeight);
  const std::array<CurveExtent, 1> curve = {CurveExtent{300, 200000}};
  TViewParameters expected = view;
  expected.YZoom = FitView(curve, kWidth, kHeight, CountAxis::Linear, LegendLines{}).view.YZoom;
  EXPECT_EQ(zoomed, expected);
  const int row = PlotMapping(zoomed, kWidth, kHeight).MapY(200000);
  EXPECT_GE(row, 0);
  EXPECT_LT(row, kHeight / 10);
}

TEST(FollowingView, OnTheLogAxisTheFittedZoomIsTheLogAxissOwn) {
  TViewParameters view;
  view.YLog = true;
  // 100 rows a decade at zoom 1 from row 625: 10^6.25 is at the top.
  EXPECT_EQ(FollowingView(FollowMode::FitCounts, view, Data(300, 1'000'000), kWidth, kHeight), view);
  const TViewParameters zoomed = FollowingView(FollowMode::FitCounts, view, Data(300, 100'000'000), kWidth, kHeight);
  const std::array<CurveExtent, 1> curve = {CurveExtent{300, 100'000'000}};
  EXPECT_EQ(zoomed.YZoom, FitView(curve, kWidth, kHeight, CountAxis::Log, LegendLines{}).view.YZoom);
  EXPECT_GE(CountScale(PlotMapping(zoomed, kWidth, kHeight), CountAxis::Log).Row(100'000'000), 0);
}

}  // namespace
}  // namespace qkt
