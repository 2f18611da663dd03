// The line fit's errors are honest: over 500 doublets on an active Shirley
// step, each drawn with Poisson noise (GSL's Mersenne Twister, a fixed seed),
// the pulls (fitted − true)/error of the position, the splitting and the area
// have mean 0 and width 1 within 0.1.
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"

namespace qkt::analysis {
namespace {

struct Truth {
  double position = 100.0;
  double fwhm = 1.6;
  double area = 2e4;
  double splitting = -5.5;
  double ratio = 0.5;
  double offset = 60.0;
  double step = 0.01;  // the Shirley scale k
};

double Gaussian(double x, double position, double fwhm, double area) {
  const double sigma = fwhm / (2.0 * std::sqrt(2.0 * std::numbers::ln2));
  const double u = (x - position) / sigma;
  return area * std::exp(-0.5 * u * u) / (sigma * std::sqrt(2.0 * std::numbers::pi));
}

// The expected counts at x: the two lines, and the step offset + k·∫ of them towards higher x (trapezoids).
std::vector<double> Expected(const Truth& t, const std::vector<double>& x) {
  std::vector<double> lines(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    lines[i] =
        Gaussian(x[i], t.position, t.fwhm, t.area) + Gaussian(x[i], t.position + t.splitting, t.fwhm, t.ratio * t.area);
  }
  std::vector<double> expected(x.size());
  double integral = 0.0;
  for (std::size_t i = x.size(); i-- > 0;) {
    if (i + 1 < x.size()) integral += 0.5 * (lines[i] + lines[i + 1]) * (x[i + 1] - x[i]);
    expected[i] = lines[i] + t.offset + t.step * integral;
  }
  return expected;
}

struct Pulls {
  std::vector<double> values;
  double Mean() const {
    double sum = 0.0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
  }
  double Width() const {
    const double mean = Mean();
    double sum = 0.0;
    for (double v : values) sum += (v - mean) * (v - mean);
    return std::sqrt(sum / static_cast<double>(values.size() - 1));
  }
};

TEST(FitPulls, DoubletsOnAnActiveShirleyStep) {
  const Truth truth;
  std::vector<double> x;
  for (int i = 0; i <= 300; ++i) x.push_back(85.0 + 0.08 * i);
  const std::vector<double> expected = Expected(truth, x);

  FitModel model;
  model.from = x.front();
  model.to = x.back();
  model.weights = FitWeights::Poisson;
  model.background.kind = FitBackgroundKind::ShirleyActive;
  FitComponent doublet;
  doublet.name = "2p";
  doublet.shape = LineShape::Gaussian;
  doublet.position = FreeParameter(truth.position + 0.05);
  doublet.fwhm = FreeParameter(truth.fwhm * 1.1);
  doublet.area = FreeParameter(truth.area * 0.9);
  doublet.doublet = FitDoublet{FreeParameter(truth.splitting + 0.1), FixedParameter(truth.ratio)};
  model.components = {doublet};

  const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937), gsl_rng_free);
  gsl_rng_set(rng.get(), 3);
  Pulls position, splitting, area;
  constexpr int kSpectra = 500;
  std::vector<double> y(x.size());
  for (int s = 0; s < kSpectra; ++s) {
    for (std::size_t i = 0; i < x.size(); ++i) y[i] = static_cast<double>(gsl_ran_poisson(rng.get(), expected[i]));
    const FitResult result = FitSpectrum(model, {x, y, XScale::KineticEnergy});
    ASSERT_TRUE(result.ok) << "spectrum " << s << ": " << result.message;
    for (const FitParameterResult& p : result.parameters) {
      if (p.component != "2p") continue;
      if (p.name == "position") position.values.push_back((p.fitted.value - truth.position) / p.fitted.error);
      if (p.name == "splitting") splitting.values.push_back((p.fitted.value - truth.splitting) / p.fitted.error);
      if (p.name == "area") area.values.push_back((p.fitted.value - truth.area) / p.fitted.error);
    }
  }
  for (const auto& [name, pulls] :
       {std::pair{"position", &position}, std::pair{"splitting", &splitting}, std::pair{"area", &area}}) {
    ASSERT_EQ(pulls->values.size(), static_cast<std::size_t>(kSpectra)) << name;
    EXPECT_NEAR(pulls->Mean(), 0.0, 0.1) << name;
    EXPECT_NEAR(pulls->Width(), 1.0, 0.1) << name;
    std::printf("%s pulls: mean %.3f, width %.3f\n", name, pulls->Mean(), pulls->Width());
  }
}

}  // namespace
}  // namespace qkt::analysis
