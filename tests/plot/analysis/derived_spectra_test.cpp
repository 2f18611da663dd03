// Derived spectra on small grids worked out by hand (the working is in the
// comments): interpolation, sums, means and differences across grids,
// normalisations, the fitted factor, background subtraction, derivatives on
// descending and uneven grids; which results stay counts; and the refusals.
#include "plot/analysis/derived_spectra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "plot/analysis/savitzky_golay.h"

namespace qkt::analysis {
namespace {

Spectrum Of(std::vector<double> x, std::vector<double> y, bool counts = false) {
  Spectrum spectrum;
  spectrum.x = std::move(x);
  spectrum.y = std::move(y);
  spectrum.counts = counts;
  return spectrum;
}

std::vector<double> Reversed(std::vector<double> values) { return {values.rbegin(), values.rend()}; }

void ExpectValues(const Derivation& derivation, const std::vector<double>& x, const std::vector<double>& y) {
  ASSERT_TRUE(derivation.spectrum) << derivation.error;
  EXPECT_TRUE(derivation.error.empty());
  ASSERT_EQ(derivation.spectrum->x, x);
  ASSERT_EQ(derivation.spectrum->y.size(), y.size());
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_NEAR(derivation.spectrum->y[i], y[i], 1e-12) << "point " << i;
  EXPECT_TRUE(SpectrumProblem(*derivation.spectrum).empty());
}

void ExpectRefused(const Derivation& derivation, const std::string& part) {
  EXPECT_FALSE(derivation.spectrum);
  EXPECT_NE(derivation.error.find(part), std::string::npos) << derivation.error;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(DerivedSpectra, SpectrumProblems) {
  struct Case {
    const char* name;
    Spectrum spectrum;
    const char* problem;  // a part of the message; empty for none
  };
  Spectrum timed = Of({1, 2}, {3, 4});
  timed.acquisition = Acquisition{0.0, 1};
  Spectrum no_scans = Of({1, 2}, {3, 4});
  no_scans.acquisition = Acquisition{0.1, 0};
  const std::vector<Case> cases = {
      {"ascending", Of({1, 2, 3}, {0, -1, 5}), ""},
      {"descending", Of({3, 2, 1}, {0, 1, 5}), ""},
      {"sizes", Of({1, 2, 3}, {1, 2}), "数值却有 2 个"},
      {"one point", Of({1}, {1}), "不足两点"},
      {"empty", Of({}, {}), "不足两点"},
      {"NaN energy", Of({1, kNaN, 3}, {1, 2, 3}), "能量中有不是有限数"},
      {"infinite value", Of({1, 2, 3}, {1, kInfinity, 3}), "数值中有不是有限数"},
      {"repeated energy", Of({1, 2, 2, 3}, {1, 2, 3, 4}), "第 3 点（2）"},
      {"turning back", Of({5, 4, 4.5}, {1, 2, 3}), "第 3 点（4.5）"},
      {"no dwell time", timed, "采集时间"},
      {"no scans", no_scans, "扫描次数"},
  };
  for (const Case& c : cases) {
    const std::string problem = SpectrumProblem(c.spectrum);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problem.empty()) << c.name << ": " << problem;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
  }
}

TEST(DerivedSpectra, InterpolationIsLinearAndExactAtPoints) {
  // x 0 1 2 4, y 0 10 20 0. At 0.5: 5. At 2: 20 (a point). At 3: between
  // (2, 20) and (4, 0): 20 + (0 − 20)·(3 − 2)/(4 − 2) = 10. At 4: 0.
  const std::vector<double> x = {0, 1, 2, 4};
  const std::vector<double> y = {0, 10, 20, 0};
  const std::vector<double> at = {0.5, 2, 3, 4};
  EXPECT_EQ(InterpolateAt(x, y, at), (std::vector<double>{5, 20, 10, 0}));
  // The same curve given in descending order, and the energies asked for in descending order.
  EXPECT_EQ(InterpolateAt(Reversed(x), Reversed(y), at), (std::vector<double>{5, 20, 10, 0}));
  EXPECT_EQ(InterpolateAt(x, y, Reversed(at)), (std::vector<double>{0, 10, 20, 5}));
  EXPECT_TRUE(InterpolateAt(std::vector<double>{1}, std::vector<double>{2}, at).empty());
  EXPECT_EQ(ValueAt(x, y, 3.0), 10.0);
  EXPECT_FALSE(ValueAt(x, y, 4.5));
  EXPECT_FALSE(ValueAt(x, y, kNaN));
}

TEST(DerivedSpectra, PointsWithinARange) {
  const std::vector<double> ascending = {1, 2, 3, 4, 5};
  EXPECT_EQ(PointsWithin(ascending, 2.5, 4), (PointRange{2, 2}));  // 3, 4
  EXPECT_EQ(PointsWithin(ascending, 4, 2.5), (PointRange{2, 2}));
  EXPECT_EQ(PointsWithin(ascending, 1, 5), (PointRange{0, 5}));
  EXPECT_EQ(PointsWithin(ascending, 6, 9).count, 0U);
  const std::vector<double> descending = {5, 4, 3, 2, 1};
  EXPECT_EQ(PointsWithin(descending, 2.5, 4), (PointRange{1, 2}));  // 4, 3
  EXPECT_EQ(PointsWithin(descending, kNaN, 4).count, 0U);
}

TEST(DerivedSpectra, SumsAndDifferencesAcrossGrids) {
  // a on 0..4, b on 0.5..3.5: the sum is on a's points within b's range,
  // 1, 2 and 3, where b is 15, 25 and 35 (halfway between its points).
  //   sum:        2 + 15 = 17, 3 + 25 = 28, 4 + 35 = 39
  //   mean:       17/2, 28/2, 39/2
  //   difference: 2 − 15 = −13, 3 − 25 = −22, 4 − 35 = −31
  const Spectrum a = Of({0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, true);
  const Spectrum b = Of({0.5, 1.5, 2.5, 3.5}, {10, 20, 30, 40}, true);
  const Derivation sum = Sum({a, b});
  ExpectValues(sum, {1, 2, 3}, {17, 28, 39});
  EXPECT_FALSE(sum.spectrum->counts);  // b was interpolated between its points
  ExpectValues(Mean({a, b}), {1, 2, 3}, {8.5, 14, 19.5});
  ExpectValues(Difference(a, b), {1, 2, 3}, {-13, -22, -31});
  // b in descending order gives the same; b first keeps b's grid:
  // at 0.5, 1.5, 2.5, 3.5 a is 1.5, 2.5, 3.5, 4.5.
  ExpectValues(Sum({a, Of(Reversed(b.x), Reversed(b.y))}), {1, 2, 3}, {17, 28, 39});
  ExpectValues(Difference(b, a), {0.5, 1.5, 2.5, 3.5}, {8.5, 17.5, 26.5, 35.5});
}

TEST(DerivedSpectra, SumsOfCountsAtTheirOwnPointsStayCounts) {
  const Spectrum a = Of({0, 1, 2, 3}, {1, 2, 3, 4}, true);
  const Spectrum b = Of({0, 1, 2, 3}, {5, 6, 7, 8}, true);
  const Derivation same_grid = Sum({a, b});
  ExpectValues(same_grid, {0, 1, 2, 3}, {6, 8, 10, 12});
  EXPECT_TRUE(same_grid.spectrum->counts);
  // b on a stretch of the same channels: every value is taken at one of its points.
  const Derivation stretch = Sum({a, Of({1, 2}, {10, 20}, true)});
  ExpectValues(stretch, {1, 2}, {12, 23});
  EXPECT_TRUE(stretch.spectrum->counts);
  EXPECT_FALSE(Sum({a, Of({0, 1, 2, 3}, {5, 6, 7, 8}, false)}).spectrum->counts);
  EXPECT_FALSE(Mean({a, b}).spectrum->counts);
  EXPECT_FALSE(Difference(a, b).spectrum->counts);
}

TEST(DerivedSpectra, GridsThatDoNotOverlapAreRefused) {
  const Spectrum a = Of({0, 1, 2}, {1, 2, 3});
  ExpectRefused(Sum({a, Of({10, 11}, {1, 2})}), "重叠不足两点");
  ExpectRefused(Difference(a, Of({2, 3}, {1, 2})), "重叠不足两点");  // touching at one point
  ExpectRefused(Sum({}), "没有");
}

TEST(DerivedSpectra, AcquisitionsOfSumsAndMeans) {
  Spectrum a = Of({0, 1}, {1, 2}, true);
  Spectrum b = Of({0, 1}, {3, 4}, true);
  a.acquisition = Acquisition{0.1, 2};
  b.acquisition = Acquisition{0.1, 3};
  EXPECT_EQ(Sum({a, b}).spectrum->acquisition, (Acquisition{0.1, 5}));
  EXPECT_FALSE(Mean({a, b}).spectrum->acquisition);
  // Exposures 0.1·1 + 0.2·1 = 0.3 over 2 scans: 0.15 s a point and scan.
  a.acquisition = Acquisition{0.1, 1};
  b.acquisition = Acquisition{0.2, 1};
  const auto summed = Sum({a, b}).spectrum->acquisition;
  ASSERT_TRUE(summed);
  EXPECT_DOUBLE_EQ(summed->dwell_seconds, 0.15);
  EXPECT_EQ(summed->scans, 2);
  b.acquisition = a.acquisition;
  EXPECT_EQ(Mean({a, b}).spectrum->acquisition, a.acquisition);
  EXPECT_EQ(Difference(a, b).spectrum->acquisition, a.acquisition);
  b.acquisition.reset();
  EXPECT_FALSE(Sum({a, b}).spectrum->acquisition);
}

TEST(DerivedSpectra, Normalisations) {
  // Maximum 4: y/4. Area (trapezoids) (1 + 4)/2 + (4 + 2)/2 = 5.5, the same
  // on the descending grid. At 0.5: halfway between 1 and 4, 2.5.
  const Spectrum s = Of({0, 1, 2}, {1, 4, 2}, true);
  const Derivation maximum = NormaliseToMaximum(s);
  ExpectValues(maximum, {0, 1, 2}, {0.25, 1, 0.5});
  EXPECT_FALSE(maximum.spectrum->counts);
  ExpectValues(NormaliseToArea(s), {0, 1, 2}, {1 / 5.5, 4 / 5.5, 2 / 5.5});
  EXPECT_DOUBLE_EQ(TrapezoidArea(Reversed(s.x), Reversed(s.y)), 5.5);
  ExpectValues(NormaliseAt(s, 0.5), {0, 1, 2}, {0.4, 1.6, 0.8});
  ExpectRefused(NormaliseToMaximum(Of({0, 1}, {-1, 0})), "最大值（0）不是正数");
  ExpectRefused(NormaliseToArea(Of({0, 1}, {-1, 1})), "面积（0）");
  ExpectRefused(NormaliseAt(s, 3.0), "能量 3 在谱的范围（0 到 2）之外");
  ExpectRefused(NormaliseAt(Of({0, 1}, {-1, 1}), 0.5), "处的值（0）不是正数");
  // A finite division that leaves the reals.
  ExpectRefused(NormaliseToMaximum(Of({0, 1}, {-1e308, 1e-10})), "超出了实数的范围");
}

TEST(DerivedSpectra, CountsPerSecond) {
  // Exposure 0.5 s · 4 scans = 2 s a point.
  ExpectValues(PerSecond(Of({0, 1}, {10, 20}, true), 0.5, 4), {0, 1}, {5, 10});
  ExpectRefused(PerSecond(Of({0, 1}, {10, 20}), 0.0, 4), "须为正数");
  ExpectRefused(PerSecond(Of({0, 1}, {10, 20}), kNaN, 4), "须为正数");
  ExpectRefused(PerSecond(Of({0, 1}, {10, 20}), 1.0, 0), "须为正数");
  ExpectRefused(PerSecond(Of({0, 1}, {10, 20}), 1e308, 1000), "须为正数");
}

TEST(DerivedSpectra, Multiples) {
  Spectrum s = Of({0, 1}, {3, 5}, true);
  s.acquisition = Acquisition{1.0, 1};
  const Derivation same = Scale(s, 1.0);
  EXPECT_TRUE(same.spectrum->counts);
  EXPECT_TRUE(same.spectrum->acquisition);
  const Derivation doubled = Scale(s, 2.0);
  ExpectValues(doubled, {0, 1}, {6, 10});
  EXPECT_FALSE(doubled.spectrum->counts);  // 2N has the variance 4N
  EXPECT_FALSE(doubled.spectrum->acquisition);
  ExpectRefused(Scale(s, kInfinity), "有限");
  ExpectRefused(Scale(Of({0, 1}, {1e300, 1}), 1e10), "超出了实数的范围");
}

TEST(DerivedSpectra, TheFittedFactorOfAWorkedExample) {
  // Over 1..3 on the same grid: Σ t·r = 4·2 + 7·3 + 4·2 = 37, Σ r² = 4 + 9 + 4 = 17.
  const Spectrum reference = Of({0, 1, 2, 3, 4}, {1, 2, 3, 2, 1});
  const FittedFactor fit = FitFactor(reference, Of({0, 1, 2, 3, 4}, {9, 4, 7, 4, 9}), 1, 3);
  ASSERT_TRUE(fit.factor) << fit.error;
  EXPECT_DOUBLE_EQ(*fit.factor, 37.0 / 17.0);
  EXPECT_EQ(fit.points, 3U);
  // The target between the reference's points: r at 0.5, 1.5, 2.5 is 1.5,
  // 2.5, 2.5; t = 3, 5, 5: Σ t·r = 4.5 + 12.5 + 12.5 = 29.5, Σ r² = 14.75, k = 2.
  const FittedFactor between = FitFactor(reference, Of({0.5, 1.5, 2.5}, {3, 5, 5}), 4, 0);
  ASSERT_TRUE(between.factor) << between.error;
  EXPECT_DOUBLE_EQ(*between.factor, 2.0);
  // Target points beyond the reference's range are left out: 5.5 is.
  EXPECT_EQ(FitFactor(reference, Of({0.5, 1.5, 5.5}, {3, 5, 5}), 0, 10).points, 2U);
  EXPECT_NE(FitFactor(reference, Of({0, 1}, {1, 1}), 3, 4).error.find("不足两点"), std::string::npos);
  EXPECT_NE(FitFactor(Of({0, 1, 2}, {0, 0, 0}), Of({0, 1, 2}, {1, 1, 1}), 0, 2).error.find("为零"), std::string::npos);
}

TEST(DerivedSpectra, BackgroundOverARange) {
  // Points 1..4 of 0..5 lie in [0.5, 4.2]; the background 1, 2, 3, 4 comes off them.
  const Spectrum s = Of({0, 1, 2, 3, 4, 5}, {5, 7, 9, 8, 6, 5}, true);
  const std::vector<double> background = {1, 2, 3, 4};
  const Derivation net = SubtractBackground(s, 4.2, 0.5, background);
  ExpectValues(net, {1, 2, 3, 4}, {6, 7, 5, 2});
  EXPECT_FALSE(net.spectrum->counts);
  ExpectRefused(SubtractBackground(s, 0.5, 4.2, std::vector<double>{1, 2, 3}), "本底有 3 个值，范围内的谱却有 4 点");
  ExpectRefused(SubtractBackground(s, 0.5, 4.2, std::vector<double>{1, kNaN, 3, 4}), "不是有限数");
  ExpectRefused(SubtractBackground(s, 7, 9, {}), "范围 7 到 9 内谱不足两点");
}

TEST(DerivedSpectra, DerivativesPerXUnit) {
  // y = 3x² + 2x + 1 on x = 10, 9.75, ... (descending, step −0.25): dy/dx = 6x + 2, exact for order 2.
  Spectrum quadratic;
  for (int i = 0; i < 40; ++i) {
    const double x = 10.0 - 0.25 * i;
    quadratic.x.push_back(x);
    quadratic.y.push_back(3 * x * x + 2 * x + 1);
  }
  quadratic.counts = true;
  const Derivation slope = Differentiate(quadratic, {7, 2});
  ASSERT_TRUE(slope.spectrum) << slope.error;
  EXPECT_FALSE(slope.spectrum->counts);
  for (std::size_t i = 0; i < quadratic.x.size(); ++i) {
    EXPECT_NEAR(slope.spectrum->y[i], 6 * quadratic.x[i] + 2, 1e-10) << i;
  }
  // An uneven grid, x = i + 0.01·i²: y = x² is of degree 4 in i, x of degree
  // 2, so order 4 gives dy/di and dx/di exactly and their ratio is 2x.
  Spectrum uneven;
  for (int i = 0; i < 60; ++i) {
    const double x = i + 0.01 * i * i;
    uneven.x.push_back(x);
    uneven.y.push_back(x * x);
  }
  const Derivation uneven_slope = Differentiate(uneven, {9, 4});
  ASSERT_TRUE(uneven_slope.spectrum) << uneven_slope.error;
  for (std::size_t i = 0; i < uneven.x.size(); ++i)
    EXPECT_NEAR(uneven_slope.spectrum->y[i], 2 * uneven.x[i], 1e-9) << i;
  // A jump so large that the fitted slope of x turns negative: 8·(0.3 − 0.1) − (100 − 0) < 0 at point 3.
  Spectrum jump = Of({0, 0.1, 0.2, 0.3, 100, 101, 102, 103}, {0, 1, 2, 3, 4, 5, 6, 7});
  ExpectRefused(Differentiate(jump, {5, 3}), "局部步长");
  ExpectRefused(Differentiate(Of({0, 1, 2, 3}, {0, 1, 2, 3}), {5, 2}), "窗口（5 点）比谱（4 点）长");
}

// A long spectrum's filter runs in parts on threads of their own, each
// checking its own stretch of the grid: an uneven step is found wherever it
// lies (inside a part, among the points between two parts, at either end),
// and the slopes are those of one part to the last bit.
TEST(DerivedSpectra, DerivativesInPartsFindEveryUnevenStep) {
  const std::size_t n = 4000;  // four parts of 1000; window 9, so points 996..999 lie between the first two
  Spectrum uniform;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = 200.0 + 0.5 * static_cast<double>(i);
    uniform.x.push_back(x);
    uniform.y.push_back(std::sin(x / 7.0) * 100.0 + x);
  }
  for (const std::ptrdiff_t moved : {-1, 0, 500, 995, 996, 999, 1000, 2001, 3500, 3998}) {
    Spectrum spectrum = uniform;
    if (moved >= 0) spectrum.x[static_cast<std::size_t>(moved) + 1] += 0.2;  // one step 0.7, the next 0.3
    std::vector<Derivation> slopes;
    for (const std::size_t parts : {std::size_t{1}, std::size_t{4}}) {
      ForceFilterParts(parts);
      slopes.push_back(Differentiate(spectrum, {9, 3}));
    }
    ForceFilterParts(0);
    ASSERT_TRUE(slopes[0].spectrum && slopes[1].spectrum) << moved;
    for (std::size_t i = 0; i < n; ++i) {
      ASSERT_EQ(std::memcmp(&slopes[0].spectrum->y[i], &slopes[1].spectrum->y[i], sizeof(double)), 0)
          << "step " << moved << " moved, point " << i;
    }
  }
}

TEST(DerivedSpectra, SmoothingKeepsTheGridAndTheAcquisition) {
  Spectrum s = Of({5, 4, 3, 2, 1, 0}, {1, 1, 1, 1, 1, 1}, true);
  s.acquisition = Acquisition{0.2, 3};
  const Derivation smoothed = Smooth(s, {5, 2});
  ExpectValues(smoothed, s.x, s.y);
  EXPECT_FALSE(smoothed.spectrum->counts);
  EXPECT_EQ(smoothed.spectrum->acquisition, s.acquisition);
  ExpectRefused(Smooth(s, {4, 2}), "奇数点");
  ExpectRefused(Smooth(s, {7, 2}), "窗口（7 点）比谱（6 点）长");
}

}  // namespace
}  // namespace qkt::analysis
