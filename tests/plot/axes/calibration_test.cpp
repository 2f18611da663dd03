// Energy calibration: the least-squares fit of (channel, energy) pairs
// against an exact rational computation, its refusals, the exact inverse on
// the monotonic branch, the checks that refuse a calibration, the readout's
// decimals and text, and the top of a peak near a click.
#include "plot/axes/calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "plot/axes/view_parameters.h"

namespace qkt {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CalibrationFit, ExactLinearPairs) {
  const std::vector<CalibrationPair> pairs = {{100, 250}, {300, 350}, {900, 650}};
  const CalibrationFitOutcome outcome = FitCalibration(pairs, 1);
  ASSERT_TRUE(outcome.fit) << outcome.refusal.toStdString();
  EXPECT_NEAR(outcome.fit->A, 200.0, 1e-10);
  EXPECT_NEAR(outcome.fit->B, 0.5, 1e-14);
  EXPECT_EQ(outcome.fit->C, 0.0);
  ASSERT_EQ(outcome.fit->residuals.size(), 3u);
  for (const double r : outcome.fit->residuals) EXPECT_NEAR(r, 0.0, 1e-10);
}

TEST(CalibrationFit, ExactQuadraticPairs) {
  // E = 3 + 0.25 ch + 1e-4 ch².
  std::vector<CalibrationPair> pairs;
  for (const double ch : {0.0, 1000.0, 2000.0, 3000.0, 4096.0}) pairs.push_back({ch, 3 + 0.25 * ch + 1e-4 * ch * ch});
  const CalibrationFitOutcome outcome = FitCalibration(pairs, 2);
  ASSERT_TRUE(outcome.fit);
  EXPECT_NEAR(outcome.fit->A, 3.0, 1e-9);
  EXPECT_NEAR(outcome.fit->B, 0.25, 1e-12);
  EXPECT_NEAR(outcome.fit->C, 1e-4, 1e-16);
  for (const double r : outcome.fit->residuals) EXPECT_NEAR(r, 0.0, 1e-9);
}

// The expected values come from the normal equations solved exactly in
// rational arithmetic (Python's fractions), then rounded to doubles:
//   rows = [[F(ch)**j for j in range(n)] ...]; m = rows^T rows; v = rows^T E;
//   Gauss-Jordan in Fractions; residual = E − Σ x_j ch^j.
TEST(CalibrationFit, NoisyLinearPairsAgreeWithAnExactComputation) {
  const std::vector<CalibrationPair> pairs = {
      {120, 71.02}, {455, 234.71}, {1032, 515.38}, {1710, 846.49}, {2540, 1250.83}};
  const CalibrationFitOutcome outcome = FitCalibration(pairs, 1);
  ASSERT_TRUE(outcome.fit);
  EXPECT_NEAR(outcome.fit->A, 12.618963032039488, 1e-11);
  EXPECT_NEAR(outcome.fit->B, 0.48750814151268612, 1e-14);
  const double residuals[] = {-0.099940013561821833, 0.27483257968833064, -0.34736507313155601, 0.23211498126726007,
                              -0.059642474262212898};
  ASSERT_EQ(outcome.fit->residuals.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(outcome.fit->residuals[i], residuals[i], 1e-10) << i;
}

TEST(CalibrationFit, NoisyQuadraticPairsAgreeWithAnExactComputation) {
  const std::vector<CalibrationPair> pairs = {{50, 30.11},    {400, 207.86},   {900, 464.61},
                                              {1500, 782.93}, {2200, 1163.95}, {3000, 1613.02}};
  const CalibrationFitOutcome outcome = FitCalibration(pairs, 2);
  ASSERT_TRUE(outcome.fit);
  EXPECT_NEAR(outcome.fit->A, 5.1373998272941188, 1e-10);
  EXPECT_NEAR(outcome.fit->B, 0.5007975006382519, 1e-13);
  EXPECT_NEAR(outcome.fit->C, 1.1735426865834887e-05, 1e-17);
  const double residuals[] = {-0.09661342637129948, 0.52593161887155282, -0.75084616304705687,
                              0.19163876719958575,  0.25863273791092117, -0.12874353456370341};
  ASSERT_EQ(outcome.fit->residuals.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(outcome.fit->residuals[i], residuals[i], 1e-10) << i;
  // The residuals of a least-squares fit with a constant term sum to zero.
  double sum = 0.0;
  for (const double r : outcome.fit->residuals) sum += r;
  EXPECT_NEAR(sum, 0.0, 1e-10);
}

struct FitRefusal {
  std::vector<CalibrationPair> pairs;
  int degree;
  const char* message;
};

class CalibrationFitRefusals : public testing::TestWithParam<FitRefusal> {};

TEST_P(CalibrationFitRefusals, SayWhy) {
  const FitRefusal& c = GetParam();
  const CalibrationFitOutcome outcome = FitCalibration(c.pairs, c.degree);
  EXPECT_FALSE(outcome.fit);
  EXPECT_EQ(outcome.refusal, QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, CalibrationFitRefusals,
                         testing::Values(FitRefusal{{}, 1, "线性标定至少需要两对（道，能量）"},
                                         FitRefusal{{{10, 5}}, 1, "线性标定至少需要两对（道，能量）"},
                                         FitRefusal{{{10, 5}, {20, 9}}, 2, "二次标定至少需要三对（道，能量）"},
                                         FitRefusal{{{10, 5}, {10, 9}, {10, 7}}, 1, "线性标定至少需要两个不同的道"},
                                         FitRefusal{
                                             {{10, 5}, {20, 9}, {10, 7}, {20, 1}}, 2, "二次标定至少需要三个不同的道"},
                                         FitRefusal{{{10, 5}, {kNaN, 9}}, 1, "道和能量必须是有限的数"},
                                         FitRefusal{{{10, 5}, {20, kInf}}, 1, "道和能量必须是有限的数"},
                                         FitRefusal{{{10, 5}, {20, 7}, {-kInf, 1}}, 2, "道和能量必须是有限的数"}));

struct RefusalCase {
  Calibration calibration;
  std::int64_t last_channel;
  const char* message;  // nullptr: accepted
};

Calibration Quadratic(double a, double b, double c) { return Calibration{a, b, c}; }
Calibration Binding(double b, double photon, double work) {
  Calibration calibration{0.0, b, 0.0};
  calibration.binding = true;
  calibration.photon_energy = photon;
  calibration.work_function = work;
  return calibration;
}

class CalibrationRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(CalibrationRefusals, RefuseWhatTheAxisCannotShow) {
  const RefusalCase& c = GetParam();
  const std::optional<QString> refusal = CalibrationRefusal(c.calibration, c.last_channel);
  if (c.message == nullptr) {
    EXPECT_FALSE(refusal) << refusal->toStdString();
  } else {
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, QString::fromUtf8(c.message));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CalibrationRefusals,
    testing::Values(RefusalCase{Quadratic(10, 0.5, 0), 8191, nullptr},
                    RefusalCase{Quadratic(1500, -0.2, 0), 8191, nullptr},  // falling: still monotonic
                    RefusalCase{Quadratic(0, 0, 0), 8191, "B 和 C 不能同时为 0（能量不随道变化），标定未被采用"},
                    RefusalCase{Quadratic(5, 0, 0), 0, "B 和 C 不能同时为 0（能量不随道变化），标定未被采用"},
                    RefusalCase{Quadratic(0, 1, -1e-3), 400, nullptr},  // the vertex at channel 500 lies beyond
                    RefusalCase{Quadratic(0, 1, -1e-3), 500, nullptr},  // ... or at the last channel
                    RefusalCase{Quadratic(0, 1, -1e-3), 501, "能量在道 0 至 501 之间不是严格单调的，标定未被采用"},
                    RefusalCase{Quadratic(0, 1, -1e-3), 8191, "能量在道 0 至 8191 之间不是严格单调的，标定未被采用"},
                    RefusalCase{Quadratic(0, 0, 1e-4), 8191, nullptr},  // the vertex at channel 0
                    RefusalCase{Quadratic(0, -1, 1e-4), 8191, "能量在道 0 至 8191 之间不是严格单调的，标定未被采用"},
                    RefusalCase{Quadratic(0, 1, -1e-3), 0, nullptr},  // no curve: no range to check
                    RefusalCase{Quadratic(kNaN, 1, 0), 100, "标定系数 A 必须是有限的数，标定未被采用"},
                    RefusalCase{Quadratic(0, kInf, 0), 100, "标定系数 B 必须是有限的数，标定未被采用"},
                    RefusalCase{Quadratic(0, 1, 1e300), 100000, "能量在道 100000 超出实数的范围，标定未被采用"},
                    RefusalCase{Binding(0.1, 1486.6, 4.5), 8191, nullptr},
                    RefusalCase{Binding(0.1, kInf, 0), 8191, "光子能量 h·ν 必须是有限的数，标定未被采用"},
                    RefusalCase{Binding(0.1, 1486.6, kNaN), 8191, "功函数 φ 必须是有限的数，标定未被采用"}));

// The inverse finds the channel on the branch that holds channels 0 up,
// and only there.
TEST(Calibration, InverseIsExactOnTheMonotonicBranch) {
  const std::vector<Calibration> calibrations = {
      Quadratic(10, 0.5, 0), Quadratic(0, 0.4, 2e-5),   Quadratic(3, 1, -1e-4),   Quadratic(1500, -0.3, -1e-5),
      Quadratic(0, 0, 1e-4), Quadratic(-7, 0.01, 3e-9), Binding(0.1, 1486.6, 4.5)};
  for (const Calibration& calibration : calibrations) {
    for (double channel = 0.0; channel <= 4000.0; channel += 13.25) {
      const double shown = calibration.Shown(channel);
      EXPECT_NEAR(calibration.ChannelOfShown(shown), channel, 1e-9 * (1.0 + channel))
          << calibration.A << " " << calibration.B << " " << calibration.C;
    }
  }
  // E = 3 + ch − 1e-4 ch² peaks at channel 5000 with 2503: beyond that no channel.
  EXPECT_TRUE(std::isnan(Quadratic(3, 1, -1e-4).ChannelOfEnergy(2504)));
  EXPECT_NEAR(Quadratic(3, 1, -1e-4).ChannelOfEnergy(2502), 4900.0, 1e-9);  // (ch − 5000)² = 10^4
  EXPECT_TRUE(std::isnan(Quadratic(3, 0, 0).ChannelOfEnergy(5)));
}

TEST(Calibration, ShownEnergies) {
  EXPECT_DOUBLE_EQ(Quadratic(10, 0.5, 0).Shown(100), 60.0);
  EXPECT_DOUBLE_EQ(Quadratic(1, 2, 3).Shown(10), 321.0);
  // h·ν − E − φ: 1486.6 − 10 − 4.5.
  EXPECT_NEAR(Binding(0.1, 1486.6, 4.5).Shown(100), 1472.1, 1e-12);
}

TEST(Calibration, DecimalsFollowTheEnergyPerChannel) {
  EXPECT_EQ(Quadratic(0, 1, 0).Decimals(0), 0);      // ceil(−log10 1) = 0
  EXPECT_EQ(Quadratic(0, 20, 0).Decimals(0), 0);     // ceil(−1.3) = −1, at least 0
  EXPECT_EQ(Quadratic(0, 0.5, 0).Decimals(0), 1);    // ceil(0.301)
  EXPECT_EQ(Quadratic(0, 0.1, 0).Decimals(7), 1);    // ceil(1)
  EXPECT_EQ(Quadratic(0, -0.01, 0).Decimals(0), 2);  // |B|
  EXPECT_EQ(Quadratic(0, 0.001, 0).Decimals(0), 3);
  EXPECT_EQ(Quadratic(0, 1e-6, 0).Decimals(0), 3);  // at most 3
  EXPECT_EQ(Quadratic(0, 0, 1e-4).Decimals(0), 3);  // a flat point
  // B + 2C·ch: 0.004 at channel 0, 0.204 at channel 1000.
  EXPECT_EQ(Quadratic(0, 0.004, 1e-4).Decimals(0), 3);
  EXPECT_EQ(Quadratic(0, 0.004, 1e-4).Decimals(1000), 1);
}

TEST(Calibration, ReadoutText) {
  EXPECT_EQ(CalibratedReadoutText(Quadratic(10, 0.5, 0), 1234, 567),
            QStringLiteral("能量：627.0 eV  道：1234  电子数：567"));
  EXPECT_EQ(CalibratedReadoutText(Binding(0.1, 1486.6, 4.5), 100, 3),
            QStringLiteral("结合能：1472.1 eV  道：100  电子数：3"));
  Calibration kev = Quadratic(0.25, 0.002, 0);
  kev.unit = QStringLiteral("keV");
  EXPECT_EQ(CalibratedReadoutText(kev, 1000, 0), QStringLiteral("能量：2.250 keV  道：1000  电子数：0"));
  // A value that rounds to zero reads "0", never "-0".
  EXPECT_EQ(CalibratedReadoutText(Quadratic(-0.0001, 1, 0), 0, 12), QStringLiteral("能量：0 eV  道：0  电子数：12"));
  EXPECT_EQ(DecimalText(-0.0004, 3), QStringLiteral("0.000"));
  EXPECT_EQ(DecimalText(-0.0006, 3), QStringLiteral("-0.001"));
  Calibration bare = Quadratic(0, 2, 0);
  bare.unit.clear();
  EXPECT_EQ(CalibratedReadoutText(bare, 7, -4), QStringLiteral("能量：14  道：7  电子数：-4"));
}

TEST(Calibration, AxisReadoutText) {
  const Calibration calibration = Quadratic(10, 0.5, 0);
  EXPECT_EQ(AxisReadoutText({1234, 567}, &calibration), QStringLiteral("能量：627.0 eV  道：1234  电子数：567"));
  // Uncalibrated, it reads as today: the channel as the energy.
  EXPECT_EQ(AxisReadoutText({1234, 567}, nullptr), QStringLiteral("能量：1234  电子数：567"));
}

TEST(PeakVertex, OfTheThreeHighestCounts) {
  const std::vector<std::int32_t> symmetric = {1, 5, 9, 5, 1};
  EXPECT_DOUBLE_EQ(*PeakVertex(symmetric, 100), 102.0);
  // Adjacent: x2 + (y3 − y1) / (2 (2 y2 − y1 − y3)) = 2 + 4 / 16.
  const std::vector<std::int32_t> leaning = {1, 4, 10, 8, 2};
  EXPECT_DOUBLE_EQ(*PeakVertex(leaning, 0), 2.25);
  // Apart: the parabola through (0, 9), (3, 10), (4, 8) is −7/12 x² + 25/12 x + 9, top at 25/14.
  const std::vector<std::int32_t> apart = {9, 0, 0, 10, 8};
  EXPECT_NEAR(*PeakVertex(apart, 50), 50.0 + 25.0 / 14.0, 1e-12);
  // A flat top of three: its middle.
  const std::vector<std::int32_t> flat = {3, 7, 7, 7, 2};
  EXPECT_DOUBLE_EQ(*PeakVertex(flat, 10), 12.0);
  // On a line: no top, the highest count.
  const std::vector<std::int32_t> rising = {1, 2, 3, 4, 5};
  EXPECT_DOUBLE_EQ(*PeakVertex(rising, 0), 4.0);
  // A top beyond the three points is kept at their edge.
  const std::vector<std::int32_t> edge = {10, 1, 9, 8};
  EXPECT_DOUBLE_EQ(*PeakVertex(edge, 0), 0.0);
  const std::vector<std::int32_t> two = {3, 8};
  EXPECT_DOUBLE_EQ(*PeakVertex(two, 40), 41.0);
  EXPECT_FALSE(PeakVertex({}, 0));
  // Large counts keep their precision.
  const std::vector<std::int32_t> high = {2000000000, 2147483647, 2000000001};
  EXPECT_NEAR(*PeakVertex(high, 7), 8.0 + 1.0 / (2.0 * (2.0 * 2147483647.0 - 4000000001.0)), 1e-12);
}

TEST(PeakVertex, ChannelsNearAClick) {
  // 11.5 channels a column: columns 95 .. 105 hold channels 978 .. 1103.
  const PlotMapping wide({0, 1.0F, 0, 1.0F}, 913, 645);
  EXPECT_EQ(ChannelsNearColumn(wide, 100, 5, 4000), (std::pair<std::int64_t, std::int64_t>{978, 1103}));
  EXPECT_EQ(ChannelsNearColumn(wide, 100, 5, 1050), (std::pair<std::int64_t, std::int64_t>{978, 1049}));
  EXPECT_GT(ChannelsNearColumn(wide, 100, 5, 900).first, ChannelsNearColumn(wide, 100, 5, 900).second);
  // 8.7 columns a channel: channels 10 (column 96) and 11 (column 105).
  const PlotMapping narrow({0, 100.0F, 0, 1.0F}, 913, 645);
  EXPECT_EQ(ChannelsNearColumn(narrow, 100, 5, 4000), (std::pair<std::int64_t, std::int64_t>{10, 11}));
  // Near the origin column the range starts at channel 0.
  EXPECT_EQ(ChannelsNearColumn(narrow, 8, 5, 4000), (std::pair<std::int64_t, std::int64_t>{0, 0}));
  // Running leftward: columns 795 .. 805 of origin 810 hold channels 5 .. 15 at zoom −11.5.
  const PlotMapping leftward({800, -11.5F, 0, 1.0F}, 913, 645);
  EXPECT_EQ(ChannelsNearColumn(leftward, 800, 5, 4000), (std::pair<std::int64_t, std::int64_t>{5, 15}));
}

}  // namespace
}  // namespace qkt
