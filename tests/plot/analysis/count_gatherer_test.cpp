// Counts gathered batch by batch, as a curve is read for drawing, give every
// region the same numbers as the whole curve's counts would.
#include "plot/analysis/count_gatherer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

std::string RowOf(ChannelCounts counts, Region region) {
  return RegionTableRow("f.dat", AnalyseRegion(counts, region, BackgroundKind::Linear)) + " | " +
         RegionTableRow("f.dat", AnalyseRegion(counts, region, BackgroundKind::Shirley));
}

TEST(CountGatherer, BatchesGiveTheNumbersOfTheWholeCurve) {
  std::mt19937 random(7);  // its outputs are fixed by the standard; only they are used
  std::vector<std::int32_t> curve(500);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const double d = (static_cast<double>(i) - 200.0) / 6.0;
    curve[i] = static_cast<std::int32_t>(60.0 + 3000.0 * std::exp(-0.5 * d * d) + static_cast<double>(random() % 20));
  }
  const std::vector<Region> regions = {
      {150, 250},  // the peak
      {180, 220},  // inside the first
      {240, 300},  // overlapping it
      {301, 320},  // touching the last
      {10, 16},    // apart, the shortest
      {-5, 20},    // from before the first channel
      {480, 520},  // past the curve's end
      {600, 700},  // wholly past it
      {30, 20},    // reversed
  };
  for (int round = 0; round < 20; ++round) {
    CountGatherer gatherer(regions);
    for (std::size_t at = 0; at < curve.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 64, curve.size() - at);
      gatherer.Put(static_cast<std::int64_t>(at), std::span(curve).subspan(at, n));
      at += n;
    }
    for (const Region& region : regions) {
      EXPECT_EQ(RowOf(gatherer.CountsFor(region), region), RowOf({curve, 0}, region))
          << "round " << round << ", region " << region.from << ".." << region.to;
    }
  }
}

TEST(CountGatherer, KeepsOnlyTheRegionsChannels) {
  const std::vector<Region> regions = {{10, 19}, {15, 24}, {25, 29}, {40, 44}};
  CountGatherer gatherer(regions);
  std::vector<std::int32_t> curve(100);
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::int32_t>(i);
  gatherer.Put(0, curve);
  const ChannelCounts joined = gatherer.CountsFor({15, 24});  // 10..19, 15..24 and 25..29 make one stretch
  EXPECT_EQ(joined.first_channel, 10);
  ASSERT_EQ(joined.counts.size(), 20U);
  EXPECT_EQ(joined.counts.front(), 10);
  EXPECT_EQ(joined.counts.back(), 29);
  EXPECT_EQ(gatherer.CountsFor({40, 44}).counts.size(), 5U);
  EXPECT_TRUE(gatherer.CountsFor({30, 39}).counts.empty());
  EXPECT_EQ(gatherer.LastWanted(), 44);
  EXPECT_TRUE(gatherer.Wants(0, 11));
  EXPECT_FALSE(gatherer.Wants(0, 10));
  EXPECT_FALSE(gatherer.Wants(30, 10));
  EXPECT_TRUE(gatherer.Wants(44, 1));
  EXPECT_FALSE(gatherer.Wants(45, 1000));
  EXPECT_FALSE(gatherer.Wants(20, 0));
  EXPECT_LT(CountGatherer({}).LastWanted(), 0);
}

TEST(CountGatherer, AFreshReadingReplacesTheCounts) {
  const std::vector<Region> regions = {{2, 12}};
  CountGatherer gatherer(regions);
  const std::vector<std::int32_t> first(20, 1);
  const std::vector<std::int32_t> second(20, 2);
  gatherer.Put(0, first);
  gatherer.Put(0, std::span(second).first(8));  // read again from the start, then appended to
  gatherer.Put(8, std::span(second).subspan(8));
  const ChannelCounts counts = gatherer.CountsFor({2, 12});
  ASSERT_EQ(counts.counts.size(), 11U);
  for (const std::int32_t c : counts.counts) EXPECT_EQ(c, 2);
  // A reading that starts inside the region keeps what came before it.
  gatherer.Put(5, std::span(first).first(3));
  const ChannelCounts mixed = gatherer.CountsFor({2, 12});
  EXPECT_EQ(std::vector<std::int32_t>(mixed.counts.begin(), mixed.counts.end()),
            (std::vector<std::int32_t>{2, 2, 2, 1, 1, 1}));
}

}  // namespace
}  // namespace qkt::analysis
