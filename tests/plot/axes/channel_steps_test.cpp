// Channel steps: the polyline points against segments written out by hand,
// on both count axes; the pixels they paint by the exact line rules; going
// on with a grown curve; and which channel a column's step belongs to.
#include "plot/axes/channel_steps.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/curve_raster.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"

namespace qkt {
namespace {

// Zoom 46: 4 columns a channel, MapX(k) = 10 + 4k; Y0 = 625.
const PlotMapping kMapping({0, 46.0F, 0, 1.0F}, 913, 645);

TEST(ChannelSteps, ApplyAboveThreePixelsAChannel) {
  EXPECT_FALSE(StepsApply({0, 1.0F, 0, 1.0F}));
  EXPECT_FALSE(StepsApply({0, 34.5F, 0, 1.0F}));  // exactly 3 pixels
  EXPECT_TRUE(StepsApply({0, 34.51F, 0, 1.0F}));
  EXPECT_TRUE(StepsApply({0, 400.0F, 0, 1.0F}));
  EXPECT_FALSE(StepsApply({0, -400.0F, 0, 1.0F}));
}

TEST(ChannelSteps, LinearCountsAgainstSegments) {
  const std::vector<std::int32_t> counts = {1400, 2800, 700, 0};  // rows 615, 605, 620, 625
  const std::vector<QPoint> points = StepPoints(CountScale(kMapping, CountAxis::Linear), 0, counts);
  const std::vector<StepSegment> expected = {{{10, 595}, {10, 615}},  // from the curve start, as today
                                             {{10, 615}, {14, 615}}, {{14, 615}, {14, 605}}, {{14, 605}, {18, 605}},
                                             {{18, 605}, {18, 620}}, {{18, 620}, {22, 620}}, {{22, 620}, {22, 625}},
                                             {{22, 625}, {26, 625}}};
  EXPECT_EQ(SegmentsFrom(kMapping.CurveStart(), points), expected);
}

TEST(ChannelSteps, LogCountsAgainstSegments) {
  // Y zoom 0.5: 50 rows a decade; 10, 100, 50, 7 at rows 575, 525, 540, 582.
  const PlotMapping mapping({0, 46.0F, 0, 0.5F}, 913, 645);
  const std::vector<std::int32_t> counts = {10, 100, 50, 7};
  const std::vector<QPoint> points = StepPoints(CountScale(mapping, CountAxis::Log), 0, counts);
  const std::vector<StepSegment> expected = {{{10, 595}, {10, 575}}, {{10, 575}, {14, 575}}, {{14, 575}, {14, 525}},
                                             {{14, 525}, {18, 525}}, {{18, 525}, {18, 540}}, {{18, 540}, {22, 540}},
                                             {{22, 540}, {22, 582}}, {{22, 582}, {26, 582}}};
  EXPECT_EQ(SegmentsFrom(mapping.CurveStart(), points), expected);
}

// A grown file goes on from the last point: the same polyline as drawn whole.
TEST(ChannelSteps, GoOnFromTheLastPoint) {
  const CountScale scale(kMapping, CountAxis::Linear);
  const std::vector<std::int32_t> counts = {1400, 2800, 700, 0, 90000, 5};
  const std::vector<QPoint> whole = StepPoints(scale, 0, counts);
  std::vector<QPoint> parts = StepPoints(scale, 0, std::span(counts).first(4));
  const std::vector<QPoint> rest = StepPoints(scale, 4, std::span(counts).subspan(4));
  parts.insert(parts.end(), rest.begin(), rest.end());
  EXPECT_EQ(parts, whole);
}

// The pixels LineTo paints for the steps (CurveRaster paints the same): each
// segment's own pixels without its end point, the curve's last point
// unpainted; worked out here from the segments above.
TEST(ChannelSteps, PixelsAreThoseOfTheSegments) {
  const std::vector<std::int32_t> counts = {1400, 2800, 700, 0};
  const std::vector<QPoint> points = StepPoints(CountScale(kMapping, CountAxis::Linear), 0, counts);
  std::set<std::pair<int, int>> painted;
  CurveRaster raster(913, 645, [&](int x, int top, int bottom) {
    for (int y = top; y <= bottom; ++y) EXPECT_TRUE(painted.insert({x, y}).second) << x << "," << y;
  });
  raster.MoveTo(kMapping.CurveStart().x(), kMapping.CurveStart().y());
  for (const QPoint& p : points) raster.LineTo(p.x(), p.y());
  raster.Finish();

  std::set<std::pair<int, int>> expected;
  const auto column = [&](int x, int from, int to) {  // rows from .. to, `to` left out
    for (int y = from; y != to; y += (to > from ? 1 : -1)) expected.insert({x, y});
  };
  const auto row = [&](int y, int from, int to) {
    for (int x = from; x != to; x += (to > from ? 1 : -1)) expected.insert({x, y});
  };
  column(10, 595, 615);
  row(615, 10, 14);
  column(14, 615, 605);
  row(605, 14, 18);
  column(18, 605, 620);
  row(620, 18, 22);
  column(22, 620, 625);
  row(625, 22, 26);
  EXPECT_EQ(painted, expected);
}

TEST(ChannelSteps, ChannelUnderAColumn) {
  EXPECT_EQ(StepChannelAt(kMapping, 10), 0);
  EXPECT_EQ(StepChannelAt(kMapping, 13), 0);
  EXPECT_EQ(StepChannelAt(kMapping, 14), 1);
  EXPECT_EQ(StepChannelAt(kMapping, 409), 99);
  EXPECT_EQ(StepChannelAt(kMapping, 9), -1);  // left of the origin: no channel
  // Running leftward, 4 columns a channel from column 810.
  const PlotMapping leftward({800, -46.0F, 0, 1.0F}, 913, 645);
  EXPECT_EQ(StepChannelAt(leftward, 810), 0);
  EXPECT_EQ(StepChannelAt(leftward, 807), 0);
  EXPECT_EQ(StepChannelAt(leftward, 806), 1);
  EXPECT_EQ(StepChannelAt(PlotMapping({0, 0.0F, 0, 1.0F}, 913, 645), 300), 0);
}

}  // namespace
}  // namespace qkt
