// The count axis's mapping pairs, linear and logarithmic, and the channel
// axis at real channels: forward values worked out by hand from the
// formulas, the readout inverses, and their agreement with MapX, MapY and
// CountAt of the plot mapping.
#include "plot/axes/axis_mapping.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/axes/view_parameters.h"

namespace qkt {
namespace {

struct LogCase {
  int height;
  std::int32_t y_shift;
  float y_zoom;
  std::int32_t count;
  std::int32_t row;
};

class LogRows : public testing::TestWithParam<LogCase> {};

// row = trunc(Y0 − (log10(max(v, 1)) × 100) × YZoom), Y0 = H − 20 − YShift.
TEST_P(LogRows, FollowTheFormula) {
  const LogCase& c = GetParam();
  const CountScale scale(PlotMapping({0, 1.0F, c.y_shift, c.y_zoom}, 913, c.height), CountAxis::Log);
  EXPECT_EQ(scale.Row(c.count), c.row);
  EXPECT_EQ(scale.RowOfValue(static_cast<double>(c.count)), c.row);
}

INSTANTIATE_TEST_SUITE_P(Table, LogRows,
                         testing::Values(LogCase{645, 0, 1.0F, 0, 625},   // zero: on the baseline
                                         LogCase{645, 0, 1.0F, -5, 625},  // negative: on the baseline
                                         LogCase{645, 0, 1.0F, INT_MIN, 625},
                                         LogCase{645, 0, 1.0F, 1, 625},   // log10(1) = 0
                                         LogCase{645, 0, 1.0F, 2, 594},   // 625 − 30.103
                                         LogCase{645, 0, 1.0F, 10, 525},  // a decade is 100 rows
                                         LogCase{645, 0, 1.0F, 100, 425},
                                         LogCase{645, 0, 1.0F, 1000000, 25},  // the initial picture shows 1 to 10^6
                                         LogCase{645, 0, 1.0F, 1000000000, -275},  // 10^9 above the picture
                                         LogCase{645, 0, 1.0F, INT_MAX, -308},     // 625 − 933.19
                                         LogCase{645, 10, 0.5F, 1000, 465},        // Y0 615, 50 rows a decade
                                         LogCase{645, 10, 0.5F, 1000000000, 165},
                                         LogCase{645, -30, 2.5F, 50, 230},  // 655 − 424.74
                                         LogCase{100, 0, 1.0F, 3, 32},      // 80 − 47.71
                                         LogCase{100, 0, 1.0F, 7, -4},  // 80 − 84.51 = −4.51, truncated toward zero
                                         LogCase{645, 0, -1.0F, 100, 825},       // a negative zoom runs down
                                         LogCase{645, 0, 0.0F, 1000000, 625}));  // a zoom of 0: all on the baseline

struct InverseCase {
  std::int32_t y_shift;
  float y_zoom;
  int y;
  std::int32_t count;
};

class LogReadout : public testing::TestWithParam<InverseCase> {};

// count = trunc(10^((Y0 − y) / (100 × YZoom))), 0 below the baseline.
TEST_P(LogReadout, FollowsTheFormula) {
  const InverseCase& c = GetParam();
  const CountScale scale(PlotMapping({0, 1.0F, c.y_shift, c.y_zoom}, 913, 645), CountAxis::Log);
  EXPECT_EQ(scale.CountAt(c.y), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LogReadout,
    testing::Values(InverseCase{0, 1.0F, 625, 1},                                  // the baseline: 10^0
                    InverseCase{0, 1.0F, 626, 0},                                  // below it
                    InverseCase{0, 1.0F, 10000, 0}, InverseCase{0, 1.0F, 595, 1},  // 10^0.3 = 1.995
                    InverseCase{0, 1.0F, 594, 2},                                  // 10^0.31 = 2.04
                    InverseCase{0, 1.0F, 525, 10}, InverseCase{0, 1.0F, 25, 1000000},
                    InverseCase{0, 1.0F, 0, 1778279},                                             // 10^6.25
                    InverseCase{0, 1.0F, -275, 1000000000}, InverseCase{0, 1.0F, -500, INT_MAX},  // 10^11.25 saturates
                    InverseCase{0, 0.5F, 525, 100},                                               // 50 rows a decade
                    InverseCase{20, 0.5F, 505, 100},                                              // Y0 605
                    InverseCase{0, 0.25F, 600, 10},                               // a zoom below 1 reads
                    InverseCase{0, -1.0F, 725, 10},                               // a negative zoom runs down
                    InverseCase{0, -1.0F, 525, 0}, InverseCase{0, 0.0F, 100, 0},  // a zoom of 0 reads 0
                    InverseCase{0, 0.0F, 625, 0}));

// The count read at a row is one drawn at that row or below it, and the next
// count is drawn at that row or above it: the readout inverts the mapping.
TEST(LogReadout, InvertsTheMapping) {
  for (const float zoom : {0.05F, 0.3F, 1.0F, 1.7F, 4.0F, 13.3F}) {
    const CountScale scale(PlotMapping({0, 1.0F, 7, zoom}, 913, 645), CountAxis::Log);
    for (int y = 618; y >= -400; --y) {
      const std::int32_t count = scale.CountAt(y);
      if (count == INT_MAX) break;
      if (count >= 1) {
        EXPECT_GE(scale.Row(count), y) << "zoom " << zoom << " row " << y;
      }
      EXPECT_LE(scale.Row(count + 1), y) << "zoom " << zoom << " row " << y;
    }
  }
}

// The linear pair is MapY and CountAt themselves.
TEST(LinearCountScale, IsTodaysMapping) {
  const std::vector<TViewParameters> views = {
      {0, 1.0F, 0, 1.0F}, {-40, 2.5F, 17, 0.37F}, {3, 1.0F, -90, -2.0F}, {0, 1.0F, 5, 0.0F}, {0, 1.0F, 0, 1e6F}};
  for (const TViewParameters& view : views) {
    const PlotMapping mapping(view, 913, 645);
    const CountScale scale(mapping, CountAxis::Linear);
    for (const std::int32_t count : {INT_MIN, -70000, -1, 0, 1, 139, 140, 141, 65535, 1000000000, INT_MAX}) {
      EXPECT_EQ(scale.Row(count), mapping.MapY(count));
      EXPECT_EQ(scale.RowOfValue(count), mapping.MapY(count));
    }
    for (const int y : {-1000, 0, 100, 624, 625, 626, 644, 5000}) EXPECT_EQ(scale.CountAt(y), mapping.CountAt(y));
  }
}

// A column needs the rows of its extremes only: every count between them
// lies between their rows, on both axes.
TEST(CountScale, ColumnExtremesBoundEveryRow) {
  const std::vector<std::int32_t> column = {0, 3, 17, 250, 9999, 123456, 7, -20, 1000000};
  for (const CountAxis axis : {CountAxis::Linear, CountAxis::Log}) {
    const CountScale scale(PlotMapping({0, 1.0F, 0, 0.8F}, 913, 645), axis);
    const auto [least_row, greatest_row] = scale.RowsOfExtremes(-20, 1000000);
    for (const std::int32_t count : column) {
      EXPECT_LE(scale.Row(count), least_row);
      EXPECT_GE(scale.Row(count), greatest_row);
    }
  }
}

TEST(CountScale, DecadeHeight) {
  EXPECT_DOUBLE_EQ(CountScale(PlotMapping({0, 1.0F, 0, 0.5F}, 913, 645), CountAxis::Log).DecadeHeight(), 50.0);
  EXPECT_DOUBLE_EQ(CountScale(PlotMapping({0, 1.0F, 0, -2.0F}, 913, 645), CountAxis::Log).DecadeHeight(), 200.0);
}

// ColumnOfChannel is MapX at whole channels; ChannelAtEdge inverts it before truncation.
TEST(ChannelAxis, RealChannelsAgreeWithMapX) {
  const std::vector<TViewParameters> views = {
      {0, 1.0F, 0, 1.0F}, {-300, 0.0007F, 0, 1.0F}, {25, 37.3F, 0, 1.0F}, {900, -2.0F, 0, 1.0F}};
  for (const TViewParameters& view : views) {
    const PlotMapping mapping(view, 913, 645);
    for (std::int64_t k = 0; k < 20000; k += 37) {
      ASSERT_EQ(ColumnOfChannel(mapping, static_cast<double>(k)), mapping.MapX(k));
    }
  }
  const PlotMapping mapping({0, 1.0F, 0, 1.0F}, 913, 645);
  EXPECT_DOUBLE_EQ(ChannelAtEdge(mapping, 10.0), 0.0);
  EXPECT_DOUBLE_EQ(ChannelAtEdge(mapping, 21.5), 132.25);
  EXPECT_DOUBLE_EQ(ChannelAtEdge(PlotMapping({-6, 4.0F, 0, 1.0F}, 913, 645), 27.0), 66.125);  // 23 × 11.5 / 4
  EXPECT_TRUE(std::isnan(ChannelAtEdge(PlotMapping({0, 0.0F, 0, 1.0F}, 913, 645), 50.0)));
  EXPECT_EQ(ColumnOfChannel(mapping, 11.49), 10);
  EXPECT_EQ(ColumnOfChannel(mapping, 11.5), 11);
}

// The readout of a new axis: the channel at the real zoom (1.7 here, where
// the click readout of today takes 1), the count of the log axis, no error
// for a zoom below 1.
TEST(AxisReadout, TakesTheRealZoomAndTheScale) {
  const PlotMapping mapping({0, 1.7F, 0, 0.5F}, 913, 645);
  const AxisReadout log = AxisReadoutAt(CountScale(mapping, CountAxis::Log), 110, 525);
  EXPECT_EQ(log.channel, mapping.ChannelAt(110));
  EXPECT_EQ(log.channel, 677);  // (110 − 10) × 11.5 / 1.7 = 676.47: the first channel in column 110
  EXPECT_EQ(log.count, 100);
  const AxisReadout linear = AxisReadoutAt(CountScale(mapping, CountAxis::Linear), 110, 525);
  EXPECT_EQ(linear.channel, 677);
  EXPECT_EQ(linear.count, mapping.CountAt(525));
}

}  // namespace
}  // namespace qkt
