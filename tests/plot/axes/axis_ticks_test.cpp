// Ticks at round values: the steps, the decade labels of the log axis and
// their minor ticks, round counts, and labels across in channels and in
// linear, quadratic and binding-energy calibrations, placed at the columns
// worked out independently (quadratic formula, then the column formula), and
// never closer than 80 pixels nor overprinting, over many zooms and shifts.
#include "plot/axes/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "plot/axes/axis_mapping.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "tests/support/random.h"

namespace qkt {
namespace {

// 7 pixels a character, like a small sans-serif font's digits.
int Width(const QString& text) { return 7 * static_cast<int>(text.size()); }

std::vector<std::pair<double, int>> ValuesAndColumns(const std::vector<AxisTick>& ticks) {
  std::vector<std::pair<double, int>> out;
  for (const AxisTick& t : ticks) out.emplace_back(t.value, t.position);
  return out;
}

// Ticks in column order, inside the picture, far enough apart, label boxes apart.
void ExpectApart(const std::vector<AxisTick>& ticks, int columns, const std::string& where) {
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i].position, 0) << where;
    EXPECT_LT(ticks[i].position, columns) << where;
    EXPECT_EQ(ticks[i].text_left, ticks[i].position - Width(ticks[i].text) / 2) << where;
    if (i == 0) continue;
    EXPECT_GE(ticks[i].position - ticks[i - 1].position, kLeastTickSpacing) << where;
    EXPECT_GE(ticks[i].text_left, ticks[i - 1].text_left + Width(ticks[i - 1].text) + kLabelGap) << where;
  }
}

TEST(RoundSteps, OneTwoFive) {
  EXPECT_EQ(RoundStepAtLeast(1.0), (RoundStep{1, 0}));
  EXPECT_EQ(RoundStepAtLeast(1.2), (RoundStep{2, 0}));
  EXPECT_EQ(RoundStepAtLeast(2.0000000000000004), (RoundStep{2, 0}));  // rounding error, not a bigger step
  EXPECT_EQ(RoundStepAtLeast(2.01), (RoundStep{5, 0}));
  EXPECT_EQ(RoundStepAtLeast(5.5), (RoundStep{1, 1}));
  EXPECT_EQ(RoundStepAtLeast(920.0), (RoundStep{1, 3}));
  EXPECT_EQ(RoundStepAtLeast(0.3), (RoundStep{5, -1}));
  EXPECT_EQ(RoundStepAtLeast(0.1 + 0.2 - 0.1), (RoundStep{2, -1}));
  EXPECT_EQ(RoundStepAtLeast(1e-7), (RoundStep{1, -7}));
  EXPECT_EQ(RoundStepAtLeast(0.0), (RoundStep{1, 0}));
  EXPECT_EQ(RoundStepAtLeast(std::nan("")), (RoundStep{1, 0}));
  EXPECT_EQ((RoundStep{5, -1}).Next(), (RoundStep{1, 0}));
  EXPECT_EQ((RoundStep{1, -1}).Times(3), 0.3);  // the nearest double to 0.3, not 0.30000000000000004
  EXPECT_EQ((RoundStep{2, 3}).Times(-4), -8000.0);
  EXPECT_EQ((RoundStep{5, -2}).Decimals(), 2);
}

TEST(DecadeLabels, Texts) {
  const std::vector<QString> expected = {"1", "10", "100", "1000", "10⁴", "10⁵", "10⁶", "10⁷", "10⁸", "10⁹"};
  for (int k = 0; k <= 9; ++k) EXPECT_EQ(DecadeText(k), expected[static_cast<std::size_t>(k)]);
  EXPECT_EQ(DecadeText(12), QStringLiteral("10¹²"));
}

// At the initial size and zoom a decade is 100 rows: "1" on the baseline
// (row 625) up to "10⁶" at row 25, minor ticks at 2 to 9 of each decade.
TEST(DecadeLabels, PositionsAtTheInitialView) {
  const CountScale scale(PlotMapping({0, 1.0F, 0, 1.0F}, 913, 645), CountAxis::Log);
  const std::vector<AxisTick> ticks = CountAxisTicks(scale, 645, 14);
  std::vector<std::pair<QString, int>> labels;
  std::vector<std::pair<double, int>> minors;
  for (const AxisTick& t : ticks) {
    if (t.major) {
      labels.emplace_back(t.text, t.position);
    } else {
      EXPECT_TRUE(t.text.isEmpty());
      minors.emplace_back(t.value, t.position);
    }
  }
  const std::vector<std::pair<QString, int>> expected = {{"1", 625},   {"10", 525},  {"100", 425}, {"1000", 325},
                                                         {"10⁴", 225}, {"10⁵", 125}, {"10⁶", 25}};
  EXPECT_EQ(labels, expected);
  ASSERT_EQ(minors.size(), 6u * 8u);  // 2·10^6 would be at row −5
  // trunc(625 − 100 log10 m): 2 → 594.9, 5 → 555.1, 9 → 529.6; 30 → 477.3, 2·10^5 → 94.9.
  EXPECT_EQ(minors[0], (std::pair<double, int>{2.0, 594}));
  EXPECT_EQ(minors[3], (std::pair<double, int>{5.0, 555}));
  EXPECT_EQ(minors[7], (std::pair<double, int>{9.0, 529}));
  EXPECT_EQ(minors[9], (std::pair<double, int>{30.0, 477}));
  EXPECT_EQ(minors[40], (std::pair<double, int>{200000.0, 94}));
}

// A decade of 30 rows: no minor ticks, and every second decade labelled so
// that labels stand at least 40 rows apart.
TEST(DecadeLabels, ThinnedWhenDecadesAreShort) {
  const CountScale scale(PlotMapping({0, 1.0F, 0, 0.3F}, 913, 645), CountAxis::Log);
  std::vector<std::pair<QString, int>> labels;
  for (const AxisTick& t : CountAxisTicks(scale, 645, 14)) {
    ASSERT_TRUE(t.major);
    labels.emplace_back(t.text, t.position);
  }
  // 0.3F is 0.30000001: two decades are 60.0000024 rows, so 625 − 60.0000024 truncates to 564.
  const std::vector<std::pair<QString, int>> expected = {
      {"1", 625}, {"100", 564}, {"10⁴", 504}, {"10⁶", 444}, {"10⁸", 384}};
  EXPECT_EQ(labels, expected);
}

// Over many zooms and shifts: labels inside, far enough apart for their
// height; minor ticks exactly where a decade is taller than 40 rows.
TEST(DecadeLabels, NeverOverprint) {
  for (float zoom = 0.01F; zoom < 20.0F; zoom *= 1.17F) {
    for (const std::int32_t shift : {-700, -250, 0, 90, 400}) {
      const CountScale scale(PlotMapping({0, 1.0F, shift, zoom}, 913, 645), CountAxis::Log);
      const std::vector<AxisTick> ticks = CountAxisTicks(scale, 645, 30);
      int previous = -1;
      bool minor_seen = false;
      for (const AxisTick& t : ticks) {
        ASSERT_GE(t.position, 0);
        ASSERT_LT(t.position, 645);
        EXPECT_EQ(t.position, scale.RowOfValue(t.value));
        if (!t.major) {
          minor_seen = true;
          continue;
        }
        if (previous >= 0) {
          EXPECT_GE(previous - t.position, 38) << zoom << " " << shift;
        }
        previous = t.position;
      }
      if (minor_seen) {
        EXPECT_GT(scale.DecadeHeight(), 40.0);
      }
    }
  }
}

TEST(CountLabels, RoundCountsOnTheLinearAxis) {
  const PlotMapping mapping({0, 1.0F, 0, 1.0F}, 913, 645);
  const std::vector<AxisTick> ticks = CountAxisTicks(CountScale(mapping, CountAxis::Linear), 645, 14);
  // 5000 counts are 35.7 rows at 140 a row, below 40: steps of 10000.
  ASSERT_EQ(ticks.size(), 9u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const auto value = static_cast<std::int32_t>(10000 * i);
    EXPECT_EQ(ticks[i].value, value);
    EXPECT_EQ(ticks[i].position, mapping.MapY(value));
    EXPECT_EQ(ticks[i].text, QString::number(value));
  }
  EXPECT_EQ(ticks[1].position, 553);  // 625 − 71.4
  for (float zoom = 0.001F; zoom < 5000.0F; zoom *= 1.31F) {
    for (const std::int32_t shift : {-3000, -100, 0, 300}) {
      const PlotMapping m({0, 1.0F, shift, zoom}, 913, 645);
      const std::vector<AxisTick> t = CountAxisTicks(CountScale(m, CountAxis::Linear), 645, 14);
      if (zoom > 0.01F) {
        EXPECT_GE(t.size(), 2u) << zoom << " " << shift;
      }
      for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].position, m.MapY(static_cast<std::int32_t>(t[i].value)));
        if (i > 0) {
          EXPECT_GE(t[i - 1].position - t[i].position, kMinorTickDecade) << zoom << " " << shift;
        }
      }
    }
  }
}

// Channels at zoom 1: 1000 channels are 87 columns, 500 would be 43.
TEST(ChannelLabels, AtTheInitialView) {
  const PlotMapping mapping({0, 1.0F, 0, 1.0F}, 913, 645);
  const std::vector<AxisTick> ticks = ChannelAxisTicks(mapping, nullptr, 913, Width);
  ASSERT_EQ(ticks.size(), 11u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_EQ(ticks[i].value, 1000.0 * static_cast<double>(i));
    EXPECT_EQ(ticks[i].position, mapping.MapX(static_cast<std::int64_t>(1000 * i)));
    EXPECT_EQ(ticks[i].text, QString::number(1000 * i));
  }
  ExpectApart(ticks, 913, "zoom 1");
}

// Zoomed in to a few channels: whole channels only, never between them.
TEST(ChannelLabels, WholeChannelsWhenZoomedIn) {
  const PlotMapping mapping({-2000, 400.0F, 0, 1.0F}, 913, 645);  // 34.8 columns a channel
  const std::vector<AxisTick> ticks = ChannelAxisTicks(mapping, nullptr, 913, Width);
  ASSERT_GE(ticks.size(), 5u);
  for (const AxisTick& t : ticks) {
    EXPECT_EQ(t.value, std::floor(t.value));
    EXPECT_EQ(std::fmod(t.value, 5.0), 0.0);  // 3 channels are 104 columns, so steps of 5 (2 would be 70)
    EXPECT_EQ(t.position, mapping.MapX(static_cast<std::int64_t>(t.value)));
  }
  ExpectApart(ticks, 913, "zoom 400");
}

// Over many zooms and shifts, uncalibrated and calibrated: inside, apart,
// round, one step throughout, and at the column of their value.
TEST(ChannelLabels, NeverOverprintOverManyZooms) {
  Calibration binding{0.0, 0.1, 0.0};
  binding.binding = true;
  binding.photon_energy = 1486.6;
  binding.work_function = 4.5;
  const std::vector<std::pair<const char*, std::optional<Calibration>>> axes = {
      {"channels", std::nullopt},
      {"linear", Calibration{10.0, 0.5, 0.0}},
      {"quadratic", Calibration{0.0, 0.4, 2e-5}},
      {"falling", Calibration{2000.0, -0.25, -1e-6}},
      {"binding", binding}};
  for (const auto& [name, calibration] : axes) {
    const Calibration* c = calibration ? &*calibration : nullptr;
    for (float zoom = 1e-6F; zoom < 1e6F; zoom *= 1.37F) {
      for (const std::int32_t shift : {-100000, -3000, 0, 450}) {
        const PlotMapping mapping({shift, zoom, 0, 1.0F}, 913, 645);
        const std::vector<AxisTick> ticks = ChannelAxisTicks(mapping, c, 913, Width);
        const std::string where =
            std::string(name) + " zoom " + std::to_string(zoom) + " shift " + std::to_string(shift);
        ExpectApart(ticks, 913, where);
        for (std::size_t i = 0; i < ticks.size(); ++i) {
          const double channel = c ? c->ChannelOfShown(ticks[i].value) : ticks[i].value;
          EXPECT_EQ(ticks[i].position, ColumnOfChannel(mapping, channel)) << where;
          EXPECT_EQ(ticks[i].text.toDouble(), ticks[i].value) << where;
          if (i >= 2) {
            const double step = ticks[1].value - ticks[0].value;
            EXPECT_NEAR(ticks[i].value - ticks[i - 1].value, step, 1e-9 * std::fabs(ticks[i].value)) << where;
          }
        }
        // With the origin column in view and the first hundred channels on
        // the picture, there is a label to read by.
        if (shift == 0 && zoom > 1e-4F) {
          EXPECT_GE(ticks.size(), 1u) << where;
        }
        if (shift == 0 && zoom > 1e-4F && zoom < 1e3F) {
          EXPECT_GE(ticks.size(), 2u) << where;
        }
      }
    }
  }
}

// The columns are those of the quadratic formula's channel for each round
// energy, trunc(10 + ch × zoom / 11.5), worked out in Python:
//   ch = (E − A) / B, or (−B + sqrt(B² − 4C(A − E))) / 2C; col = trunc(10 + ch * zoom / 11.5)
TEST(EnergyLabels, LinearCalibration) {
  const Calibration calibration{10.0, 0.5, 0.0};
  const std::vector<AxisTick> ticks =
      ChannelAxisTicks(PlotMapping({0, 1.0F, 0, 1.0F}, 913, 645), &calibration, 913, Width);
  const std::vector<std::pair<double, int>> expected = {{500, 95},   {1000, 182}, {1500, 269}, {2000, 356},
                                                        {2500, 443}, {3000, 530}, {3500, 616}, {4000, 703},
                                                        {4500, 790}, {5000, 877}};
  EXPECT_EQ(ValuesAndColumns(ticks), expected);
  EXPECT_EQ(ticks[0].text, QStringLiteral("500"));
}

// The energy per channel doubles across the picture: steps of 500 would
// stand 53 columns apart at the right, so steps of 1000.
TEST(EnergyLabels, QuadraticCalibration) {
  const Calibration calibration{0.0, 0.4, 2e-5};
  const std::vector<AxisTick> ticks =
      ChannelAxisTicks(PlotMapping({0, 1.0F, 0, 1.0F}, 913, 645), &calibration, 913, Width);
  const std::vector<std::pair<double, int>> expected = {{0, 10},     {1000, 205}, {2000, 370}, {3000, 515},
                                                        {4000, 646}, {5000, 767}, {6000, 879}};
  EXPECT_EQ(ValuesAndColumns(ticks), expected);
}

// Binding energy falls from left to right.
TEST(EnergyLabels, BindingEnergy) {
  Calibration calibration{0.0, 0.1, 0.0};
  calibration.binding = true;
  calibration.photon_energy = 1486.6;
  calibration.work_function = 4.5;
  const std::vector<AxisTick> ticks =
      ChannelAxisTicks(PlotMapping({0, 5.0F, 0, 1.0F}, 913, 645), &calibration, 913, Width);
  const std::vector<std::pair<double, int>> expected = {{1480, 19},  {1460, 106}, {1440, 193}, {1420, 279},
                                                        {1400, 366}, {1380, 453}, {1360, 540}, {1340, 627},
                                                        {1320, 714}, {1300, 801}, {1280, 888}};
  EXPECT_EQ(ValuesAndColumns(ticks), expected);
  EXPECT_EQ(ticks.front().text, QStringLiteral("1480"));
}

// Fine energies get the decimals of their step: 0.023 eV a column makes 80
// columns 1.84 eV, steps of 2; ten times finer, steps of 0.2.
TEST(EnergyLabels, DecimalsOfTheStep) {
  const std::vector<std::pair<double, std::vector<QString>>> cases = {{0.002, {"280", "282"}},
                                                                      {0.0002, {"280.0", "280.2"}}};
  for (const auto& [per_channel, texts] : cases) {
    const Calibration calibration{280.0, per_channel, 0.0};
    const std::vector<AxisTick> ticks =
        ChannelAxisTicks(PlotMapping({0, 1.0F, 0, 1.0F}, 913, 645), &calibration, 913, Width);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].text, texts[0]);
    EXPECT_EQ(ticks[1].text, texts[1]);
  }
}

TEST(ChannelLabels, NoneForAZoomOfZero) {
  EXPECT_TRUE(ChannelAxisTicks(PlotMapping({0, 0.0F, 0, 1.0F}, 913, 645), nullptr, 913, Width).empty());
  EXPECT_TRUE(CountAxisTicks(CountScale(PlotMapping({0, 1.0F, 0, 0.0F}, 913, 645), CountAxis::Log), 645, 14).empty());
  EXPECT_TRUE(ChannelAxisTicks(PlotMapping({0, 1.0F, 0, 1.0F}, 913, 645), nullptr, 0, Width).empty());
}

// Checks that the ticks of `calibration` across a picture `columns` wide
// take bounded work: the labels are measured at most (round steps tried) ×
// (labels a step may have + their pairs) times (the measure throws beyond
// that), and no more ticks than fit stand apart.
void ExpectBoundedTicks(const Calibration& calibration, const PlotMapping& mapping, int columns) {
  // Round steps from 10^-301 to 10^300, three a decade.
  constexpr std::int64_t kRoundSteps = 3 * 602;
  const auto most = static_cast<std::int64_t>(columns / kLeastTickSpacing + 2);
  const std::int64_t bound = kRoundSteps * (3 * most + 3);
  std::int64_t measured = 0;
  const auto width = [&](const QString& text) {
    if (++measured > bound) throw std::runtime_error("unbounded work");
    return Width(text);
  };
  const TViewParameters& view = mapping.Parameters();
  const std::string where = QStringLiteral("A=%1 B=%2 C=%3 binding=%4 hv=%5 phi=%6 columns=%7 zoom=%8 shift=%9")
                                .arg(calibration.A)
                                .arg(calibration.B)
                                .arg(calibration.C)
                                .arg(calibration.binding)
                                .arg(calibration.photon_energy)
                                .arg(calibration.work_function)
                                .arg(columns)
                                .arg(static_cast<double>(view.XZoom))
                                .arg(view.XShift)
                                .toStdString();
  std::vector<AxisTick> ticks;
  ASSERT_NO_THROW(ticks = ChannelAxisTicks(mapping, &calibration, columns, width)) << where;
  EXPECT_LE(static_cast<std::int64_t>(ticks.size()), most) << where;
  ExpectApart(ticks, columns, where);
}

Calibration Binding(double a, double b, double photon_energy, double work_function) {
  Calibration calibration{a, b, 0.0};
  calibration.binding = true;
  calibration.photon_energy = photon_energy;
  calibration.work_function = work_function;
  return calibration;
}

// Energies so large that one channel does not change them: counting the
// multiples of a step from beyond 2^53 once stood still, and the ticks grew
// without end.
TEST(EnergyLabels, BoundedWhereAChannelDoesNotChangeTheEnergy) {
  const PlotMapping mapping({0, 1.0F, 0, 1.0F}, 913, 645);
  for (const Calibration& calibration :
       {Calibration{1e20, 1.0, 0.0}, Binding(0.0, 1.0, 1e20, 0.0), Binding(0.0, 1.0, 1486.6, 1e308),
        Calibration{-1e300, 1e-300, 0.0}, Calibration{1e20, 0.0, 1e-12}}) {
    ASSERT_EQ(CalibrationRefusal(calibration, 4095), std::nullopt);
    ExpectBoundedTicks(calibration, mapping, 913);
    if (HasFatalFailure()) return;
  }
}

// A real of any size the calibration dialog or a session could hold: 0, a
// telling value, or ±m × 10^e with e anywhere in the doubles' range.
double ExtremeReal(test::Random& random) {
  switch (random.Below(6)) {
    case 0:
      return 0.0;
    case 1:
      return random.Pick({1.0, -1.0, 0.5, 1486.6, 1e20, -1e20, 1e308, -1e308, 5e-324, 1e-300});
    default: {
      const double mantissa = (random.OneIn(2) ? -1.0 : 1.0) * (1.0 + 9.0 * random.Unit());
      return mantissa * std::pow(10.0, static_cast<double>(random.Between(-307, 307)));
    }
  }
}

// Every finite calibration the axis takes, at any view and width.
TEST(EnergyLabels, BoundedForRandomExtremeCalibrations) {
  test::Random random(20261215);
  int taken = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    Calibration calibration{ExtremeReal(random), ExtremeReal(random), random.OneIn(2) ? 0.0 : ExtremeReal(random)};
    if (random.OneIn(3)) {
      calibration =
          Binding(calibration.A, calibration.B, ExtremeReal(random), random.OneIn(2) ? 0.0 : ExtremeReal(random));
    }
    const std::int64_t last_channel = random.Pick(
        {std::int64_t{0}, std::int64_t{1}, std::int64_t{4095}, std::int64_t{1} << 20, std::int64_t{2147483646}});
    if (CalibrationRefusal(calibration, last_channel)) continue;
    ++taken;
    const int columns = static_cast<int>(random.Pick({1, 80, 913, 4000, 32767}));
    const float zoom = random.Pick({1.0F, 0.001F, 3.5e-38F, 1000.0F, 3.4e38F, -2.5F});
    const auto shift = static_cast<std::int32_t>(random.Pick({0, -30000, 2147483647, -2147483647 - 1}));
    ExpectBoundedTicks(calibration, PlotMapping({shift, zoom, 0, 1.0F}, columns, 645), columns);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(taken, 500);  // the cases reach the ticks, not only the refusals
}

}  // namespace
}  // namespace qkt
