// The statistics of the region numbers over many noisy spectra of one known
// peak: the pulls (result − truth)/error of the fitted centroid and area and
// of the net area must centre on 0 with width 1, which holds only when both
// the values and their errors are right. A fixed seed makes the outcome the
// same on every run (GSL's generator, the same on every machine). With 1000
// spectra the mean of a pull scatters by about 1/√1000 ≈ 0.03 and its width
// by about 0.02: this seed gives means within 0.03 of 0 and widths within
// 0.03 of 1; eight other seeds tried gave means up to 0.09 from 0 and widths
// from 0.91 to 1.02: the bounds of 0.1 hold for every seed tried, narrowly
// for some, so fewer spectra (a faster run under the sanitizers) would not
// keep them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "plot/analysis/region_analysis.h"
#include "tests/plot/analysis/synthetic_peaks.h"

namespace qkt::analysis {
namespace {

struct Pulls {
  std::vector<double> values;
  void Add(double result, double truth, double error) { values.push_back((result - truth) / error); }
  double Mean() const {
    double sum = 0.0;
    for (const double v : values) sum += v;
    return sum / static_cast<double>(values.size());
  }
  double Width() const {
    const double mean = Mean();
    double sum = 0.0;
    for (const double v : values) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
  }
};

TEST(PeakPulls, CentroidAreaAndNetAreaOverAThousandSpectra) {
  constexpr int kSpectra = 1000;
  constexpr std::int64_t kChannels = 81;  // the peak ±10σ: its tails leave nothing outside
  testing::PoissonSource source(20261215);
  Pulls centroid, area, net;
  int fitted = 0;
  for (int k = 0; k < kSpectra; ++k) {
    testing::PeakShape shape;
    shape.area = 1e4;
    shape.sigma = 4.0;
    shape.centroid = 40.0 + source.Uniform(-0.5, 0.5);
    shape.level = source.Uniform(50.0, 150.0);
    shape.slope = source.Uniform(-0.6, 0.6);  // the line stays at 50 or more over the region
    const std::vector<std::int32_t> counts = source.Draw(shape, kChannels);
    const RegionAnalysis result = AnalyseRegion({counts, 0}, {0, kChannels - 1}, BackgroundKind::Linear);
    ASSERT_TRUE(result.net && result.net_error);
    net.Add(*result.net, shape.area, *result.net_error);
    if (result.fit.status != FitStatus::Ok) continue;
    ++fitted;
    centroid.Add(*result.fit.centroid, shape.centroid, *result.fit.centroid_error);
    area.Add(*result.fit.area, shape.area, *result.fit.area_error);
  }
  EXPECT_EQ(fitted, kSpectra);
  const struct {
    const char* name;
    const Pulls& pulls;
  } checks[] = {{"fitted centroid", centroid}, {"fitted area", area}, {"net area", net}};
  for (const auto& check : checks) {
    SCOPED_TRACE(check.name);
    std::printf("%-16s pull mean %+.4f  width %.4f  (%zu spectra)\n", check.name, check.pulls.Mean(),
                check.pulls.Width(), check.pulls.values.size());
    EXPECT_NEAR(check.pulls.Mean(), 0.0, 0.1);
    EXPECT_NEAR(check.pulls.Width(), 1.0, 0.1);
  }
}

}  // namespace
}  // namespace qkt::analysis
