// The Gaussian fit's answers on spectra whose peak is known, its status when
// there is no peak to find, and its independence of where the region lies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plot/analysis/region_analysis.h"
#include "tests/plot/analysis/synthetic_peaks.h"

namespace qkt::analysis {
namespace {

using testing::Noiseless;
using testing::PeakShape;

TEST(PeakFit, FindsANoiselessPeak) {
  // A million counts in the peak: the rounding of the counts moves the answers by far less than these bounds.
  const PeakShape shape{1e6, 50.3, 5.0, 200.0, -1.5};
  const std::vector<std::int32_t> counts = Noiseless(shape, 101);
  const PeakFit fit = FitPeak(counts, 0);
  ASSERT_EQ(fit.status, FitStatus::Ok);
  ASSERT_TRUE(fit.centroid && fit.sigma && fit.area && fit.fwhm && fit.chi2_ndf);
  EXPECT_NEAR(*fit.centroid, 50.3, 1e-3);
  // Channels integrate the Gaussian: the sampled one that fits them is a little wider, σ² + 1/12.
  EXPECT_NEAR(*fit.sigma, std::sqrt(25.0 + 1.0 / 12.0), 1e-3);
  EXPECT_NEAR(*fit.area, 1e6, 10.0);
  EXPECT_DOUBLE_EQ(*fit.fwhm, 2.0 * std::sqrt(2.0 * std::log(2.0)) * *fit.sigma);
  EXPECT_DOUBLE_EQ(*fit.fwhm_error, 2.0 * std::sqrt(2.0 * std::log(2.0)) * *fit.sigma_error);
  EXPECT_LT(*fit.chi2_ndf, 0.1);  // only the rounding is left over
  // Poisson errors of a million-count peak: area about √10⁶ = 1000, centroid about σ/√10⁶.
  EXPECT_NEAR(*fit.area_error, 1000.0, 100.0);
  EXPECT_NEAR(*fit.centroid_error, 5.0 / 1000.0, 1e-3);
}

TEST(PeakFit, AFarRegionFitsAlike) {
  const PeakShape shape{1e5, 30.6, 3.0, 80.0, 0.5};
  const std::vector<std::int32_t> counts = Noiseless(shape, 61);
  const PeakFit near = FitPeak(counts, 0);
  constexpr std::int64_t kFar = 2'000'000'000;
  const PeakFit far = FitPeak(counts, kFar);
  ASSERT_EQ(near.status, FitStatus::Ok);
  ASSERT_EQ(far.status, FitStatus::Ok);
  EXPECT_NEAR(*far.centroid - static_cast<double>(kFar), *near.centroid, 1e-6);  // the rounding of 2·10⁹ + c
  EXPECT_EQ(far.sigma, near.sigma);
  EXPECT_EQ(far.area, near.area);
  EXPECT_EQ(far.area_error, near.area_error);
}

TEST(PeakFit, ErrorsGrowWithAPoorFit) {
  // The same peak with every other channel raised and lowered by 30: χ²/ndf far above 1, and each
  // error scaled by its square root over those of the clean counts (whose χ²/ndf stays below 1).
  const PeakShape shape{1e5, 40.0, 4.0, 100.0, 0.0};
  const std::vector<std::int32_t> clean = Noiseless(shape, 81);
  std::vector<std::int32_t> rough = clean;
  for (std::size_t i = 0; i < rough.size(); ++i) rough[i] += (i % 2 == 0) ? 30 : -30;
  const PeakFit a = FitPeak(clean, 0);
  const PeakFit b = FitPeak(rough, 0);
  ASSERT_EQ(a.status, FitStatus::Ok);
  ASSERT_EQ(b.status, FitStatus::Ok);
  EXPECT_LT(*a.chi2_ndf, 1.0);
  EXPECT_GT(*b.chi2_ndf, 4.0);
  EXPECT_GT(*b.area_error / *a.area_error, 0.8 * std::sqrt(*b.chi2_ndf));
}

TEST(PeakFit, NotTriedOverTooManyChannels) {
  const PeakShape shape{1e6, 5000.0, 4.0, 10.0, 0.0};
  std::vector<std::int32_t> counts = Noiseless(shape, 10001);
  counts.resize(static_cast<std::size_t>(kLongestFit) + 1, 10);
  EXPECT_EQ(FitPeak(counts, 0).status, FitStatus::None);
  // The region's sums are still there.
  const RegionAnalysis result = AnalyseRegion({counts, 0}, {0, kLongestFit}, BackgroundKind::Linear);
  EXPECT_TRUE(result.net && result.centroid && result.fwhm);
  EXPECT_EQ(result.fit.status, FitStatus::None);
}

TEST(PeakFit, NothingToFit) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> counts;
    FitStatus status;
  };
  const std::vector<Case> cases = {
      {"six channels", {1, 2, 30, 40, 2, 1}, FitStatus::None},
      {"flat", std::vector<std::int32_t>(50, 100), FitStatus::None},
      {"straight line", {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, FitStatus::None},
      {"a dip", {50, 50, 50, 40, 20, 40, 50, 50, 50}, FitStatus::None},
      // Tried (some counts stand above the line through the end means), but no peak in the region fits:
      // a valley has none (the minimiser runs out of steps), and in noise the Gaussian wanders off the region.
      {"a valley",
       {100, 90, 80, 70, 60, 55, 50, 48, 47, 46, 46, 47, 48, 50, 55, 60, 70, 80, 90, 100},
       FitStatus::NoConvergence},
      {"noise", {5, 3, 7, 2, 9, 4, 6, 3, 8, 5, 4, 6, 2, 7, 5, 3}, FitStatus::NoConvergence},
  };
  for (const Case& c : cases) {
    const PeakFit fit = FitPeak(c.counts, 0);
    EXPECT_EQ(fit.status, c.status) << c.name;
    EXPECT_FALSE(fit.centroid || fit.centroid_error || fit.sigma || fit.sigma_error || fit.fwhm || fit.fwhm_error ||
                 fit.area || fit.area_error || fit.chi2_ndf)
        << c.name;
  }
}

}  // namespace
}  // namespace qkt::analysis
