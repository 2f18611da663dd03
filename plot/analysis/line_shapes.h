#pragma once
// The line shapes of photoelectron peaks, each of unit area, as functions of
// x with a position E and a full width at half maximum F (u = x − E, t = u/F):
//
//   gaussian        √(4 ln2/π)/F · exp(−4 ln2 t²)
//   lorentzian      2/(πF) / (1 + 4t²)
//   voigt           the convolution of a Gaussian (FWHM f_G, σ = f_G/(2√(2 ln2)))
//                   and a Lorentzian (FWHM f_L, γ = f_L/2): Re w(z)/(σ√(2π)),
//                   z = (u + iγ)/(σ√2), w the Faddeeva function (libcerf);
//                   F is the Voigt's width by Olivero–Longbothum,
//                   F = 0.5346 f_L + √(0.2166 f_L² + f_G²), and the mix m the
//                   Lorentzian share f_L/F: f_L = mF, f_G = F·√((1 − 0.5346m)² − 0.2166m²)
//   gl-sum          (1 − m)·gaussian + m·lorentzian, both of width F
//   gl-product      exp(−4 ln2 (1 − m) t²) / (1 + 4m t²) / I, with the area
//                   I = F·(π/√(4m))·erfcx(√(ln2 (1 − m)/m)) in closed form (GL(p) with
//                   p = 100m of the usual programs; m = 0 Gaussian, 1 Lorentzian)
//   doniach-sunjic  cos(πα/2 + (1 − α)·atan(u/γ)) / (γ² + u²)^((1−α)/2), convolved
//                   with a Gaussian of σ, with γ and σ from F and m as for the
//                   Voigt (so that α = 0 is the Voigt); its tail lies towards
//                   lower kinetic energy. Its integral over all x diverges for
//                   α > 0: it is scaled to unit area over the fit's range
//                   [from, to] instead.
//
// The Doniach–Šunjić line's convolution is numerical: the trapezoid rule in
// the Gaussian's variable over ±8σ with a step of a quarter of the narrower
// of γ and σ (good to about 10⁻¹¹), at most 1025 nodes (enough down to a mix
// of 0.05), and its
// range integral from the closed-form antiderivative of the unbroadened
// line. The derivatives by E, F, m and α are analytic (for the
// Doniach–Šunjić line, those of its rule), but that of the Doniach–Šunjić
// line's range integral by α, a central difference.

#include <span>
#include <string_view>
#include <vector>

namespace qkt::analysis {

enum class LineShape { Gaussian, Lorentzian, Voigt, GlSum, GlProduct, DoniachSunjic };

std::string_view LineShapeName(LineShape shape);  // "gaussian", ... as in the template
bool LineShapeHasMix(LineShape shape);            // voigt, gl-sum, gl-product, doniach-sunjic
bool LineShapeHasAsymmetry(LineShape shape);      // doniach-sunjic

struct LineParameters {
  double position = 0.0;
  double fwhm = 1.0;
  double mix = 0.0;
  double asymmetry = 0.0;
};

// What a line needs beyond its parameters: the range a Doniach–Šunjić line
// is scaled over, and whether its tail (lower kinetic energy) lies towards
// higher x (a binding-energy axis).
struct LineContext {
  double from = 0.0;
  double to = 0.0;
  bool tail_to_high_x = false;
};

// A unit line at each x, and with `derivatives` its derivatives by the
// position, the width, the mix and the asymmetry (each left empty when the
// shape has no such parameter). False when the parameters give no line (a
// width not above 0, a mix outside 0..1, an asymmetry outside 0..1, a range
// the Doniach–Šunjić line has no area over).
struct LineValues {
  std::vector<double> value, d_position, d_fwhm, d_mix, d_asymmetry;
};
bool UnitLine(LineShape shape, const LineParameters& parameters, const LineContext& context, std::span<const double> x,
              bool derivatives, LineValues& out);

// The Gaussian and Lorentzian FWHM of a Voigt (or Doniach–Šunjić) width F
// and mix m, and back: Olivero–Longbothum's F of the two.
struct VoigtWidths {
  double gaussian = 0.0;
  double lorentzian = 0.0;
};
VoigtWidths VoigtWidthsOf(double fwhm, double mix);
double OliveroFwhm(double gaussian, double lorentzian);

// The area of a unit height Gaussian–Lorentzian product of width 1 and mix m:
// I/F above.
double GlProductArea(double mix);

}  // namespace qkt::analysis
