// The Tougaard background of a derived spectrum: a peak on a step held to
// SciPy's quadrature of the same integral, the same spectrum on a binding-
// energy axis and in either order giving the same background, its ends, its
// refusals, and the recipe that takes it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "plot/analysis/derive_evaluation.h"

namespace qkt::analysis {
namespace {

// A Gaussian line of area 1000 at 940 eV kinetic energy (σ = 1 eV) on a
// level of 100 with a step of 50 on its loss side (an erfc of the same
// width), every 0.25 eV from 900 to 960 eV: 241 points, ascending.
constexpr double kCentre = 940.0;
constexpr double kLevel = 100.0;
constexpr double kStep = 50.0;
struct Synthetic {
  std::vector<double> x, y;
};
Synthetic PeakOnAStep() {
  Synthetic s;
  for (int i = 0; i <= 240; ++i) {
    const double e = 900.0 + 0.25 * i;
    const double line = 1000.0 / std::sqrt(2.0 * std::numbers::pi) * std::exp(-0.5 * (e - kCentre) * (e - kCentre));
    s.x.push_back(e);
    s.y.push_back(kLevel + line + kStep * 0.5 * std::erfc((e - kCentre) / std::numbers::sqrt2));
  }
  return s;
}

std::vector<double> Reversed(std::vector<double> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

TEST(TougaardBackground, APeakOnAStepAsSciPyIntegratesIt) {
  // The continuous background R + H·I(E)/I(900), I(E) = ∫_E^960 K(E′ − E)·(j(E′) − R) dE′,
  // K(T) = T/(1643 + T²)², R = 100, H = 50, by scipy.integrate.quad (SciPy 1.10,
  // epsrel 1e-12, the line's centre as a break point) over j, the line and the
  // step above without sampling (B = 4421.61 eV²); and the same by numpy.trapz
  // over the 241 points, the end means of three points, which the trapezoid
  // rule here must give to rounding. The two differ by the rule's error on
  // the 0.25 eV grid, under 0.005.
  const Synthetic s = PeakOnAStep();
  const BackgroundValues b = TougaardBackground(s.x, s.y, SpectrumAxis::KineticEnergy);
  ASSERT_TRUE(b.values) << b.error;
  const std::vector<double>& values = *b.values;
  ASSERT_EQ(values.size(), s.x.size());
  const struct {
    double energy, quad, trapz;
  } expected[] = {{900, 150.0, 150.0},
                  {920, 134.3278586604959, 134.3277249579823},
                  {935, 108.96424964009846, 108.96389954334619},
                  {939, 101.84489468447481, 101.8424869412356},
                  {940, 100.67230697735576, 100.6686852511848},
                  {941, 100.13936823486374, 100.13723779850886},
                  {945, 100.00000008834007, 100.00000007645025},
                  {960, 100.0, 100.0}};
  for (const auto& e : expected) {
    const auto i = static_cast<std::size_t>(std::lround((e.energy - 900.0) / 0.25));
    EXPECT_NEAR(values[i], e.quad, 0.005) << e.energy << " eV";
    EXPECT_NEAR(values[i], e.trapz, 1e-9) << e.energy << " eV";
  }
  // The loss end's point rests on the mean of its end (here flat): its net is zero.
  EXPECT_DOUBLE_EQ(values.front(), kLevel + kStep);
  EXPECT_DOUBLE_EQ(s.y.front() - values.front(), 0.0);
  EXPECT_DOUBLE_EQ(values.back(), kLevel);
  // It rises monotonically towards the loss side, and no net value is negative.
  for (std::size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_GE(values[i], values[i + 1]) << i;
    EXPECT_GE(s.y[i] - values[i], -1e-9) << i;
  }
}

TEST(TougaardBackground, TheSameSpectrumOnEitherAxisAndInEitherOrder) {
  // On binding energies hν − KE the loss side is the high x; the same points
  // give the same background, whichever way they are listed.
  const Synthetic s = PeakOnAStep();
  const std::vector<double> kinetic = *TougaardBackground(s.x, s.y, SpectrumAxis::KineticEnergy).values;
  std::vector<double> binding;
  for (const double e : s.x) binding.push_back(1486.61 - e);  // descending
  const BackgroundValues descending = TougaardBackground(binding, s.y, SpectrumAxis::BindingEnergy);
  ASSERT_TRUE(descending.values) << descending.error;
  const BackgroundValues ascending = TougaardBackground(Reversed(binding), Reversed(s.y), SpectrumAxis::BindingEnergy);
  ASSERT_TRUE(ascending.values) << ascending.error;
  const BackgroundValues kinetic_descending =
      TougaardBackground(Reversed(s.x), Reversed(s.y), SpectrumAxis::KineticEnergy);
  ASSERT_TRUE(kinetic_descending.values) << kinetic_descending.error;
  for (std::size_t i = 0; i < kinetic.size(); ++i) {
    const std::size_t mirrored = kinetic.size() - 1 - i;
    // Energy differences of hν − KE round differently: equal to well within 1e-9 of 150.
    EXPECT_NEAR((*descending.values)[i], kinetic[i], 1e-9) << i;
    EXPECT_NEAR((*ascending.values)[mirrored], kinetic[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ((*kinetic_descending.values)[mirrored], kinetic[i]) << i;
  }
  // The same points taken as binding energies lose the other way: the step is then on the other side.
  const BackgroundValues wrong_way = TougaardBackground(s.x, s.y, SpectrumAxis::BindingEnergy);
  ASSERT_TRUE(wrong_way.values) << wrong_way.error;
  EXPECT_DOUBLE_EQ(wrong_way.values->front(), kLevel + kStep);  // now the no-loss end's mean
  EXPECT_DOUBLE_EQ(wrong_way.values->back(), kLevel);
}

TEST(TougaardBackground, Refusals) {
  const Synthetic s = PeakOnAStep();
  const std::vector<double> flat(s.x.size(), 7.5);
  std::vector<double> long_x(kLongestTougaardRange + 1);
  for (std::size_t i = 0; i < long_x.size(); ++i) long_x[i] = 0.1 * static_cast<double>(i);
  const std::vector<double> long_y(long_x.size(), 1.0);
  const std::vector<double> short_x(s.x.begin(), s.x.begin() + 6);
  const std::vector<double> short_y(s.y.begin(), s.y.begin() + 6);
  const struct {
    const char* name;
    std::vector<double> x, y;
    SpectrumAxis axis;
    const char* message;
  } cases[] = {
      {"channels", s.x, s.y, SpectrumAxis::Channels, "需要能量标度，谱只有道址"},
      {"unstated energies", s.x, s.y, SpectrumAxis::Energy, "未注明是动能还是结合能"},
      {"six points", short_x, short_y, SpectrumAxis::KineticEnergy, "至少需要 7 点，这里只有 6 点"},
      {"too many points", long_x, long_y, SpectrumAxis::KineticEnergy, "最多 4096 点，这里有 4097 点"},
      {"nothing to lose", s.x, flat, SpectrumAxis::KineticEnergy, "没有高出无损失一端（均值 7.5）的强度"},
  };
  for (const auto& c : cases) {
    const BackgroundValues b = TougaardBackground(c.x, c.y, c.axis);
    EXPECT_FALSE(b.values) << c.name;
    EXPECT_NE(b.error.find(c.message), std::string::npos) << c.name << ": " << b.error;
  }
}

TEST(TougaardBackground, TakenOffByARecipeOfValuesThatAreNotCounts) {
  // Not counts (a smoothed or scaled spectrum is not): Tougaard takes them,
  // linear and Shirley still refuse them; without an axis the source refuses.
  Synthetic s = PeakOnAStep();
  const SpectrumSource source = [&](const std::string&) {
    Spectrum spectrum;
    spectrum.x = s.x;
    spectrum.y = s.y;
    return Derivation{spectrum, {}};
  };
  const BackgroundSource kinetic = [](BackgroundModel model, std::span<const double> x, std::span<const double> y,
                                      bool counts) {
    return SpectrumBackground(model, x, y, counts, SpectrumAxis::KineticEnergy);
  };
  const Evaluation net =
      EvaluateRecipe(*ParseRecipe("subtract-background(a.dat, tougaard, 960, 930)").recipe, source, kinetic);
  ASSERT_TRUE(net.spectrum) << net.error.Text();
  // The points 930..960 eV only, each less the background of those points alone.
  const std::vector<double> x(s.x.begin() + 120, s.x.end());
  const std::vector<double> y(s.y.begin() + 120, s.y.end());
  const std::vector<double> background = *TougaardBackground(x, y, SpectrumAxis::KineticEnergy).values;
  ASSERT_EQ(net.spectrum->y.size(), x.size());
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_DOUBLE_EQ(net.spectrum->y[i], y[i] - background[i]) << i;
  EXPECT_FALSE(net.spectrum->counts);

  const Evaluation shirley =
      EvaluateRecipe(*ParseRecipe("subtract-background(a.dat, shirley, 960, 930)").recipe, source, kinetic);
  EXPECT_NE(shirley.error.message.find("输入已不是计数"), std::string::npos) << shirley.error.Text();
  const Evaluation unknown =
      EvaluateRecipe(*ParseRecipe("subtract-background(a.dat, tougaard, 960, 930)").recipe, source, CountsBackground);
  EXPECT_NE(unknown.error.message.find("动能还是结合能"), std::string::npos) << unknown.error.Text();
}

}  // namespace
}  // namespace qkt::analysis
