// The unit line shapes and their derivatives (see line_shapes.h for the
// formulas). Each is computed over a whole span of x at once, so that what a
// shape's points share (its widths, its normalisation) is worked out once.
#include "plot/analysis/line_shapes.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "plot/analysis/faddeeva.h"

extern "C" {
void qkt_faddeeva(double x, double y, double* re, double* im);
double qkt_erfcx(double x);
}

namespace qkt::analysis {

namespace {

// Where libcerf (S. G. Johnson's Faddeeva algorithms) takes the Laplace
// continued fraction of w, for Im z ≥ 0: far from the real axis, or far along it.
bool InContinuedFraction(double x, double y) {
  const double ax = std::abs(x);
  return y > 7.0 || (ax > 6.0 && (y > 0.1 || (ax > 8.0 && y > 1e-10) || ax > 28.0));
}

// That continued fraction, with the same number of terms as libcerf takes,
// in real arithmetic: the same values, without the cost of C99's complex
// multiplication and division in each of libcerf's steps.
Complex ContinuedFraction(double x, double y) {
  constexpr double kInverseSqrtPi = 0.56418958354775628694807945156;
  const double ax = std::abs(x);
  if (ax + y > 4000.0) {
    if (ax + y > 1e7) {  // w = i/(√π z), scaled against overflow
      if (ax > y) {
        const double yx = y / x;
        const double denominator = kInverseSqrtPi / (x + yx * y);
        return {denominator * yx, denominator};
      }
      const double xy = x / y;
      const double denominator = kInverseSqrtPi / (xy * x + y);
      return {denominator, denominator * xy};
    }
    // w = i/√π · z/(z² − ½)
    const double dr = x * x - y * y - 0.5;
    const double di = 2.0 * x * y;
    const double denominator = kInverseSqrtPi / (dr * dr + di * di);
    return {denominator * (x * di - y * dr), denominator * (x * dr + y * di)};
  }
  constexpr double c0 = 3.9, c1 = 11.398, c2 = 0.08254, c3 = 0.1421, c4 = 0.2023;
  const double nu = std::floor(c0 + c1 / (c2 * ax + c3 * y + c4));
  // libcerf evaluates z − ½/(z − 1/(z − 3⁄2/(… (z − ν_max/z)))) from the inside out,
  // with ν_max = (ν − 1)/2 in steps of ½, one division a step; the same convergent is
  // taken here from the outside in (Wallis' recurrence, A_k = z·A_{k−1} − (k/2)·A_{k−2},
  // B_k likewise), with a single division at the end.
  const int steps = static_cast<int>(std::lround(nu - 1.0));
  double ar = 1.0, ai = 0.0;  // A_{k−2}
  double br = x, bi = y;      // A_{k−1}
  double cr = 0.0, ci = 0.0;  // B_{k−2}
  double dr = 1.0, di = 0.0;  // B_{k−1}
  for (int k = 1; k <= steps; ++k) {
    const double a = -0.5 * k;
    const double nr = x * br - y * bi + a * ar;
    const double ni = x * bi + y * br + a * ai;
    const double mr = x * dr - y * di + a * cr;
    const double mi = x * di + y * dr + a * ci;
    ar = br, ai = bi, br = nr, bi = ni;
    cr = dr, ci = di, dr = mr, di = mi;
  }
  // w = i/√π · B/A
  const double norm = br * br + bi * bi;
  const double qr = (dr * br + di * bi) / norm;
  const double qi = (di * br - dr * bi) / norm;
  return {-kInverseSqrtPi * qi, kInverseSqrtPi * qr};
}

// The number of terms libcerf's continued fraction takes at x + iy (ax + y ≤ 4000).
int ContinuedFractionSteps(double ax, double y) {
  constexpr double c0 = 3.9, c1 = 11.398, c2 = 0.08254, c3 = 0.1421, c4 = 0.2023;
  return static_cast<int>(std::lround(std::floor(c0 + c1 / (c2 * ax + c3 * y + c4)) - 1.0));
}

}  // namespace

void FaddeevaAlong(std::span<const double> x, double y, std::span<Complex> out) {
  // Wallis' recurrence (as in ContinuedFraction) for eight points at once, each
  // with the most terms any of them takes: eight independent chains that the
  // processor overlaps, where one point's steps wait on each other. More terms
  // than libcerf's only bring the convergent nearer to w.
  constexpr std::size_t kBatch = 8;
  constexpr double kInverseSqrtPi = 0.56418958354775628694807945156;
  std::size_t batch[kBatch];
  std::size_t filled = 0;
  auto run = [&] {
    int steps = 0;
    double xs[kBatch], ar[kBatch], ai[kBatch], br[kBatch], bi[kBatch], cr[kBatch], ci[kBatch], dr[kBatch], di[kBatch];
    for (std::size_t j = 0; j < kBatch; ++j) {
      xs[j] = j < filled ? x[batch[j]] : x[batch[0]];
      steps = std::max(steps, ContinuedFractionSteps(std::abs(xs[j]), y));
      ar[j] = 1.0, ai[j] = 0.0, br[j] = xs[j], bi[j] = y, cr[j] = 0.0, ci[j] = 0.0, dr[j] = 1.0, di[j] = 0.0;
    }
    for (int k = 1; k <= steps; ++k) {
      const double a = -0.5 * k;
      for (std::size_t j = 0; j < kBatch; ++j) {
        const double nr = xs[j] * br[j] - y * bi[j] + a * ar[j];
        const double ni = xs[j] * bi[j] + y * br[j] + a * ai[j];
        const double mr = xs[j] * dr[j] - y * di[j] + a * cr[j];
        const double mi = xs[j] * di[j] + y * dr[j] + a * ci[j];
        ar[j] = br[j], ai[j] = bi[j], br[j] = nr, bi[j] = ni;
        cr[j] = dr[j], ci[j] = di[j], dr[j] = mr, di[j] = mi;
      }
    }
    for (std::size_t j = 0; j < filled; ++j) {
      const double norm = br[j] * br[j] + bi[j] * bi[j];
      const double qr = (dr[j] * br[j] + di[j] * bi[j]) / norm;
      const double qi = (di[j] * br[j] - dr[j] * bi[j]) / norm;
      out[batch[j]] = {-kInverseSqrtPi * qi, kInverseSqrtPi * qr};
    }
    filled = 0;
  };
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double ax = std::abs(x[i]);
    if (y >= 0.0 && std::isfinite(x[i]) && std::isfinite(y) && InContinuedFraction(x[i], y) && ax + y <= 4000.0) {
      batch[filled++] = i;
      if (filled == kBatch) run();
    } else {
      out[i] = Faddeeva(x[i], y);
    }
  }
  if (filled > 0) run();
}

Complex Faddeeva(double x, double y) {
  if (y >= 0.0 && std::isfinite(x) && std::isfinite(y) && InContinuedFraction(x, y)) return ContinuedFraction(x, y);
  Complex w;
  qkt_faddeeva(x, y, &w.re, &w.im);
  return w;
}

double ScaledErfc(double x) { return qkt_erfcx(x); }

namespace {

using std::numbers::ln2;
using std::numbers::pi;
const double kSqrt2 = std::numbers::sqrt2;
const double kSqrtPi = std::sqrt(pi);
const double kSqrt2Pi = std::sqrt(2.0 * pi);
// The FWHM of a Gaussian over its σ.
const double kFwhmPerSigma = 2.0 * std::sqrt(2.0 * ln2);
// Olivero–Longbothum's coefficients.
constexpr double kOlA = 0.5346;
constexpr double kOlB = 0.2166;

void Resize(LineValues& out, std::size_t n, bool derivatives, LineShape shape) {
  out.value.assign(n, 0.0);
  const std::size_t d = derivatives ? n : 0;
  out.d_position.assign(d, 0.0);
  out.d_fwhm.assign(d, 0.0);
  out.d_mix.assign(LineShapeHasMix(shape) ? d : 0, 0.0);
  out.d_asymmetry.assign(LineShapeHasAsymmetry(shape) ? d : 0, 0.0);
}

// √((1 − 0.5346m)² − 0.2166m²), the Gaussian share of the width, and its
// derivative by m; kept above 0 where it would reach it (m within 3·10⁻⁶ of 1,
// where Olivero–Longbothum give a Lorentzian a width 3·10⁻⁶ too large).
struct GaussianShare {
  double g;
  double dg;
};
GaussianShare GaussianShareOf(double mix) {
  const double a = 1.0 - kOlA * mix;
  const double g2 = std::max(a * a - kOlB * mix * mix, 1e-16);
  const double g = std::sqrt(g2);
  return {g, (-kOlA * a - kOlB * mix) / g};
}

// (1 − m)·Gaussian + m·Lorentzian of width F (m = 0: the Gaussian alone).
void GlSum(double mix, bool has_mix, const LineParameters& p, std::span<const double> x, bool derivatives,
           LineValues& out) {
  const double f = p.fwhm;
  const double gauss_norm = std::sqrt(4.0 * ln2 / pi) / f;
  const double lorentz_norm = 2.0 / (pi * f);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double u = x[i] - p.position;
    const double t2 = u * u / (f * f);
    const double gauss = mix < 1.0 ? gauss_norm * std::exp(-4.0 * ln2 * t2) : 0.0;
    const double q = 1.0 + 4.0 * t2;
    const double lorentz = mix > 0.0 ? lorentz_norm / q : 0.0;
    out.value[i] = (1.0 - mix) * gauss + mix * lorentz;
    if (!derivatives) continue;
    // d/du and d/dF of each, then the mix of them.
    const double gauss_du = gauss * (-8.0 * ln2 * u / (f * f));
    const double lorentz_du = -lorentz * (8.0 * u / (f * f)) / q;
    const double gauss_df = gauss * (-1.0 / f + 8.0 * ln2 * t2 / f);
    const double lorentz_df = -lorentz / f + lorentz * (8.0 * t2 / f) / q;
    out.d_position[i] = -((1.0 - mix) * gauss_du + mix * lorentz_du);
    out.d_fwhm[i] = (1.0 - mix) * gauss_df + mix * lorentz_df;
    if (has_mix) out.d_mix[i] = lorentz - gauss;
  }
}

void GlProduct(const LineParameters& p, std::span<const double> x, bool derivatives, LineValues& out) {
  const double f = p.fwhm;
  const double m = p.mix;
  const double a = 4.0 * ln2 * (1.0 - m);
  const double b = 4.0 * m;
  const double area = GlProductArea(m);
  // dI/dm by a central difference of the closed form (one-sided at the ends).
  constexpr double h = 1e-7;
  const double m_up = std::min(m + h, 1.0);
  const double m_down = std::max(m - h, 0.0);
  const double darea = (GlProductArea(m_up) - GlProductArea(m_down)) / (m_up - m_down);
  const double norm = 1.0 / (f * area);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = (x[i] - p.position) / f;
    const double t2 = t * t;
    const double q = 1.0 + b * t2;
    const double shape = std::exp(-a * t2) / q;
    out.value[i] = shape * norm;
    if (!derivatives) continue;
    const double dshape_dt = shape * (-2.0 * a * t - 2.0 * b * t / q);
    out.d_position[i] = -dshape_dt / f * norm;
    out.d_fwhm[i] = dshape_dt * (-t / f) * norm - out.value[i] / f;
    const double dshape_dm = shape * (4.0 * ln2 * t2 - 4.0 * t2 / q);
    out.d_mix[i] = dshape_dm * norm - out.value[i] * darea / area;
  }
}

void Voigt(const LineParameters& p, std::span<const double> x, bool derivatives, LineValues& out) {
  const double f = p.fwhm;
  const double m = p.mix;
  const GaussianShare share = GaussianShareOf(m);
  const double sigma = f * share.g / kFwhmPerSigma;
  const double gamma = m * f / 2.0;
  const double scale = 1.0 / (sigma * kSqrt2);  // z = (u + iγ)·scale
  const double norm = 1.0 / (sigma * kSqrt2Pi);
  const double dsigma_df = share.g / kFwhmPerSigma;
  const double dsigma_dm = f * share.dg / kFwhmPerSigma;
  const double zi = gamma * scale;
  std::vector<double> z(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) z[i] = (x[i] - p.position) * scale;
  std::vector<Complex> ws(x.size());
  FaddeevaAlong(z, zi, ws);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double zr = z[i];
    const Complex w = ws[i];
    const double value = w.re * norm;
    out.value[i] = value;
    if (!derivatives) continue;
    // w′(z) = −2z·w(z) + 2i/√π
    const double dwr = -2.0 * (zr * w.re - zi * w.im);
    const double dwi = -2.0 * (zr * w.im + zi * w.re) + 2.0 / kSqrtPi;
    const double d_u = dwr * scale * norm;
    const double d_gamma = -dwi * scale * norm;
    const double d_sigma = -(dwr * zr - dwi * zi) / sigma * norm - value / sigma;
    out.d_position[i] = -d_u;
    out.d_fwhm[i] = d_sigma * dsigma_df + d_gamma * m / 2.0;
    out.d_mix[i] = d_sigma * dsigma_dm + d_gamma * f / 2.0;
  }
}

// e^z − 1 without the loss of the subtraction for small z.
std::complex<double> ComplexExpm1(std::complex<double> z) {
  const double s = std::sin(z.imag() / 2.0);
  return {std::expm1(z.real()) * std::cos(z.imag()) - 2.0 * s * s, std::exp(z.real()) * std::sin(z.imag())};
}

// The Doniach–Šunjić line without its factor Γ(1 − α), which its scaling to
// unit area over the range takes out, is Re[e^{iπα/2}·(γ − iu)^{α−1}] =
// cos(πα/2 + (1 − α)·atan(u/γ))/(γ² + u²)^((1−α)/2); its integral from ua to ub is
// Re[e^{iπα/2}·i·((γ − iu_b)^α − (γ − iu_a)^α)/α]
// (at α = 0 the Lorentzian's arctangents).
double DoniachSunjicIntegral(double ua, double ub, double gamma, double alpha) {
  const std::complex<double> la = std::log(std::complex<double>(gamma, -ua));
  const std::complex<double> lb = std::log(std::complex<double>(gamma, -ub));
  std::complex<double> difference;
  if (alpha == 0.0) {
    difference = lb - la;
  } else {
    difference = std::exp(alpha * la) * ComplexExpm1(alpha * (lb - la)) / alpha;
  }
  const std::complex<double> phase = std::polar(1.0, pi * alpha / 2.0);
  return (phase * std::complex<double>(0.0, 1.0) * difference).real();
}

// The number K of the Gaussian convolution's nodes each side of 0 (see
// GaussianRuleOf): a step h of a quarter of the narrower of γ and σ, whose
// trapezoid rule errs by about exp(−2π·4) ≈ 10⁻¹¹ (the line's branch points
// lie γ off the real axis; a step of γ/2.5 erred by 10⁻⁷, which showed in χ²
// beside lmfit's). At most 512: enough down to σ/γ = 16.5 (a mix of 0.05);
// below it the Lorentzian core is narrower than four steps, and the line is
// computed less exactly rather than at ever greater cost.
constexpr int kMostNodes = 512;
int DoniachSunjicNodes(double gamma, double sigma) {
  if (!(sigma > 0.0)) return 0;
  const double h = std::min(gamma, sigma) / 4.0;
  return static_cast<int>(std::min(std::ceil(8.0 * sigma / h), static_cast<double>(kMostNodes)));
}

// The Gaussian's nodes in units of σ, s_k = 8k/K for |k| ≤ K, and their
// weights, exp(−s_k²/2) summing to 1 (one node at 0 without a Gaussian).
// With the nodes fixed in units of σ the rule is a smooth function of σ, so
// that its derivatives are those of the values it gives.
struct GaussianRule {
  std::vector<double> s, w;
};
GaussianRule GaussianRuleOf(int nodes) {
  GaussianRule rule;
  if (nodes <= 0) {
    rule.s.assign(1, 0.0);
    rule.w.assign(1, 1.0);
    return rule;
  }
  double total = 0.0;
  for (int k = -nodes; k <= nodes; ++k) {
    const double s = 8.0 * k / nodes;
    rule.s.push_back(s);
    rule.w.push_back(std::exp(-0.5 * s * s));
    total += rule.w.back();
  }
  for (double& w : rule.w) w /= total;
  return rule;
}

// The unbroadened line at v and what its derivatives need:
// P = (γ − iv)^{α−1}, the logarithm L of γ − iv, and Q = P/(γ − iv).
struct DoniachSunjicPoint {
  std::complex<double> p, l, q;
};
DoniachSunjicPoint DoniachSunjicPointAt(double v, double gamma, double alpha) {
  DoniachSunjicPoint point;
  const std::complex<double> base(gamma, -v);
  point.l = std::log(base);
  point.p = std::exp((alpha - 1.0) * point.l);
  point.q = point.p / base;
  return point;
}

// The line's geometry: its widths, its direction, its range in u.
struct DoniachSunjicGeometry {
  double gamma, sigma, direction, ua, ub;
};
DoniachSunjicGeometry GeometryOf(const LineParameters& p, const LineContext& context) {
  DoniachSunjicGeometry g{};
  g.gamma = p.mix * p.fwhm / 2.0;
  g.sigma = p.mix >= 1.0 ? 0.0 : p.fwhm * GaussianShareOf(p.mix).g / kFwhmPerSigma;
  // u runs along the line with its tail towards negative u.
  g.direction = context.tail_to_high_x ? -1.0 : 1.0;
  g.ua = g.direction > 0.0 ? context.from - p.position : p.position - context.to;
  g.ub = g.direction > 0.0 ? context.to - p.position : p.position - context.from;
  return g;
}

// The line's area over the range: Σ_k w_k ∫ from ua to ub of the unbroadened line at u − σs_k.
double DoniachSunjicArea(const DoniachSunjicGeometry& g, double alpha, const GaussianRule& rule) {
  double area = 0.0;
  for (std::size_t k = 0; k < rule.s.size(); ++k) {
    const double t = g.sigma * rule.s[k];
    area += rule.w[k] * DoniachSunjicIntegral(g.ua - t, g.ub - t, g.gamma, alpha);
  }
  return area;
}

// The line convolved with the Gaussian by the rule, over its area in the
// range, and its derivatives: those by the position, γ and σ from the
// unbroadened line's own (∂/∂v of Re[e^{iπα/2}P] is Re[e^{iπα/2}(α − 1)Q·(−i)],
// ∂/∂γ Re[e^{iπα/2}(α − 1)Q], ∂/∂α Re[e^{iπα/2}P·(iπ/2 + L)]); the area's by
// the position, γ and σ from the line at the range's ends (and ∂/∂γ of the
// antiderivative, Re[e^{iπα/2}·i·P]), by α from a central difference.
bool DoniachSunjic(const LineParameters& p, const LineContext& context, std::span<const double> x, bool derivatives,
                   LineValues& out) {
  if (!(context.to > context.from)) return false;
  const double alpha = p.asymmetry;
  if (!(p.mix > 0.0) || p.mix > 1.0 || !(alpha >= 0.0) || !(alpha < 1.0)) return false;
  const DoniachSunjicGeometry g = GeometryOf(p, context);
  const GaussianRule rule = GaussianRuleOf(DoniachSunjicNodes(g.gamma, g.sigma));
  const double area = DoniachSunjicArea(g, alpha, rule);
  if (!(area > 0.0) || !std::isfinite(area)) return false;
  const std::complex<double> phase = std::polar(1.0, pi * alpha / 2.0);
  const std::complex<double> i(0.0, 1.0);
  const std::size_t nodes = rule.s.size();
  const GaussianShare share = GaussianShareOf(p.mix);
  const bool broadened = g.sigma > 0.0;

  // The area's derivatives.
  double area_u = 0.0;  // by a shift of u (so ∂/∂E = −direction times it)
  double area_gamma = 0.0;
  double area_sigma = 0.0;
  double area_alpha = 0.0;
  if (derivatives) {
    for (std::size_t k = 0; k < nodes; ++k) {
      const double t = g.sigma * rule.s[k];
      const DoniachSunjicPoint a = DoniachSunjicPointAt(g.ua - t, g.gamma, alpha);
      const DoniachSunjicPoint b = DoniachSunjicPointAt(g.ub - t, g.gamma, alpha);
      const double line_difference = (phase * b.p).real() - (phase * a.p).real();
      area_u += rule.w[k] * line_difference;
      area_sigma -= rule.w[k] * rule.s[k] * line_difference;
      area_gamma += rule.w[k] * ((phase * i * b.p).real() - (phase * i * a.p).real());
    }
    const double h = 1e-6;
    const double up = std::min(alpha + h, 1.0 - h);
    const double down = std::max(alpha - h, 0.0);
    area_alpha = (DoniachSunjicArea(g, up, rule) - DoniachSunjicArea(g, down, rule)) / (up - down);
  }
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double u = g.direction * (x[j] - p.position);
    double value = 0.0;
    double by_u = 0.0;
    double by_gamma = 0.0;
    double by_sigma = 0.0;
    double by_alpha = 0.0;
    for (std::size_t k = 0; k < nodes; ++k) {
      const DoniachSunjicPoint point = DoniachSunjicPointAt(u - g.sigma * rule.s[k], g.gamma, alpha);
      const std::complex<double> line = phase * point.p;
      value += rule.w[k] * line.real();
      if (!derivatives) continue;
      const std::complex<double> q = phase * (alpha - 1.0) * point.q;
      const double d_v = (q * -i).real();
      by_u += rule.w[k] * d_v;
      by_sigma -= rule.w[k] * rule.s[k] * d_v;
      by_gamma += rule.w[k] * q.real();
      by_alpha += rule.w[k] * (line * (i * (pi / 2.0) + point.l)).real();
    }
    const double unit = value / area;
    out.value[j] = unit;
    if (!derivatives) continue;
    // ∂/∂θ of value/area = (∂value − unit·∂area)/area; u moves by −direction with E.
    const double d_u = (by_u - unit * area_u) / area;
    const double d_gamma = (by_gamma - unit * area_gamma) / area;
    const double d_sigma = (by_sigma - unit * area_sigma) / area;
    out.d_position[j] = -g.direction * d_u;
    out.d_asymmetry[j] = (by_alpha - unit * area_alpha) / area;
    // γ = mF/2, σ = F·g(m)/(2√(2 ln2)): the width and the mix through both.
    out.d_fwhm[j] = d_gamma * p.mix / 2.0 + (broadened ? d_sigma * share.g / kFwhmPerSigma : 0.0);
    out.d_mix[j] = d_gamma * p.fwhm / 2.0 + (broadened ? d_sigma * p.fwhm * share.dg / kFwhmPerSigma : 0.0);
  }
  return true;
}

}  // namespace

std::string_view LineShapeName(LineShape shape) {
  switch (shape) {
    case LineShape::Gaussian:
      return "gaussian";
    case LineShape::Lorentzian:
      return "lorentzian";
    case LineShape::Voigt:
      return "voigt";
    case LineShape::GlSum:
      return "gl-sum";
    case LineShape::GlProduct:
      return "gl-product";
    case LineShape::DoniachSunjic:
      return "doniach-sunjic";
  }
  return "gaussian";
}

bool LineShapeHasMix(LineShape shape) {
  return shape == LineShape::Voigt || shape == LineShape::GlSum || shape == LineShape::GlProduct ||
         shape == LineShape::DoniachSunjic;
}

bool LineShapeHasAsymmetry(LineShape shape) { return shape == LineShape::DoniachSunjic; }

VoigtWidths VoigtWidthsOf(double fwhm, double mix) { return {fwhm * GaussianShareOf(mix).g, fwhm * mix}; }

double OliveroFwhm(double gaussian, double lorentzian) {
  return kOlA * lorentzian + std::sqrt(kOlB * lorentzian * lorentzian + gaussian * gaussian);
}

double GlProductArea(double mix) {
  if (!(mix > 0.0)) return std::sqrt(pi / (4.0 * ln2));
  const double a = 4.0 * ln2 * (1.0 - mix);
  const double b = 4.0 * mix;
  return pi / std::sqrt(b) * ScaledErfc(std::sqrt(a / b));
}

bool UnitLine(LineShape shape, const LineParameters& parameters, const LineContext& context, std::span<const double> x,
              bool derivatives, LineValues& out) {
  if (!(parameters.fwhm > 0.0) || !std::isfinite(parameters.fwhm) || !std::isfinite(parameters.position)) return false;
  if (LineShapeHasMix(shape) && !(parameters.mix >= 0.0 && parameters.mix <= 1.0)) return false;
  if (LineShapeHasAsymmetry(shape) && !(parameters.asymmetry >= 0.0 && parameters.asymmetry < 1.0)) return false;
  Resize(out, x.size(), derivatives, shape);
  switch (shape) {
    case LineShape::Gaussian:
      GlSum(0.0, false, parameters, x, derivatives, out);
      break;
    case LineShape::Lorentzian:
      GlSum(1.0, false, parameters, x, derivatives, out);
      break;
    case LineShape::GlSum:
      GlSum(parameters.mix, true, parameters, x, derivatives, out);
      break;
    case LineShape::GlProduct:
      GlProduct(parameters, x, derivatives, out);
      break;
    case LineShape::Voigt:
      Voigt(parameters, x, derivatives, out);
      break;
    case LineShape::DoniachSunjic:
      if (!DoniachSunjic(parameters, context, x, derivatives, out)) return false;
      break;
  }
  return true;
}

}  // namespace qkt::analysis
