// The Savitzky–Golay weights against the classic tables and the closed-form
// least-squares weights of every window, the least-squares conditions on
// every row (edges included), and the filters exact on polynomials of their
// order, on both convolution kernels. SciPy's filters are the other
// reference (savgol_cross_check.py).
#include "plot/analysis/savitzky_golay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/random.h"

namespace qkt::analysis {
namespace {

std::vector<ConvolutionKernel> Kernels() {
  std::vector<ConvolutionKernel> kernels = {ConvolutionKernel::Plain};
  if (Runnable(ConvolutionKernel::Avx2)) kernels.push_back(ConvolutionKernel::Avx2);
  return kernels;
}

std::string Name(SavitzkyGolayWindow window, SavitzkyGolayOutput output) {
  return std::to_string(window.points) + "/" + std::to_string(window.order) +
         (output == SavitzkyGolayOutput::Value ? " value" : " slope");
}

TEST(SavitzkyGolay, CentreWeightsAreTheClassicTables) {
  // Savitzky & Golay (1964) as corrected by Steinier et al. (1972): quadratic
  // and cubic smoothing share their weights, so do quartic and quintic, and
  // the cubic and quartic first derivatives.
  struct Case {
    SavitzkyGolayWindow window;
    SavitzkyGolayOutput output;
    std::vector<double> numerators;
    double denominator;
  };
  const auto value = SavitzkyGolayOutput::Value;
  const auto slope = SavitzkyGolayOutput::Slope;
  const std::vector<Case> cases = {
      {{5, 2}, value, {-3, 12, 17, 12, -3}, 35},
      {{5, 3}, value, {-3, 12, 17, 12, -3}, 35},
      {{7, 2}, value, {-2, 3, 6, 7, 6, 3, -2}, 21},
      {{9, 3}, value, {-21, 14, 39, 54, 59, 54, 39, 14, -21}, 231},
      {{11, 2}, value, {-36, 9, 44, 69, 84, 89, 84, 69, 44, 9, -36}, 429},
      {{7, 4}, value, {5, -30, 75, 131, 75, -30, 5}, 231},
      {{9, 4}, value, {15, -55, 30, 135, 179, 135, 30, -55, 15}, 429},
      {{11, 4}, value, {18, -45, -10, 60, 120, 143, 120, 60, -10, -45, 18}, 429},
      {{5, 2}, slope, {-2, -1, 0, 1, 2}, 10},
      {{7, 2}, slope, {-3, -2, -1, 0, 1, 2, 3}, 28},
      {{9, 2}, slope, {-4, -3, -2, -1, 0, 1, 2, 3, 4}, 60},
      {{5, 3}, slope, {1, -8, 0, 8, -1}, 12},
      {{5, 4}, slope, {1, -8, 0, 8, -1}, 12},
      {{7, 3}, slope, {22, -67, -58, 0, 58, 67, -22}, 252},
      {{9, 4}, slope, {86, -142, -193, -126, 0, 126, 193, 142, -86}, 1188},
  };
  for (const Case& c : cases) {
    const std::vector<double> weights = SavitzkyGolayWeights(c.window, c.output, c.window.points / 2);
    ASSERT_EQ(weights.size(), c.numerators.size()) << Name(c.window, c.output);
    for (std::size_t j = 0; j < weights.size(); ++j) {
      EXPECT_NEAR(weights[j], c.numerators[j] / c.denominator, 1e-16) << Name(c.window, c.output) << " point " << j;
    }
  }
}

TEST(SavitzkyGolay, CentreWeightsAreTheClosedFormsOfEveryWindow) {
  // The least-squares weights of window 2m + 1 at its centre, offset i from it:
  //   orders 2, 3:  3(3m² + 3m − 1 − 5i²) / ((2m + 3)(2m + 1)(2m − 1))
  //   order 4:      15/4 · (15m⁴ + 30m³ − 35m² − 50m + 12 − 35(2m² + 2m − 3)i² + 63i⁴)
  //                 / ((2m + 5)(2m + 3)(2m + 1)(2m − 1)(2m − 3))
  //   slope, order 2:     3i / (m(m + 1)(2m + 1))
  //   slope, orders 3, 4: 5(5(3m⁴ + 6m³ − 3m + 1)i − 7(3m² + 3m − 1)i³)
  //                       / ((2m + 3)(2m + 1)(2m − 1)(m + 2)(m + 1)m(m − 1))
  for (int points = kSmallestWindow; points <= kLargestWindow; points += 2) {
    const double m = points / 2;
    for (int order = kLowestOrder; order <= kHighestOrder; ++order) {
      const SavitzkyGolayWindow window{points, order};
      const std::vector<double> value = SavitzkyGolayWeights(window, SavitzkyGolayOutput::Value, points / 2);
      const std::vector<double> slope = SavitzkyGolayWeights(window, SavitzkyGolayOutput::Slope, points / 2);
      for (int j = 0; j < points; ++j) {
        const double i = j - points / 2;
        const double expected_value =
            order < 4 ? 3 * (3 * m * m + 3 * m - 1 - 5 * i * i) / ((2 * m + 3) * (2 * m + 1) * (2 * m - 1))
                      : 15.0 / 4.0 *
                            (15 * std::pow(m, 4) + 30 * std::pow(m, 3) - 35 * m * m - 50 * m + 12 -
                             35 * (2 * m * m + 2 * m - 3) * i * i + 63 * std::pow(i, 4)) /
                            ((2 * m + 5) * (2 * m + 3) * (2 * m + 1) * (2 * m - 1) * (2 * m - 3));
        const double expected_slope =
            order == 2 ? 3 * i / (m * (m + 1) * (2 * m + 1))
                       : 5 *
                             (5 * (3 * std::pow(m, 4) + 6 * std::pow(m, 3) - 3 * m + 1) * i -
                              7 * (3 * m * m + 3 * m - 1) * std::pow(i, 3)) /
                             ((2 * m + 3) * (2 * m + 1) * (2 * m - 1) * (m + 2) * (m + 1) * m * (m - 1));
        const auto at = static_cast<std::size_t>(j);
        EXPECT_NEAR(value[at], expected_value, 1e-15) << Name(window, SavitzkyGolayOutput::Value) << " offset " << i;
        EXPECT_NEAR(slope[at], expected_slope, 1e-15) << Name(window, SavitzkyGolayOutput::Slope) << " offset " << i;
      }
      // Exactly symmetric and antisymmetric, as the folded convolution takes them.
      for (std::size_t j = 0; j < value.size(); ++j) {
        EXPECT_EQ(value[j], value[value.size() - 1 - j]);
        EXPECT_EQ(slope[j], -slope[slope.size() - 1 - j]);
      }
    }
  }
}

TEST(SavitzkyGolay, EveryRowIsTheLeastSquaresSolution) {
  // The weights w_j at point `at` are the least-squares solution when (a) they
  // reproduce every polynomial up to the order, Σ w_j (j − at)^k = [k = 0] for
  // the value and k·[k = 1] for the slope, and (b) they are themselves a
  // polynomial of degree ≤ order in j (w = A·g), so that their
  // (order + 1)-th differences vanish: (a) and (b) together fix them.
  for (int points = kSmallestWindow; points <= kLargestWindow; points += 2) {
    for (int order = kLowestOrder; order <= kHighestOrder; ++order) {
      const SavitzkyGolayWindow window{points, order};
      for (const auto output : {SavitzkyGolayOutput::Value, SavitzkyGolayOutput::Slope}) {
        for (int at = 0; at < points; ++at) {
          std::vector<double> w = SavitzkyGolayWeights(window, output, at);
          double largest = 0.0;
          for (const double weight : w) largest = std::max(largest, std::fabs(weight));
          for (int k = 0; k <= order; ++k) {
            double moment = 0.0;
            double scale = 0.0;
            for (int j = 0; j < points; ++j) {
              const double term = w[static_cast<std::size_t>(j)] * std::pow(j - at, k);
              moment += term;
              scale += std::fabs(term);
            }
            const double wanted = output == SavitzkyGolayOutput::Value ? (k == 0 ? 1.0 : 0.0) : (k == 1 ? 1.0 : 0.0);
            EXPECT_NEAR(moment, wanted, 1e-14 * std::max(1.0, scale))
                << Name(window, output) << " point " << at << " moment " << k;
          }
          for (int difference = 0; difference <= order; ++difference) {
            for (std::size_t j = 0; j + 1 < w.size() - static_cast<std::size_t>(difference); ++j) {
              w[j] = w[j + 1] - w[j];
            }
          }
          for (std::size_t j = 0; j < w.size() - static_cast<std::size_t>(order) - 1; ++j) {
            EXPECT_NEAR(w[j], 0.0, 1e-13 * largest * std::pow(2.0, order + 1))
                << Name(window, output) << " point " << at << " difference " << j;
          }
        }
      }
    }
  }
}

TEST(SavitzkyGolay, PolynomialsOfTheOrderComeBackExactlyEdgesIncluded) {
  // p(i) = Σ a_k i^k with random integer coefficients, k ≤ order: smoothing
  // gives p back and the slope p′ at every point, the edges (fitted to the
  // first and last window) as well as the interior, on lengths that leave
  // runs, tails and blocks of every kind.
  qkt::test::Random random(7);
  for (const ConvolutionKernel kernel : Kernels()) {
    for (const int points : {5, 7, 11, 25, 51}) {
      for (int order = kLowestOrder; order <= kHighestOrder; ++order) {
        const SavitzkyGolayWindow window{points, order};
        for (const std::size_t n :
             {std::size_t(points), std::size_t(points) + 7, std::size_t{600}, std::size_t{1200}}) {
          std::vector<double> a(static_cast<std::size_t>(order) + 1);
          for (double& coefficient : a) coefficient = static_cast<double>(random.Between(-5, 5));
          const double middle = static_cast<double>(n) / 2.0;  // keeps the values of i^4 moderate
          std::vector<double> values(n);
          std::vector<double> slopes(n);
          for (std::size_t i = 0; i < n; ++i) {
            const double t = (static_cast<double>(i) - middle) / 10.0;
            double value = 0.0;
            double slope = 0.0;
            for (std::size_t k = a.size(); k-- > 0;) {
              value = value * t + a[k];
              if (k > 0) slope = slope * t + static_cast<double>(k) * a[k];
            }
            values[i] = value;
            slopes[i] = slope / 10.0;  // per index step
          }
          double scale = 1.0;
          for (const double v : values) scale = std::max(scale, std::fabs(v));
          std::vector<double> smoothed = values;
          std::vector<double> differentiated = values;
          ASSERT_TRUE(SavitzkyGolayFilter(window, SavitzkyGolayOutput::Value).Apply(smoothed, kernel));
          ASSERT_TRUE(SavitzkyGolayFilter(window, SavitzkyGolayOutput::Slope).Apply(differentiated, kernel));
          for (std::size_t i = 0; i < n; ++i) {
            ASSERT_NEAR(smoothed[i], values[i], 1e-12 * scale) << Name(window, {}) << " n " << n << " point " << i;
            ASSERT_NEAR(differentiated[i], slopes[i], 1e-12 * scale)
                << Name(window, {}) << " n " << n << " point " << i;
          }
        }
      }
    }
  }
}

TEST(SavitzkyGolay, KernelsAgreeToRounding) {
  if (!Runnable(ConvolutionKernel::Avx2)) GTEST_SKIP() << "no AVX2 here";
  qkt::test::Random random(11);
  std::vector<double> values(5000);
  for (double& value : values) value = 1000.0 * random.Unit();
  for (const auto output : {SavitzkyGolayOutput::Value, SavitzkyGolayOutput::Slope}) {
    const SavitzkyGolayFilter filter({25, 3}, output);
    std::vector<double> plain = values;
    std::vector<double> wide = values;
    ASSERT_TRUE(filter.Apply(plain, ConvolutionKernel::Plain));
    ASSERT_TRUE(filter.Apply(wide, ConvolutionKernel::Avx2));
    for (std::size_t i = 0; i < values.size(); ++i) ASSERT_NEAR(plain[i], wide[i], 1e-12) << i;
  }
}

// Filters split their interior into the parts asked for while it lives.
class ForcedParts {
 public:
  explicit ForcedParts(std::size_t parts) { ForceFilterParts(parts); }
  ~ForcedParts() { ForceFilterParts(0); }
  ForcedParts(const ForcedParts&) = delete;
  ForcedParts& operator=(const ForcedParts&) = delete;
};

// `values` filtered in `parts` parts, with the count of times the alongside
// work saw each index (called from the parts' threads at once).
struct Filtered {
  std::vector<double> values;
  std::vector<int> passed;
  bool finite = false;
};

Filtered FilterInParts(const SavitzkyGolayFilter& filter, const std::vector<double>& values, ConvolutionKernel kernel,
                       std::size_t parts) {
  const ForcedParts forced(parts);
  Filtered filtered{values, std::vector<int>(values.size(), 0)};
  std::mutex mutex;
  filtered.finite = filter.Apply(filtered.values, kernel, [&](std::size_t first, std::size_t count) {
    const std::lock_guard lock(mutex);
    for (std::size_t i = first; i < first + count; ++i) ++filtered.passed[i];
  });
  return filtered;
}

// The first point where two filterings differ in some bit, or a failed
// alongside count, as a message; empty when every point is the same.
std::string Difference(const Filtered& reference, const Filtered& filtered) {
  if (!filtered.finite) return "not finite";
  for (std::size_t i = 0; i < filtered.values.size(); ++i) {
    if (filtered.passed[i] != 1) return "index " + std::to_string(i) + " passed " + std::to_string(filtered.passed[i]);
    if (std::memcmp(&filtered.values[i], &reference.values[i], sizeof(double)) != 0) {
      return "point " + std::to_string(i) + ": " + std::to_string(filtered.values[i]) + " against " +
             std::to_string(reference.values[i]);
    }
  }
  return {};
}

TEST(SavitzkyGolay, PartsFollowTheLengthAndTheProcessors) {
  struct Case {
    std::size_t n;
    unsigned processors;
    std::size_t parts;
  };
  constexpr std::size_t kPart = std::size_t{1} << 17;
  for (const Case& c : std::vector<Case>{{0, 16, 1},
                                         {2 * kPart - 1, 16, 1},
                                         {2 * kPart, 16, 2},
                                         {3 * kPart - 1, 16, 2},
                                         {3 * kPart, 16, 3},
                                         {4 * kPart - 1, 16, 3},
                                         {4 * kPart, 16, 4},
                                         {std::size_t{1} << 30, 16, 4},
                                         {std::size_t{1} << 30, 3, 3},
                                         {std::size_t{1} << 30, 1, 1},
                                         {std::size_t{1} << 30, 0, 1}}) {
    EXPECT_EQ(FilterParts(c.n, c.processors), c.parts) << c.n << " values, " << c.processors << " processors";
  }
}

// A long spectrum is filtered in parts, each in place over its own stretch of
// the interior on a thread of its own, and the points between the parts
// afterwards: for 2, 3 and 4 parts every point is the same to the last bit as
// in one part, for each kernel (their rounding differs from each other's, see
// KernelsAgreeToRounding), on lengths about those where the automatic choice
// takes one part more, and the alongside work sees every index exactly once.
// The one part is itself the window's weights over the originals around each
// point (against their plain sum, on one length).
TEST(SavitzkyGolay, ALongSpectrumInPartsIsTheSameToTheLastBit) {
  constexpr std::size_t kPart = std::size_t{1} << 17;
  qkt::test::Random random(29);
  std::vector<double> values(4 * kPart + 1);
  for (double& value : values) value = 1000.0 * random.Unit();
  struct Case {
    std::size_t n;
    std::vector<SavitzkyGolayWindow> windows;
  };
  const std::vector<Case> cases = {
      {2 * kPart - 1, {{5, 2}, {7, 3}, {11, 2}, {25, 4}, {51, 4}}},
      {2 * kPart + 1, {{5, 2}, {51, 4}}},
      {3 * kPart + 1, {{9, 2}, {51, 3}}},
      {4 * kPart + 1, {{5, 2}, {51, 4}}},
  };
  for (const Case& c : cases) {
    const std::vector<double> originals(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(c.n));
    for (const SavitzkyGolayWindow window : c.windows) {
      for (const auto output : {SavitzkyGolayOutput::Value, SavitzkyGolayOutput::Slope}) {
        const SavitzkyGolayFilter filter(window, output);
        for (const ConvolutionKernel kernel : Kernels()) {
          const std::string name = Name(window, output) + ", n " + std::to_string(c.n) +
                                   (kernel == ConvolutionKernel::Plain ? ", plain" : ", avx2");
          const Filtered reference = FilterInParts(filter, originals, kernel, 1);
          ASSERT_EQ(Difference(reference, reference), "") << name;
          for (std::size_t parts = 2; parts <= 4; ++parts) {
            ASSERT_EQ(Difference(reference, FilterInParts(filter, originals, kernel, parts)), "")
                << name << ", " << parts << " parts";
          }
          ASSERT_EQ(Difference(reference, FilterInParts(filter, originals, kernel, 0)), "") << name << ", automatic";
          if (c.n != 2 * kPart + 1) continue;
          const auto points = static_cast<std::size_t>(window.points);
          const std::size_t half = points / 2;
          const std::vector<double> centre = SavitzkyGolayWeights(window, output, static_cast<int>(half));
          for (std::size_t i = 0; i < c.n; ++i) {
            // The edges take the first and the last whole window.
            const std::size_t start = i < half ? 0 : i + half >= c.n ? c.n - points : i - half;
            const std::vector<double> weights = i < half || i + half >= c.n
                                                    ? SavitzkyGolayWeights(window, output, static_cast<int>(i - start))
                                                    : centre;
            double expected = 0.0;
            for (std::size_t j = 0; j < points; ++j) expected += weights[j] * originals[start + j];
            ASSERT_NEAR(reference.values[i], expected, 1e-9) << name << ", point " << i;
          }
        }
      }
    }
  }
}

// Parts forced on short spectra, down to a window's points each, where the
// stretches of the parts and the points between them come closest: the same
// to the last bit as one part, every index passed once; more parts than the
// values hold windows are not taken.
TEST(SavitzkyGolay, PartsAsShortAsAWindowAreTheSameToTheLastBit) {
  qkt::test::Random random(31);
  for (const int points : {5, 7, 9, 11, 25, 49, 51}) {
    const auto p = static_cast<std::size_t>(points);
    for (const std::size_t n : {p, p + 1, 2 * p - 1, 2 * p, 2 * p + 1, 3 * p, 4 * p - 1, 4 * p, 4 * p + 3, 9 * p + 5}) {
      std::vector<double> values(n);
      for (double& value : values) value = 1000.0 * random.Unit();
      for (const auto output : {SavitzkyGolayOutput::Value, SavitzkyGolayOutput::Slope}) {
        const SavitzkyGolayFilter filter({points, 2}, output);
        for (const ConvolutionKernel kernel : Kernels()) {
          const Filtered reference = FilterInParts(filter, values, kernel, 1);
          for (std::size_t parts = 2; parts <= 5; ++parts) {
            ASSERT_EQ(Difference(reference, FilterInParts(filter, values, kernel, parts)), "")
                << Name({points, 2}, output) << ", n " << n << ", " << parts << " parts";
          }
        }
      }
    }
  }
}

// A result beyond the reals in any part, or between two parts, is reported.
TEST(SavitzkyGolay, ValuesBeyondTheRealsAreReportedFromEveryPart) {
  const SavitzkyGolayFilter filter({11, 2}, SavitzkyGolayOutput::Slope, 1e300);
  const std::size_t n = 4000;
  for (const ConvolutionKernel kernel : Kernels()) {
    for (const std::size_t at : {std::size_t{500}, std::size_t{995}, std::size_t{1500}, std::size_t{2999},
                                 std::size_t{3005}, std::size_t{3500}}) {
      std::vector<double> values(n, 0.0);
      values[at] = 1e300;
      const ForcedParts forced(4);
      EXPECT_FALSE(filter.Apply(values, kernel)) << at;
    }
  }
}

TEST(SavitzkyGolay, ValuesBeyondTheRealsAreReported) {
  // Finite values whose weighted sums overflow, in the interior and at an edge;
  // and too few values, which are left as they are.
  for (const ConvolutionKernel kernel : Kernels()) {
    const SavitzkyGolayFilter filter({5, 2}, SavitzkyGolayOutput::Slope, 1e300);
    std::vector<double> values(100, 0.0);
    values[50] = 1e300;
    EXPECT_FALSE(filter.Apply(values, kernel));
    std::vector<double> edge(100, 0.0);
    edge[0] = 1e300;
    EXPECT_FALSE(filter.Apply(edge, kernel));
    std::vector<double> ordinary(100, 1.0);
    EXPECT_TRUE(filter.Apply(ordinary, kernel));
    std::vector<double> short_values = {1, 2, 3, 4};
    EXPECT_FALSE(filter.Apply(short_values, kernel));
    EXPECT_EQ(short_values, (std::vector<double>{1, 2, 3, 4}));
  }
}

TEST(SavitzkyGolay, ValidWindows) {
  EXPECT_TRUE(ValidWindow({5, 2}));
  EXPECT_TRUE(ValidWindow({51, 4}));
  for (const SavitzkyGolayWindow window :
       {SavitzkyGolayWindow{4, 2}, SavitzkyGolayWindow{53, 2}, SavitzkyGolayWindow{6, 2}, SavitzkyGolayWindow{11, 1},
        SavitzkyGolayWindow{11, 5}, SavitzkyGolayWindow{3, 2}}) {
    EXPECT_FALSE(ValidWindow(window)) << window.points << "/" << window.order;
  }
}

}  // namespace
}  // namespace qkt::analysis
