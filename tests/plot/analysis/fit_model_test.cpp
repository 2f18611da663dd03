// The spectroscopy fit on spectra made here from the formulas themselves
// (libcerf's voigt(), exp, direct sums for the step backgrounds): it finds
// what they were made of, holds its links, puts the step on the right side
// of each kind of axis, draws what it fitted, guesses near enough to start,
// and refuses or fails, with a reason and without a NaN, what it cannot fit.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "plot/analysis/fit_model.h"

extern "C" double voigt(double x, double sigma, double gamma);  // libcerf

namespace qkt::analysis {
namespace {

const double kSigmaPerFwhm = 1.0 / (2.0 * std::sqrt(2.0 * std::numbers::ln2));

double Gaussian(double x, double position, double fwhm, double area) {
  const double sigma = fwhm * kSigmaPerFwhm;
  const double u = (x - position) / sigma;
  return area * std::exp(-0.5 * u * u) / (sigma * std::sqrt(2.0 * std::numbers::pi));
}

double Voigt(double x, double position, double fwhm, double mix, double area) {
  const VoigtWidths widths = VoigtWidthsOf(fwhm, mix);
  return area * voigt(x - position, widths.gaussian * kSigmaPerFwhm, widths.lorentzian / 2.0);
}

struct Curve {
  std::vector<double> x, y;
  FitData Data(XScale scale = XScale::KineticEnergy) const { return {x, y, scale}; }
};

// Lines on a background at x from..to in n points, the background the
// active Shirley step of the lines: offset + k·∫ of the lines towards higher x
// (trapezoids), or towards lower x.
template <typename Lines>
Curve Spectrum(double from, double to, int n, Lines&& lines, double offset, double k, bool towards_high_x) {
  Curve c;
  std::vector<double> peaks;
  for (int i = 0; i < n; ++i) {
    c.x.push_back(from + (to - from) * i / (n - 1));
    peaks.push_back(lines(c.x.back()));
  }
  std::vector<double> integral(static_cast<std::size_t>(n), 0.0);
  const double h = (to - from) / (n - 1);
  if (towards_high_x) {
    for (int i = n - 2; i >= 0; --i) {
      const auto j = static_cast<std::size_t>(i);
      integral[j] = integral[j + 1] + 0.5 * h * (peaks[j] + peaks[j + 1]);
    }
  } else {
    for (std::size_t j = 1; j < peaks.size(); ++j) integral[j] = integral[j - 1] + 0.5 * h * (peaks[j] + peaks[j - 1]);
  }
  for (std::size_t j = 0; j < peaks.size(); ++j) c.y.push_back(peaks[j] + offset + k * integral[j]);
  return c;
}

FitComponent Component(std::string name, LineShape shape, double position, double fwhm, double area, double mix = 0.0) {
  FitComponent c;
  c.name = std::move(name);
  c.shape = shape;
  c.position = FreeParameter(position);
  c.fwhm = FreeParameter(fwhm);
  c.area = FreeParameter(area);
  c.mix = FreeParameter(mix);
  c.asymmetry = FreeParameter(0.1);
  return c;
}

const FitParameterResult& Parameter(const FitResult& result, const std::string& component, const std::string& name) {
  for (const FitParameterResult& p : result.parameters) {
    if (p.component == component && p.name == name) return p;
  }
  static const FitParameterResult none;
  ADD_FAILURE() << "no parameter " << component << "." << name;
  return none;
}

void ExpectAllFinite(const FitResult& result) {
  for (const FitParameterResult& p : result.parameters) {
    EXPECT_TRUE(std::isfinite(p.fitted.value) && std::isfinite(p.fitted.error)) << p.component << "." << p.name;
  }
  for (double c : result.correlation) EXPECT_TRUE(std::isfinite(c));
  EXPECT_TRUE(std::isfinite(result.chi2) && std::isfinite(result.chi2_ndf) && std::isfinite(result.residual_sum));
}

TEST(FitModel, FindsLinkedVoigtsOnAnActiveShirleyStep) {
  // C 1s on a binding-energy axis: the step rises towards higher x.
  auto lines = [](double x) { return Voigt(x, 284.8, 1.1, 0.3, 2e4) + Voigt(x, 286.4, 1.1, 0.3, 5e3); };
  const Curve curve = Spectrum(280.0, 292.0, 601, lines, 120.0, 0.004, false);
  FitModel model;
  model.from = 280.0;
  model.to = 292.0;
  model.weights = FitWeights::None;
  model.background.kind = FitBackgroundKind::ShirleyActive;
  FitComponent a = Component("C-C", LineShape::Voigt, 284.7, 1.3, 1.5e4, 0.5);
  FitComponent b = Component("C-O", LineShape::Voigt, 0.0, 0.0, 3e3, 0.0);
  b.position.link = "C-C";
  b.position.offset = 1.6;
  b.fwhm.link = "C-C";
  b.mix.link = "C-C";
  model.components = {a, b};
  const FitResult result = FitSpectrum(model, curve.Data(XScale::BindingEnergy));
  ASSERT_TRUE(result.ok) << result.message;
  ExpectAllFinite(result);
  EXPECT_NEAR(Parameter(result, "C-C", "position").fitted.value, 284.8, 1e-7);
  EXPECT_NEAR(Parameter(result, "C-C", "fwhm").fitted.value, 1.1, 1e-7);
  EXPECT_NEAR(Parameter(result, "C-C", "mix").fitted.value, 0.3, 1e-6);
  EXPECT_NEAR(Parameter(result, "C-C", "area").fitted.value, 2e4, 1e-3);
  EXPECT_NEAR(Parameter(result, "C-O", "area").fitted.value, 5e3, 1e-3);
  EXPECT_NEAR(Parameter(result, "", "scale").fitted.value, 0.004, 1e-10);
  EXPECT_NEAR(Parameter(result, "", "offset").fitted.value, 120.0, 1e-6);
  // The links hold exactly, and the linked parameters carry their roots' errors.
  const FitParameterResult& linked = Parameter(result, "C-O", "position");
  EXPECT_EQ(linked.role, FitParameterResult::Role::Linked);
  EXPECT_DOUBLE_EQ(linked.fitted.value, Parameter(result, "C-C", "position").fitted.value + 1.6);
  EXPECT_DOUBLE_EQ(linked.fitted.error, Parameter(result, "C-C", "position").fitted.error);
  EXPECT_EQ(Parameter(result, "C-O", "fwhm").fitted.value, Parameter(result, "C-C", "fwhm").fitted.value);
  // The Voigt's derived widths give its width back.
  const FitComponentResult& cc = result.components[0];
  EXPECT_NEAR(OliveroFwhm(cc.gaussian_fwhm.value, cc.lorentzian_fwhm.value), 1.1, 1e-7);
  EXPECT_NEAR(cc.share.value, 0.8, 1e-8);
  EXPECT_NEAR(cc.height.value, Voigt(284.8, 284.8, 1.1, 0.3, 2e4), 1e-3);
  // The fitted model starts a fit that has nothing left to do.
  const FitResult again = FitSpectrum(result.model, curve.Data(XScale::BindingEnergy));
  ASSERT_TRUE(again.ok) << again.message;
  EXPECT_NEAR(again.chi2, result.chi2, 1e-9 * (1.0 + result.chi2));
}

TEST(FitModel, FindsADoubletAndItsSplittingAndRatio) {
  auto lines = [](double x) { return Gaussian(x, 84.0, 0.9, 1e5) + Gaussian(x, 87.67, 0.9, 0.75e5); };
  const Curve curve = Spectrum(80.0, 92.0, 481, lines, 300.0, 0.0, true);
  FitModel model;
  model.from = 80.0;
  model.to = 92.0;
  model.weights = FitWeights::None;
  model.background.kind = FitBackgroundKind::None;
  model.background.offset = FreeParameter(250.0);
  FitComponent au = Component("Au 4f", LineShape::Gaussian, 84.1, 1.0, 8e4);
  au.doublet = FitDoublet{FreeParameter(3.6), FreeParameter(0.7)};
  model.components = {au};
  const FitResult result = FitSpectrum(model, curve.Data());
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(Parameter(result, "Au 4f", "splitting").fitted.value, 3.67, 1e-8);
  EXPECT_NEAR(Parameter(result, "Au 4f", "ratio").fitted.value, 0.75, 1e-9);
  EXPECT_NEAR(result.components[0].total_area.value, 1.75e5, 1e-3);
}

TEST(FitModel, TheStepRisesTowardsLowerKineticEnergy) {
  // The same counts read as kinetic and as binding energies: the active Shirley step integrates
  // the lines on opposite sides, so that read on the wrong axis they need a step that falls.
  auto lines = [](double x) { return Gaussian(x, 50.0, 2.0, 1e4); };
  const Curve kinetic = Spectrum(40.0, 60.0, 201, lines, 100.0, 0.02, true);
  FitModel model;
  model.from = 40.0;
  model.to = 60.0;
  model.weights = FitWeights::None;
  model.background.kind = FitBackgroundKind::ShirleyActive;
  model.components = {Component("A", LineShape::Gaussian, 50.2, 2.3, 9e3)};
  const FitResult right = FitSpectrum(model, kinetic.Data(XScale::KineticEnergy));
  const FitResult wrong = FitSpectrum(model, kinetic.Data(XScale::BindingEnergy));
  ASSERT_TRUE(right.ok) << right.message;
  EXPECT_LT(right.residual_sum, 1e-12);
  EXPECT_NEAR(Parameter(right, "", "scale").fitted.value, 0.02, 1e-10);
  ASSERT_TRUE(wrong.ok) << wrong.message;
  EXPECT_NEAR(Parameter(wrong, "", "scale").fitted.value, -0.02, 1e-10);
  // Channels step like kinetic energy.
  const FitResult channels = FitSpectrum(model, kinetic.Data(XScale::Channels));
  ASSERT_TRUE(channels.ok) << channels.message;
  EXPECT_NEAR(channels.chi2, right.chi2, 1e-12);
}

TEST(FitModel, FixedBackgroundsAndTougaard) {
  auto lines = [](double x) { return Gaussian(x, 100.0, 1.5, 2e4); };
  const Curve flat = Spectrum(90.0, 110.0, 201, lines, 50.0, 0.0, true);
  for (FitBackgroundKind kind : {FitBackgroundKind::Linear, FitBackgroundKind::Shirley, FitBackgroundKind::Tougaard}) {
    FitModel model;
    model.from = 90.0;
    model.to = 110.0;
    model.weights = FitWeights::Poisson;
    model.background.kind = kind;
    if (kind == FitBackgroundKind::Tougaard) model.background.scale = FreeParameter(100.0);
    model.components = {Component("A", LineShape::Gaussian, 100.3, 1.8, 1.5e4)};
    const FitResult result = FitSpectrum(model, flat.Data());
    ASSERT_TRUE(result.ok) << result.message;
    ExpectAllFinite(result);
    // A flat background is what each of them can be: the line is found whole.
    EXPECT_NEAR(Parameter(result, "A", "position").fitted.value, 100.0, 1e-4);
    EXPECT_NEAR(Parameter(result, "A", "area").fitted.value, 2e4, 2e4 * 2e-3);
    const auto curves = FitCurves::Make(result.model, flat.Data());
    ASSERT_TRUE(curves);
    const std::vector<double> at{90.0, 100.0, 110.0};
    const std::vector<double> background = curves->Background(at);
    EXPECT_NEAR(background[0], 50.0, 1.0);
    EXPECT_NEAR(background[2], 50.0, 1.0);
  }
}

// A material's cross-section B, C, C′, D from the reference table (columns tb, tc, tcd, td).
struct CrossSection {
  double b = 0.0, c = 0.0, c_prime = 0.0, d = 0.0;
};
std::optional<CrossSection> CrossSectionOf(const std::string& material) {
  std::ifstream file(std::string(QKT_REFERENCE_DIR) + "/tougaard_cross_sections.csv");
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::stringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (fields.size() == 6 && fields[0] == material) {
      return CrossSection{std::stod(fields[2]), std::stod(fields[3]), std::stod(fields[4]), std::stod(fields[5])};
    }
  }
  return std::nullopt;
}

TEST(FitModel, FindsTheScaleOfAMaterialsTougaardBackground) {
  // Au's three-parameter cross-section: the background of a line at 84 eV kinetic energy
  // made by direct sums over the points above each one, B·Σ K(T)·P·ΔT.
  const auto au = CrossSectionOf("Au");
  ASSERT_TRUE(au) << "no Au row in tougaard_cross_sections.csv";
  auto kernel = [&](double t) {
    const double inner = au->c + au->c_prime * t * t;
    return t / (inner * inner + au->d * t * t);
  };
  Curve curve;
  for (int i = 0; i <= 400; ++i) curve.x.push_back(60.0 + 0.1 * i);
  std::vector<double> lines;
  for (double x : curve.x) lines.push_back(Gaussian(x, 84.0, 1.5, 1e4));
  for (std::size_t i = 0; i < curve.x.size(); ++i) {
    double sum = 0.0;
    for (std::size_t j = i + 1; j < curve.x.size(); ++j) {
      const double weight = j + 1 < curve.x.size() ? 0.1 : 0.05;
      sum += kernel(curve.x[j] - curve.x[i]) * weight * lines[j];
    }
    curve.y.push_back(lines[i] + 30.0 + au->b * sum);
  }
  FitModel model;
  model.from = 60.0;
  model.to = 100.0;
  model.weights = FitWeights::None;
  model.background.kind = FitBackgroundKind::Tougaard;
  model.background.scale = FreeParameter(100.0);
  model.background.tougaard_c = au->c;
  model.background.tougaard_c_prime = au->c_prime;
  model.background.tougaard_d = au->d;
  model.components = {Component("Au 4f", LineShape::Gaussian, 84.1, 1.6, 9e3)};
  const FitResult result = FitSpectrum(model, curve.Data(XScale::KineticEnergy));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_NEAR(Parameter(result, "", "scale").fitted.value, au->b, 1e-6 * au->b);
  EXPECT_NEAR(Parameter(result, "", "offset").fitted.value, 30.0, 1e-6);
  EXPECT_NEAR(Parameter(result, "Au 4f", "area").fitted.value, 1e4, 1e-3);
}

TEST(FitModel, TheCurvesForDrawingAddUp) {
  auto lines = [](double x) { return Gaussian(x, 10.0, 1.0, 500.0) + Gaussian(x, 13.0, 1.2, 300.0); };
  const Curve curve = Spectrum(5.0, 18.0, 131, lines, 20.0, 0.01, true);
  FitModel model;
  model.from = 5.0;
  model.to = 18.0;
  model.background.kind = FitBackgroundKind::ShirleyActive;
  model.components = {Component("A", LineShape::Gaussian, 10.0, 1.0, 500.0),
                      Component("B", LineShape::Gaussian, 13.0, 1.2, 300.0)};
  model.background.offset = FreeParameter(20.0);
  model.background.scale = FreeParameter(0.01);
  const auto curves = FitCurves::Make(model, curve.Data());
  ASSERT_TRUE(curves);
  const std::vector<double>& x = curves->PointsX();
  const std::vector<double> background = curves->Background(x);
  const std::vector<double> a = curves->Component(0, x);
  const std::vector<double> b = curves->Component(1, x);
  const std::vector<double> sum = curves->Sum(x);
  const std::vector<double> residuals = curves->Residuals();
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(a[i] + b[i] - background[i], sum[i], 1e-9);
    EXPECT_NEAR(residuals[i], 0.0, 1e-9) << x[i];  // the model the curve was made from
  }
  // Between the points and beyond the range.
  const std::vector<double> between = curves->Sum(std::vector<double>{10.05, 2.0, 30.0});
  EXPECT_NEAR(between[0], lines(10.05) + 20.0 + 0.01 * 600.0 * 0.5, 60.0);
  EXPECT_NEAR(between[2], 20.0, 1e-6);
}

TEST(FitModel, GuessesNearEnoughToStart) {
  auto lines = [](double x) { return Voigt(x, 531.3, 1.4, 0.3, 8e3); };
  const Curve curve = Spectrum(525.0, 538.0, 261, lines, 200.0, 0.0, true);
  const FitComponent guess = GuessComponent(curve.Data(), std::nullopt, LineShape::Voigt, 525.0, 538.0, "O 1s");
  EXPECT_NEAR(guess.position.value, 531.3, 0.05);
  EXPECT_NEAR(guess.fwhm.value, 1.4, 0.15);
  EXPECT_NEAR(guess.area.value, 8e3, 0.2 * 8e3);
  EXPECT_FALSE(guess.position.guess || guess.fwhm.guess || guess.area.guess);
  // A model that leaves its lines' starts open fits from the guesses.
  FitModel model;
  model.from = 525.0;
  model.to = 538.0;
  model.background.kind = FitBackgroundKind::Linear;
  FitComponent open;
  open.name = "O 1s";
  open.shape = LineShape::Voigt;
  open.position = GuessedParameter();
  open.fwhm = GuessedParameter();
  open.area = GuessedParameter();
  open.mix = GuessedParameter();
  model.components = {open};
  const FitResult result = FitSpectrum(model, curve.Data());
  ASSERT_TRUE(result.ok) << result.message;
  // (The end means of a Voigt's range hold some of its tails: the held line lies a little high.)
  EXPECT_NEAR(Parameter(result, "O 1s", "position").fitted.value, 531.3, 1e-3);
  EXPECT_FALSE(result.model.components[0].area.guess);
}

TEST(FitModel, RefusesOrFailsWithAReasonAndNoNaN) {
  auto lines = [](double x) { return Gaussian(x, 10.0, 1.0, 500.0); };
  const Curve good = Spectrum(5.0, 15.0, 101, lines, 20.0, 0.0, true);
  FitModel base;
  base.from = 5.0;
  base.to = 15.0;
  base.background.kind = FitBackgroundKind::Linear;
  base.components = {Component("A", LineShape::Gaussian, 10.0, 1.0, 500.0)};
  const double nan = std::numeric_limits<double>::quiet_NaN();

  struct Case {
    std::string what;
    FitModel model;
    Curve curve;
    XScale scale;
    std::string message;  // a part of the reason
  };
  std::vector<Case> cases;
  auto with = [&](std::string what, auto&& change, std::string message, Curve curve = {},
                  XScale scale = XScale::KineticEnergy) {
    FitModel model = base;
    change(model);
    cases.push_back({std::move(what), model, curve.x.empty() ? good : curve, scale, std::move(message)});
  };
  with(
      "an empty range", [](FitModel& m) { m.from = 100.0, m.to = 200.0; }, "没有数据点");
  with(
      "one point", [](FitModel& m) { m.from = 10.0, m.to = 10.0; }, "至少");
  with(
      "one point without a background",
      [](FitModel& m) {
        m.from = 10.0, m.to = 10.0;
        m.background.kind = FitBackgroundKind::None;
      },
      "少于");
  with(
      "a circle of links",
      [](FitModel& m) {
        FitComponent b = m.components[0];
        b.name = "B";
        b.position.link = "A";
        m.components[0].position.link = "B";
        m.components.push_back(b);
      },
      "成环");
  with(
      "a link to a missing component", [](FitModel& m) { m.components[0].area.link = "Z"; },
      "成分 \"A\" 的参数 area 关联的成分 \"Z\" 不存在");
  with(
      "a link to a parameter the other lacks",
      [](FitModel& m) {
        FitComponent b = Component("B", LineShape::Voigt, 12.0, 1.0, 100.0, 0.3);
        b.mix.link = "A";
        m.components.push_back(b);
      },
      "没有这个参数");
  with(
      "bounds that exclude the start", [](FitModel& m) { m.components[0].fwhm.max = 0.5; },
      "成分 \"A\" 的参数 fwhm 的初值");
  with(
      "two components of one name", [](FitModel& m) { m.components.push_back(m.components[0]); }, "重复");
  with(
      "a start that is not a number", [nan](FitModel& m) { m.components[0].area.value = nan; }, "非有限");
  with(
      "Tougaard on channels", [](FitModel& m) { m.background.kind = FitBackgroundKind::Tougaard; }, "能量标度", good,
      XScale::Channels);
  Curve nan_curve = good;
  nan_curve.y[50] = nan;
  with(
      "NaN in the data", [](FitModel&) {}, "第 51 点的 y", nan_curve);
  Curve huge = good;
  huge.y[50] = 1e300;
  with(
      "a huge count", [](FitModel&) {}, "第 51 点的 y", huge);
  Curve zeros = good;
  std::fill(zeros.y.begin(), zeros.y.end(), 0.0);
  with(
      "all counts zero", [](FitModel&) {}, "", zeros);
  Curve unsorted = good;
  std::swap(unsorted.x[3], unsorted.x[4]);
  with(
      "x not monotonic", [](FitModel&) {}, "单调", unsorted);
  with(
      "more free parameters than points",
      [](FitModel& m) {
        m.from = 9.85, m.to = 10.15;
        m.background.kind = FitBackgroundKind::None;
        m.background.offset = FreeParameter(0.0);
      },
      "少于");
  with(
      "a width of zero to start", [](FitModel& m) { m.components[0].fwhm = FreeParameter(0.0); }, "");

  for (const Case& c : cases) {
    const FitResult result = FitSpectrum(c.model, c.curve.Data(c.scale));
    if (c.what == "all counts zero" || c.what == "a width of zero to start" ||
        c.what == "a line far outside the range") {
      // Fitted or not: never a NaN.
      if (result.ok) {
        ExpectAllFinite(result);
      } else {
        EXPECT_FALSE(result.message.empty()) << c.what;
      }
      continue;
    }
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << c.what << ": " << result.message;
    if (c.what != "a start that is not a number") {  // NaN is not equal to itself
      EXPECT_EQ(result.model, c.model) << c.what << ": a failed fit keeps the values it was given";
    }
    EXPECT_FALSE(FitCurves::Make(c.model, c.curve.Data(c.scale)) && FitModelRefusal(c.model, c.curve.Data(c.scale)))
        << c.what;
  }
}

}  // namespace
}  // namespace qkt::analysis

namespace qkt::analysis {
namespace {

// A Voigt line fitted to a Gaussian one ends with its mix on the bound 0.
// Its height's error is held to an independent propagation: the height
// from libcerf's voigt() at the line's position, its gradient by one-sided
// differences that stay inside the bounds (mix ≥ 0), through the
// covariance the result gives (errors and correlations). A central
// difference across the bound reads the line at a negative Lorentzian
// width and made the error some thousand times too large. SciPy's wofz
// on the fit of samples/c1s_narrow.dat over 620–680 eV (E = 100 + 0.5·ch)
// gives 337.644 for what the engine now gives 337.670 (it was 2383577).
TEST(FitModel, AHeightsErrorAtABoundStaysInsideIt) {
  Curve curve;
  std::uint32_t state = 12345;
  for (int i = 0; i <= 120; ++i) {
    const double x = 620.0 + 0.5 * i;
    state = state * 1664525u + 1013904223u;
    const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 2.0;
    const double y = 15000.0 - 30.0 * (x - 650.0) + Gaussian(x, 649.8, 28.3, 1.4e6);
    curve.x.push_back(x);
    curve.y.push_back(std::round(y + noise * std::sqrt(y)));
  }
  FitModel model;
  model.from = 620.0;
  model.to = 680.0;
  model.background.kind = FitBackgroundKind::Linear;
  FitComponent line;
  line.name = "C-C";
  line.shape = LineShape::Voigt;
  line.position = GuessedParameter();
  line.fwhm = GuessedParameter();
  line.area = GuessedParameter();
  line.mix = GuessedParameter();
  model.components.push_back(line);
  const FitResult result = FitSpectrum(model, curve.Data());
  ASSERT_TRUE(result.ok) << result.message;
  const std::size_t count = result.parameters.size();
  std::vector<double> value(count), error(count);
  std::size_t mix = count;
  for (std::size_t k = 0; k < count; ++k) {
    value[k] = result.parameters[k].fitted.value;
    error[k] = result.parameters[k].fitted.error;
    if (result.parameters[k].name == "mix") mix = k;
  }
  ASSERT_LT(mix, count);
  ASSERT_TRUE(result.parameters[mix].at_bound);
  ASSERT_LT(value[mix], 1e-6);
  const auto slot = [&](const char* name) {
    for (std::size_t k = 0; k < count; ++k) {
      if (result.parameters[k].component == "C-C" && result.parameters[k].name == name) return k;
    }
    return count;
  };
  const std::size_t position = slot("position"), fwhm = slot("fwhm"), area = slot("area");
  const auto height = [&](const std::vector<double>& v) {
    return Voigt(v[position], v[position], v[fwhm], v[mix], v[area]);
  };
  std::vector<double> gradient(count, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    if (!(error[k] > 0.0)) continue;
    std::vector<double> up = value, down = value;
    up[k] += 1e-3 * error[k];
    down[k] = k == mix ? std::max(0.0, value[k] - 1e-3 * error[k]) : value[k] - 1e-3 * error[k];
    gradient[k] = (height(up) - height(down)) / (up[k] - down[k]);
  }
  double variance = 0.0;
  for (std::size_t a = 0; a < count; ++a) {
    for (std::size_t b = 0; b < count; ++b) {
      variance += gradient[a] * gradient[b] * result.correlation[a * count + b] * error[a] * error[b];
    }
  }
  const FitValue& fitted = result.components[0].height;
  EXPECT_NEAR(fitted.value, height(value), 1e-6 * fitted.value);
  EXPECT_NEAR(fitted.error, std::sqrt(variance), 2e-3 * std::sqrt(variance));
  // The same line fitted as a Gaussian: its height's error is of the same size.
  model.components[0].shape = LineShape::Gaussian;
  const FitResult gaussian = FitSpectrum(model, curve.Data());
  ASSERT_TRUE(gaussian.ok) << gaussian.message;
  EXPECT_LT(fitted.error, 2.0 * gaussian.components[0].height.error);
}

}  // namespace
}  // namespace qkt::analysis
