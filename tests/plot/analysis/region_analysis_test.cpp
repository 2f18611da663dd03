// Region sums, backgrounds, centroid and FWHM against tables worked out by
// hand (the working is in the comments), and the rule that bad regions and
// bad counts give empty fields, never NaN or infinity.
#include "plot/analysis/region_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

// Channels 10..18 of a curve whose counts start at channel 8 (two channels
// before the region, one after, which the region must not take in).
const std::vector<std::int32_t> kSmallPeak = {99, 99, 4, 6, 5, 20, 40, 30, 2, 3, 4, 99};
const ChannelCounts kSmallPeakCounts{kSmallPeak, 8};
constexpr Region kSmallPeakRegion{10, 18};

TEST(RegionAnalysis, LinearSumsOfASmallTable) {
  // channel  10  11  12 | 13  14  15 | 16  17  18      n = 9
  // count     4   6   5 | 20  40  30 |  2   3   4
  // G = 15 + 90 + 9 = 114; S_L = 15, S_R = 9, S_M = 90.
  // background = n(S_L + S_R)/6 = 9·24/6 = 36; net = 114 − 36 = 78.
  // net error = √(S_M + (n/6 − 1)²(S_L + S_R)) = √(90 + 0.25·24) = √96.
  const RegionAnalysis result = AnalyseRegion(kSmallPeakCounts, kSmallPeakRegion, BackgroundKind::Linear);
  EXPECT_EQ(result.background_kind, BackgroundKind::Linear);
  EXPECT_EQ(result.gross, 114.0);
  EXPECT_EQ(result.background, 36.0);
  EXPECT_EQ(result.net, 78.0);
  ASSERT_TRUE(result.net_error);
  EXPECT_DOUBLE_EQ(*result.net_error, std::sqrt(96.0));
}

TEST(RegionAnalysis, LinearBackgroundIsTheLineThroughTheEndMeans) {
  // Through (11, 5) and (17, 3): b(i) = 5 − (i − 11)/3.
  const std::vector<std::int32_t> counts(kSmallPeak.begin() + 2, kSmallPeak.begin() + 11);
  const auto background = LinearBackground(counts);
  ASSERT_TRUE(background);
  ASSERT_EQ(background->size(), 9U);
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_NEAR((*background)[i], 5.0 - (static_cast<double>(i) - 1.0) / 3.0, 1e-12) << "channel " << 10 + i;
  }
}

TEST(RegionAnalysis, CentroidAndFwhmOfASmallTable) {
  // Net counts c − b, b(i) = 5 − (i − 11)/3, channel 10..18:
  //   −4/3, 1, 1/3, 47/3, 36, 79/3, −4/3, 0, 4/3   (sum 234/3 = 78).
  // Σ (i − 14)·net = (16 − 9 − 2 − 47 + 0 + 79 − 8 + 0 + 16)/3 = 15,
  // so C = 14 + 15/78 = 14.1923076923...
  // With k = i − 14 and d = 15/78 = 5/26: Σ k·c = −5, Σ k²·c = 287, Σ c = 114,
  // Σ (k − d)²·c = 287 + 10d + 114d² = 198162/676, error = √198162 / (26·78).
  // FWHM: the top is 36 at channel 14, half 18. Left, channel 13 (47/3) is
  // the first at or below: 13 + (18 − 47/3)/(36 − 47/3) = 13 + 7/61. Right,
  // 15 (79/3) lies above, 16 (−4/3) below: 16 − (18 + 4/3)/(79/3 + 4/3) =
  // 16 − 58/83. FWHM = 3 − 58/83 − 7/61.
  const RegionAnalysis result = AnalyseRegion(kSmallPeakCounts, kSmallPeakRegion, BackgroundKind::Linear);
  ASSERT_TRUE(result.centroid && result.centroid_error && result.fwhm);
  EXPECT_NEAR(*result.centroid, 14.0 + 15.0 / 78.0, 1e-12);
  EXPECT_NEAR(*result.centroid_error, std::sqrt(198162.0) / 2028.0, 1e-12);
  EXPECT_NEAR(*result.fwhm, 3.0 - 58.0 / 83.0 - 7.0 / 61.0, 1e-12);
}

// Net counts of both signs can put their mean outside the region; then no
// centroid is given, and the analysis says why. Ends of 0 give a background
// of 0, so net = counts: N = −100 + 101 = 1, Σ i·net = 3·(−100) + 6·101 =
// 306, a mean of channel 306 in a region of channels 0..9. The worked table
// above (net counts −4/3 at its ends) keeps its centroid inside the region.
TEST(RegionAnalysis, NoCentroidOutsideTheRegion) {
  const std::vector<std::int32_t> counts = {0, 0, 0, -100, 0, 0, 101, 0, 0, 0};
  const RegionAnalysis result = AnalyseRegion({counts, 0}, {0, 9}, BackgroundKind::Linear);
  EXPECT_EQ(result.gross, 1.0);
  EXPECT_EQ(result.net, 1.0);
  EXPECT_FALSE(result.centroid.has_value());
  EXPECT_FALSE(result.centroid_error.has_value());
  EXPECT_TRUE(result.centroid_outside);
  const std::vector<std::string> fields = RegionTableFields("x.dat", result);
  EXPECT_EQ(fields[7], "");  // the centroid column
  // Far channels alike: the same counts from channel 1400 on.
  const RegionAnalysis far = AnalyseRegion({counts, 1400}, {1400, 1409}, BackgroundKind::Linear);
  EXPECT_FALSE(far.centroid.has_value());
  EXPECT_TRUE(far.centroid_outside);

  const RegionAnalysis inside = AnalyseRegion(kSmallPeakCounts, kSmallPeakRegion, BackgroundKind::Linear);
  EXPECT_TRUE(inside.centroid.has_value());
  EXPECT_FALSE(inside.centroid_outside);
}

TEST(RegionAnalysis, FwhmNeedsAChannelAtOrBelowHalfOnEachSide) {
  struct Case {
    const char* name;
    std::vector<double> net;
    std::optional<double> fwhm;
  };
  const std::vector<Case> cases = {
      // Exactly half counts as at or below: left at 1, right at 3.
      {"exact halves", {0, 5, 10, 5, 0}, 2.0},
      // The first of equal tops (channel 1) is walked from, half 3: left 0 + (3 − 2)/(6 − 2), right 3 (at half).
      {"equal tops", {2, 6, 6, 3, 0}, 2.75},
      // The walk stops at the first channel at or below half (5), not the last one:
      // left 1 + (5 − 1)/(8 − 1), right 5 − (5 − 2)/(10 − 2).
      {"stops at the first", {0, 1, 8, 9, 10, 2, 9, 0}, (5.0 - 3.0 / 8.0) - (1.0 + 4.0 / 7.0)},
      {"no channel on the left", {7, 9, 10, 4, 0}, std::nullopt},
      {"no channel on the right", {0, 4, 10, 9, 7}, std::nullopt},
      {"top at the edge", {10, 2, 0}, std::nullopt},
      {"nothing above zero", {0, -1, 0, -2}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto fwhm = HalfMaximumWidth(c.net);
    ASSERT_EQ(fwhm.has_value(), c.fwhm.has_value()) << c.name;
    if (fwhm) {
      EXPECT_NEAR(*fwhm, *c.fwhm, 1e-12) << c.name;
    }
  }
}

// A step under a two-channel peak, regions channels 0..7:
//   count  10 10 10 30 26  2  2  2      L = 10, R = 2
// The fixed point: with B = 10 on channels 0..3 and 2 on 5..7, A(i) = A for
// i ≤ 3, so B(0..3) = R + (L − R) = 10, and A(i) = 0 for i ≥ 5, so B = 2
// there. With y = 26 − B(4) the net of channel 4, A = (30 − 10) + y and
// B(4) = 2 + 8y/(20 + y): (24 − y)(20 + y) = 8y, y² + 4y − 480 = 0, y = 20
// (the other root, −24, is no net peak), B(4) = 6.
// So B = 10 10 10 10 6 2 2 2, background 52, net 92 − 52 = 40 (20 in each of
// channels 3 and 4), net error √G = √92, centroid 3.5, and
// Σ (i − 3.5)²·c = 12.25·10 + 6.25·10 + 2.25·10 + 0.25·30 + 0.25·26 + 2.25·2
// + 6.25·2 + 12.25·2 = 263, centroid error √263/40. FWHM: the top is channel
// 3 (20, the first of equals), half 10: left 2 + 10/20, right 5 − 10/20, 2.
const std::vector<std::int32_t> kStep = {10, 10, 10, 30, 26, 2, 2, 2};

TEST(ShirleyBackground, FirstIterationFromTheFlatStart) {
  // B0 = R = 2; c − B0 = 8 8 8 28 24 0 0 0; A0(i) = 76 68 60 52 24 0 0 0.
  // B1(i) = 2 + 8·A0(i)/76.
  const auto shirley = ShirleyBackground(kStep, 1);
  ASSERT_TRUE(shirley);
  EXPECT_EQ(shirley->iterations, 1);
  EXPECT_FALSE(shirley->converged);
  const double above[] = {76, 68, 60, 52, 24, 0, 0, 0};
  for (std::size_t i = 0; i < kStep.size(); ++i) {
    EXPECT_NEAR(shirley->background[i], 2.0 + 8.0 * above[i] / 76.0, 1e-12) << "channel " << i;
  }
}

TEST(ShirleyBackground, ConvergesToTheHandWorkedStep) {
  const auto shirley = ShirleyBackground(kStep);
  ASSERT_TRUE(shirley);
  EXPECT_TRUE(shirley->converged);
  EXPECT_LT(shirley->iterations, kShirleyIterations);
  const double expected[] = {10, 10, 10, 10, 6, 2, 2, 2};
  for (std::size_t i = 0; i < kStep.size(); ++i) {
    // Stopped when no B changes by 1e-6·A = 4e-5: the fixed point is a few such steps away at most.
    EXPECT_NEAR(shirley->background[i], expected[i], 1e-4) << "channel " << i;
  }
}

TEST(ShirleyBackground, TheRegionsNumbersOverTheStep) {
  const RegionAnalysis result = AnalyseRegion({kStep, 0}, {0, 7}, BackgroundKind::Shirley);
  EXPECT_EQ(result.background_kind, BackgroundKind::Shirley);
  EXPECT_EQ(result.gross, 92.0);
  ASSERT_TRUE(result.background && result.net && result.net_error && result.centroid && result.centroid_error &&
              result.fwhm);
  EXPECT_NEAR(*result.background, 52.0, 1e-4);
  EXPECT_NEAR(*result.net, 40.0, 1e-4);
  EXPECT_DOUBLE_EQ(*result.net_error, std::sqrt(92.0));
  EXPECT_NEAR(*result.centroid, 3.5, 1e-4);
  EXPECT_NEAR(*result.centroid_error, std::sqrt(263.0) / 40.0, 1e-4);
  EXPECT_NEAR(*result.fwhm, 2.0, 1e-4);
}

TEST(ShirleyBackground, NoStepIsTheFlatLevel) {
  const std::vector<std::int32_t> counts = {5, 4, 6, 9, 20, 9, 6, 5, 4};
  const auto shirley = ShirleyBackground(counts);
  ASSERT_TRUE(shirley);
  EXPECT_TRUE(shirley->converged);
  for (const double b : shirley->background) EXPECT_EQ(b, 5.0);
}

TEST(ShirleyBackground, NoPeakAboveTheStepHasNoBackground) {
  // L = 10, R = 2, but nothing rises above the lower level: A = 0 at the flat start.
  const std::vector<std::int32_t> counts = {10, 10, 10, 2, 2, 2, 2};
  EXPECT_FALSE(ShirleyBackground(counts));
  const RegionAnalysis result = AnalyseRegion({counts, 0}, {0, 6}, BackgroundKind::Shirley);
  EXPECT_EQ(result.gross, 38.0);
  EXPECT_FALSE(result.background || result.net || result.net_error || result.centroid || result.fwhm);
}

// Why a Shirley background failed, for the table to say. A flat region and
// the worked step converge; a step with nothing above it has no net peak; a
// peak barely above the upper level (net 13 at the flat start over a step of
// 8) swings on without settling, and keeps its last iteration's numbers. The
// linear background never fails.
TEST(ShirleyBackground, TheRegionSaysWhyItFailed) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> counts;
    BackgroundKind kind;
    ShirleyFailure failure;
  };
  const std::vector<Case> cases = {
      {"flat", {7, 7, 7, 7, 7, 7, 7, 7, 7}, BackgroundKind::Shirley, ShirleyFailure::None},
      {"peak over a step", kStep, BackgroundKind::Shirley, ShirleyFailure::None},
      {"peak on a flat level", {5, 4, 6, 9, 20, 9, 6, 5, 4}, BackgroundKind::Shirley, ShirleyFailure::None},
      {"step without a peak", {10, 10, 10, 2, 2, 2, 2}, BackgroundKind::Shirley, ShirleyFailure::NoPeak},
      {"step without a peak, linear", {10, 10, 10, 2, 2, 2, 2}, BackgroundKind::Linear, ShirleyFailure::None},
      {"no convergence", {10, 10, 10, 11, 9, 2, 2, 2}, BackgroundKind::Shirley, ShirleyFailure::NoConvergence},
  };
  for (const Case& c : cases) {
    const auto to = static_cast<std::int64_t>(c.counts.size()) - 1;
    const RegionAnalysis result = AnalyseRegion({c.counts, 0}, {0, to}, c.kind);
    EXPECT_EQ(result.shirley_failure, c.failure) << c.name;
    // Values exactly when the background has them: none without a net peak.
    EXPECT_EQ(result.background.has_value(), c.failure != ShirleyFailure::NoPeak) << c.name;
    EXPECT_EQ(result.net.has_value(), c.failure != ShirleyFailure::NoPeak) << c.name;
  }
  const std::vector<std::int32_t> swinging = {10, 10, 10, 11, 9, 2, 2, 2};
  const auto shirley = ShirleyBackground(swinging);
  ASSERT_TRUE(shirley);
  EXPECT_FALSE(shirley->converged);
  EXPECT_EQ(shirley->iterations, kShirleyIterations);
  // Its CSV fields are the last iteration's, as before the failure was told.
  const RegionAnalysis result = AnalyseRegion({swinging, 0}, {0, 7}, BackgroundKind::Shirley);
  const double total = std::accumulate(shirley->background.begin(), shirley->background.end(), 0.0);
  EXPECT_EQ(result.background, total);
  EXPECT_EQ(result.net, 56.0 - total);
}

TEST(RegionAnalysis, RegionCountsAreThoseOfItsChannels) {
  const auto span = RegionCounts(kSmallPeakCounts, kSmallPeakRegion);
  ASSERT_TRUE(span);
  EXPECT_EQ(span->size(), 9U);
  EXPECT_EQ(span->front(), 4);
  EXPECT_EQ(span->back(), 4);
  EXPECT_TRUE(RegionCounts(kSmallPeakCounts, {8, 19}));  // the whole curve
  EXPECT_FALSE(RegionCounts(kSmallPeakCounts, {7, 12}));
  EXPECT_FALSE(RegionCounts(kSmallPeakCounts, {15, 20}));
  EXPECT_FALSE(RegionCounts(kSmallPeakCounts, {12, 11}));
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();
  EXPECT_FALSE(RegionCounts(kSmallPeakCounts, {-kFar, kFar}));
  EXPECT_FALSE(RegionCounts({kSmallPeak, -kFar}, {-kFar + 2, kFar}));
  EXPECT_FALSE(RegionCounts({kSmallPeak, -kFar}, {0, 4}));
  const auto far_end = RegionCounts({kSmallPeak, kFar - 11}, {kFar - 1, kFar});
  ASSERT_TRUE(far_end);
  EXPECT_EQ(far_end->size(), 2U);
  EXPECT_EQ(far_end->front(), 4);
}

// Every field of a result, for the rule that none is NaN or infinite.
std::vector<std::optional<double>> FieldsOf(const RegionAnalysis& r) {
  const PeakFit& f = r.fit;
  return {r.gross,      r.background,     r.net,   r.net_error,   r.centroid, r.centroid_error, r.fwhm,
          f.centroid,   f.centroid_error, f.sigma, f.sigma_error, f.fwhm,     f.fwhm_error,     f.area,
          f.area_error, f.chi2_ndf};
}

TEST(RegionAnalysis, BadInputGivesTheValuesThatExist) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* name;
    std::vector<std::int32_t> counts;
    Region region;
    std::optional<double> gross, net, net_error;  // net and its error with the linear background
    bool centroid, centroid_error;
    std::optional<FitStatus> fit;  // unset where the fit may go either way
  };
  const double w = 1000.0 / 6.0 - 1.0;  // n/6 − 1 for n = 1000
  const std::vector<Case> cases = {
      {"left of the counts", {1, 2, 3, 4, 5, 6, 7, 8}, {-1, 7}, {}, {}, {}, false, false, FitStatus::None},
      {"right of the counts", {1, 2, 3, 4, 5, 6, 7, 8}, {2, 8}, {}, {}, {}, false, false, FitStatus::None},
      {"reversed", {1, 2, 3, 4, 5, 6, 7, 8}, {7, 0}, {}, {}, {}, false, false, FitStatus::None},
      {"six channels", {1, 2, 3, 40, 5, 6, 7, 8}, {1, 6}, 63.0, {}, {}, false, false, FitStatus::None},
      {"one channel", {1, 2, 3, 40, 5, 6, 7, 8}, {3, 3}, 40.0, {}, {}, false, false, FitStatus::None},
      // All zero: the net and its error are 0, but there is no centroid of nothing, and no peak to fit.
      {"zero counts", std::vector<std::int32_t>(9, 0), {0, 8}, 0.0, 0.0, 0.0, false, false, FitStatus::None},
      // −5 everywhere: net 0; S_M + (n/6 − 1)²(S_L + S_R) = −15 − 0.25·30 < 0.
      {"negative counts", std::vector<std::int32_t>(9, -5), {0, 8}, -45.0, 0.0, {}, false, false, FitStatus::None},
      // A dip: the ends are 0, so net = G = −20 and its error √S_M = √−20 does not exist; no centroid of a
      // negative net, no net count above 0 to fit.
      {"a dip", {0, 0, 0, -5, -10, -5, 0, 0, 0}, {0, 8}, -20.0, -20.0, {}, false, false, FitStatus::None},
      // Net 100, net error √100; C = (3·−100 + 4·300 + 5·−100)/100 = 4, but Σ (i − C)²·c = −100 − 100 < 0.
      {"negative shoulders", {0, 0, 0, -100, 300, -100, 0, 0, 0}, {0, 8}, 100.0, 100.0, 10.0, true, false, {}},
      // Flat: net 0, net error √(994·c + w²·6·c).
      {"largest counts",
       std::vector<std::int32_t>(1000, kMax),
       {0, 999},
       1000.0 * kMax,
       0.0,
       std::sqrt(994.0 * kMax + w * w * (6.0 * kMax)),
       false,
       false,
       FitStatus::None},
      {"smallest counts",
       std::vector<std::int32_t>(20, kMin),
       {0, 19},
       20.0 * kMin,
       0.0,
       {},
       false,
       false,
       FitStatus::None},
  };
  for (const Case& c : cases) {
    for (const BackgroundKind kind : {BackgroundKind::Linear, BackgroundKind::Shirley}) {
      SCOPED_TRACE(std::string(c.name) + (kind == BackgroundKind::Linear ? ", linear" : ", shirley"));
      const RegionAnalysis result = AnalyseRegion({c.counts, 0}, c.region, kind);
      EXPECT_EQ(result.region.from, c.region.from);
      EXPECT_EQ(result.region.to, c.region.to);
      EXPECT_EQ(result.gross, c.gross);
      if (kind == BackgroundKind::Linear) {
        EXPECT_EQ(result.net, c.net);
        EXPECT_EQ(result.net_error.has_value(), c.net_error.has_value());
        if (result.net_error && c.net_error) {
          EXPECT_DOUBLE_EQ(*result.net_error, *c.net_error);
        }
      }
      EXPECT_EQ(result.centroid.has_value(), c.centroid);
      EXPECT_EQ(result.centroid_error.has_value(), c.centroid_error);
      if (c.fit) {
        EXPECT_EQ(result.fit.status, *c.fit);
      }
      for (const auto& field : FieldsOf(result)) {
        if (field) {
          EXPECT_TRUE(std::isfinite(*field));
        }
      }
    }
  }
}

TEST(RegionAnalysis, ExtremeCountsNeverGiveNaNOrInfinity) {
  // Peaks, dips and sawteeth of the largest counts either way, through every field.
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const std::vector<std::vector<std::int32_t>> tables = {
      {0, 0, 0, kMax, kMax, kMax, 0, 0, 0},
      {kMin, kMin, kMin, kMax, kMax, kMax, kMin, kMin, kMin},
      {kMax, kMin, kMax, kMin, kMax, kMin, kMax, kMin, kMax},
      {kMax, kMax, kMax, 0, 1, 0, 0, 0, 0},
      {0, 0, 0, 1, 0, 0, kMax, kMax, kMax},
      {1, 0, 0, 0, kMax, 0, 0, 0, 1},
  };
  for (const auto& counts : tables) {
    for (const BackgroundKind kind : {BackgroundKind::Linear, BackgroundKind::Shirley}) {
      const RegionAnalysis result = AnalyseRegion({counts, 0}, {0, 8}, kind);
      EXPECT_TRUE(result.gross);
      for (const auto& field : FieldsOf(result)) {
        if (field) {
          EXPECT_TRUE(std::isfinite(*field));
        }
      }
    }
  }
}

}  // namespace
}  // namespace qkt::analysis
