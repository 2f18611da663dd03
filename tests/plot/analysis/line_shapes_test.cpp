// The line shapes against what they must be: unit areas (numerically), the
// Voigt against libcerf's voigt() and its width against Olivero–Longbothum,
// the analytic derivatives against differences, the Doniach–Šunjić line's
// scaling over the range, its tail side and its limit α = 0 (the Voigt).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "plot/analysis/faddeeva.h"
#include "plot/analysis/line_shapes.h"

extern "C" {
double voigt(double x, double sigma, double gamma);  // libcerf
void qkt_faddeeva(double x, double y, double* re, double* im);
}

namespace qkt::analysis {
namespace {

std::vector<double> Grid(double from, double to, std::size_t n) {
  std::vector<double> x(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = from + (to - from) * static_cast<double>(i) / static_cast<double>(n - 1);
  return x;
}

std::vector<double> Unit(LineShape shape, const LineParameters& p, const LineContext& context,
                         const std::vector<double>& x) {
  LineValues values;
  EXPECT_TRUE(UnitLine(shape, p, context, x, false, values));
  return values.value;
}

// Simpson's rule over an odd number of equally spaced points.
double Simpson(const std::vector<double>& x, const std::vector<double>& y) {
  const double h = x[1] - x[0];
  double sum = y.front() + y.back();
  for (std::size_t i = 1; i + 1 < y.size(); ++i) sum += (i % 2 ? 4.0 : 2.0) * y[i];
  return sum * h / 3.0;
}

TEST(LineShapes, ShapesWithoutLorentzianTailsHaveUnitArea) {
  // Over ±12 widths the Gaussian parts have nothing left outside; the product's Lorentzian
  // factor is tamed by its Gaussian one for m < 1.
  const LineContext context;
  const std::vector<double> x = Grid(-12.0 * 1.3 + 5.0, 12.0 * 1.3 + 5.0, 24001);
  for (double mix : {0.0, 0.3, 0.7, 0.95}) {
    const double area = Simpson(x, Unit(LineShape::GlProduct, {5.0, 1.3, mix, 0.0}, context, x));
    EXPECT_NEAR(area, 1.0, 1e-9) << "gl-product, mix " << mix;
  }
  EXPECT_NEAR(Simpson(x, Unit(LineShape::Gaussian, {5.0, 1.3, 0.0, 0.0}, context, x)), 1.0, 1e-12);
}

TEST(LineShapes, LorentzianPartsHaveUnitAreaWithTheirTails) {
  // Over ±L the Lorentzian of FWHM F misses 1 − (2/π)·atan(2L/F) of its area.
  const LineContext context;
  const double f = 0.8;
  const double l = 400.0;
  const std::vector<double> x = Grid(-l, l, 400001);
  const double missing = 1.0 - 2.0 / std::numbers::pi * std::atan(2.0 * l / f);
  EXPECT_NEAR(Simpson(x, Unit(LineShape::Lorentzian, {0.0, f, 0.0, 0.0}, context, x)) + missing, 1.0, 1e-9);
  const double mix = 0.4;
  EXPECT_NEAR(Simpson(x, Unit(LineShape::GlSum, {0.0, f, mix, 0.0}, context, x)) + mix * missing, 1.0, 1e-9);
}

TEST(LineShapes, TheVoigtIsLibcerfsAndItsWidthOliveroLongbothums) {
  const LineContext context;
  for (double mix : {0.0, 0.2, 0.5, 0.9}) {
    const double f = 1.1;
    const VoigtWidths widths = VoigtWidthsOf(f, mix);
    EXPECT_NEAR(OliveroFwhm(widths.gaussian, widths.lorentzian), f, 1e-12) << mix;
    const double sigma = widths.gaussian / (2.0 * std::sqrt(2.0 * std::numbers::ln2));
    const double gamma = widths.lorentzian / 2.0;
    const std::vector<double> x = Grid(280.0, 290.0, 2001);
    const std::vector<double> ours = Unit(LineShape::Voigt, {284.3, f, mix, 0.0}, context, x);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double theirs = voigt(x[i] - 284.3, sigma, gamma);
      EXPECT_NEAR(ours[i], theirs, 1e-13 * std::max(theirs, 1e-3)) << "mix " << mix << " at " << x[i];
    }
    // The width at half of the top, measured: Olivero–Longbothum are good to 2·10⁻⁴.
    const double top = ours[(x.size() - 1) * 43 / 100];  // 284.3 lies on the grid
    double left = 0.0;
    double right = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
      if (ours[i - 1] < top / 2 && ours[i] >= top / 2) {
        left = x[i - 1] + (x[i] - x[i - 1]) * (top / 2 - ours[i - 1]) / (ours[i] - ours[i - 1]);
      }
      if (ours[i - 1] >= top / 2 && ours[i] < top / 2) {
        right = x[i - 1] + (x[i] - x[i - 1]) * (ours[i - 1] - top / 2) / (ours[i - 1] - ours[i]);
      }
    }
    EXPECT_NEAR(right - left, f, 2.5e-4 * f) << mix;
  }
}

TEST(LineShapes, TheContinuedFractionIsLibcerfs) {
  // Where w is taken from its continued fraction here, libcerf takes the same one; taken
  // along a line of points, eight at a time, the values are the same again.
  const std::vector<double> xs{-30.0, -12.5, -8.1, 0.3, 6.05, 7.3, 9.9, 15.0, 27.0, 29.0, 300.0, 5000.0, 2e7};
  for (double y : {0.0, 1e-9, 0.11, 0.5, 3.0, 7.5, 20.0}) {
    std::vector<Complex> along(xs.size());
    FaddeevaAlong(xs, y, along);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      double re = 0.0;
      double im = 0.0;
      qkt_faddeeva(xs[i], y, &re, &im);
      const double size = std::hypot(re, im);
      for (const Complex& w : {Faddeeva(xs[i], y), along[i]}) {
        EXPECT_NEAR(w.re, re, 1e-14 * size) << xs[i] << " + " << y << "i";
        EXPECT_NEAR(w.im, im, 1e-14 * size) << xs[i] << " + " << y << "i";
      }
    }
  }
}

TEST(LineShapes, DerivativesAgreeWithDifferences) {
  struct Case {
    LineShape shape;
    LineParameters p;
  };
  const std::vector<Case> cases = {
      {LineShape::Gaussian, {10.0, 1.5, 0.0, 0.0}},      {LineShape::Lorentzian, {10.0, 1.5, 0.0, 0.0}},
      {LineShape::GlSum, {10.0, 1.5, 0.35, 0.0}},        {LineShape::GlProduct, {10.0, 1.5, 0.3, 0.0}},
      {LineShape::GlProduct, {10.0, 1.5, 0.999, 0.0}},   {LineShape::Voigt, {10.0, 1.5, 0.25, 0.0}},
      {LineShape::Voigt, {10.0, 1.5, 0.0, 0.0}},         {LineShape::DoniachSunjic, {10.0, 1.5, 0.5, 0.12}},
      {LineShape::DoniachSunjic, {10.0, 1.5, 1.0, 0.2}},
  };
  const LineContext context{0.0, 20.0, false};
  const std::vector<double> x = Grid(4.0, 16.0, 97);
  for (const Case& c : cases) {
    LineValues values;
    ASSERT_TRUE(UnitLine(c.shape, c.p, context, x, true, values)) << LineShapeName(c.shape);
    auto check = [&](double LineParameters::*member, const std::vector<double>& derivative, const char* name,
                     double low, double high) {
      const double h = 1e-6;
      LineParameters up = c.p;
      LineParameters down = c.p;
      up.*member = std::min(c.p.*member + h, high);
      down.*member = std::max(c.p.*member - h, low);
      const std::vector<double> a = Unit(c.shape, up, context, x);
      const std::vector<double> b = Unit(c.shape, down, context, x);
      double scale = 0.0;
      for (double d : derivative) scale = std::max(scale, std::abs(d));
      for (std::size_t i = 0; i < x.size(); ++i) {
        const double difference = (a[i] - b[i]) / (up.*member - down.*member);
        EXPECT_NEAR(derivative[i], difference, 1e-5 * scale)
            << LineShapeName(c.shape) << " d/d" << name << " at " << x[i];
      }
    };
    check(&LineParameters::position, values.d_position, "position", -1e9, 1e9);
    check(&LineParameters::fwhm, values.d_fwhm, "fwhm", 0.0, 1e9);
    if (LineShapeHasMix(c.shape)) check(&LineParameters::mix, values.d_mix, "mix", 0.0, 1.0);
    if (LineShapeHasAsymmetry(c.shape)) check(&LineParameters::asymmetry, values.d_asymmetry, "asymmetry", 0.0, 1.0);
  }
}

TEST(LineShapes, ADoniachSunjicLineHasUnitAreaOverTheRangeAndItsTailBelowInKineticEnergy) {
  const std::vector<double> x = Grid(270.0, 300.0, 30001);
  for (bool binding : {false, true}) {
    const LineContext context{270.0, 300.0, binding};
    const LineParameters p{285.0, 1.2, 0.6, 0.15};
    const std::vector<double> line = Unit(LineShape::DoniachSunjic, p, context, x);
    EXPECT_NEAR(Simpson(x, line), 1.0, 1e-6) << binding;
    // Three widths from the position: the tail is on the low side in kinetic energy, the high side in binding energy.
    const double low = Unit(LineShape::DoniachSunjic, p, context, {285.0 - 3.6})[0];
    const double high = Unit(LineShape::DoniachSunjic, p, context, {285.0 + 3.6})[0];
    EXPECT_GT(binding ? high : low, 2.0 * (binding ? low : high)) << binding;
  }
}

TEST(LineShapes, ADoniachSunjicLineWithoutAsymmetryIsTheVoigt) {
  const LineContext context{280.0, 290.0, false};
  const std::vector<double> x = Grid(280.0, 290.0, 1001);
  for (double mix : {0.2, 0.5, 0.8}) {
    const std::vector<double> ds = Unit(LineShape::DoniachSunjic, {284.0, 1.0, mix, 0.0}, context, x);
    const std::vector<double> v = Unit(LineShape::Voigt, {284.0, 1.0, mix, 0.0}, context, x);
    // The Voigt has unit area over all x, the line over the range: their ratio is the Voigt's share in the range.
    const double share = Simpson(x, v);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(ds[i] * share, v[i], 1e-8 * v[i] + 1e-12) << mix;
  }
}

TEST(LineShapes, RefusesParametersThatGiveNoLine) {
  const LineContext context{0.0, 10.0, false};
  const std::vector<double> x{1.0, 2.0};
  LineValues values;
  EXPECT_FALSE(UnitLine(LineShape::Gaussian, {5.0, 0.0, 0.0, 0.0}, context, x, true, values));
  EXPECT_FALSE(UnitLine(LineShape::Voigt, {5.0, 1.0, 1.5, 0.0}, context, x, true, values));
  EXPECT_FALSE(UnitLine(LineShape::DoniachSunjic, {5.0, 1.0, 0.5, 1.0}, context, x, true, values));
  EXPECT_FALSE(UnitLine(LineShape::DoniachSunjic, {5.0, 1.0, 0.0, 0.1}, context, x, true, values));
  EXPECT_FALSE(UnitLine(LineShape::DoniachSunjic, {5.0, 1.0, 0.5, 0.1}, LineContext{3.0, 3.0, false}, x, true, values));
  EXPECT_FALSE(UnitLine(LineShape::Lorentzian, {std::nan(""), 1.0, 0.0, 0.0}, context, x, true, values));
}

TEST(LineShapes, TheGlProductsAreaIsItsIntegral) {
  EXPECT_NEAR(GlProductArea(0.0), std::sqrt(std::numbers::pi / (4.0 * std::numbers::ln2)), 1e-15);
  EXPECT_NEAR(GlProductArea(1.0), std::numbers::pi / 2.0, 1e-15);
  EXPECT_NEAR(GlProductArea(1e-300), GlProductArea(0.0), 1e-12);  // continuous at the Gaussian end
}

}  // namespace
}  // namespace qkt::analysis
