#pragma once
// Derived spectra: smoothing and derivatives (Savitzky–Golay), normalisation,
// sums, means, differences and multiples of spectra, a reference's factor
// fitted by least squares, and a background taken off. Pure functions over
// value types: a spectrum goes in (moved in where the caller is done with it,
// so that a long one is worked on in place) and a spectrum or a refusal in
// Chinese comes out, never NaN or infinity.
//
// Whether a result is still counts (each value a Poisson count, so that √y is
// its error) follows one rule: only a sum of independent counts taken at
// their own points stays counts. Smoothing, derivatives, normalisation, means,
// differences, background subtraction, interpolation between points and any
// multiple but 1 give values that are not counts (a multiple k·N has the
// variance k²·N, not k·N).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/analysis/savitzky_golay.h"

namespace qkt::analysis {

// How long each point of a spectrum was counted, where its file says so.
struct Acquisition {
  double dwell_seconds = 0.0;  // per point and sweep
  std::int64_t scans = 1;      // the sweeps summed into each value
  friend bool operator==(const Acquisition&, const Acquisition&) = default;
};

// A spectrum: energies or channels x, strictly ascending or strictly
// descending, and their values y.
struct Spectrum {
  std::vector<double> x;
  std::vector<double> y;
  bool counts = false;  // y are Poisson counts
  std::optional<Acquisition> acquisition;
};

// What a derivation gives: the spectrum, or why not (Chinese, one line).
struct Derivation {
  std::optional<Spectrum> spectrum;
  std::string error;
};

// Why a spectrum is not one the functions below take (they take only those):
// fewer than two points, not as many x as y, a value that is not finite, x
// not strictly monotonic, an acquisition without a positive finite dwell time
// or scan count. Empty when it is one.
std::string SpectrumProblem(const Spectrum& spectrum);

// Whether every value is finite.
bool AllFinite(std::span<const double> values);

// ---- Smoothing and derivatives ------------------------------------------------------------------

// The Savitzky–Golay smoothed spectrum: the same x, y filtered as if equally
// spaced (as SciPy's savgol_filter does). Refused when the window is longer
// than the spectrum. Not counts.
Derivation Smooth(Spectrum spectrum, SavitzkyGolayWindow window);

// The Savitzky–Golay first derivative dy/dx, in y per x unit. On a grid whose
// steps all lie within kUniformStep of their mean, the slope per index step
// is divided by that mean step; on any other grid by the same filter's slope
// of x (the local step, dy/dx = (dy/di)/(dx/di)), which on a uniform grid is
// that mean step again. Refused when the window is longer than the spectrum,
// or the local step changes sign. Not counts.
inline constexpr double kUniformStep = 1e-6;  // relative to the mean step
Derivation Differentiate(Spectrum spectrum, SavitzkyGolayWindow window);

// ---- Normalisation ------------------------------------------------------------------------------

// y divided by the largest y; refused unless it is positive.
Derivation NormaliseToMaximum(Spectrum spectrum);
// y divided by the area under the curve, Σ |x_{i+1} − x_i|·(y_i + y_{i+1})/2
// (the same whichever way x runs); refused unless it is positive.
Derivation NormaliseToArea(Spectrum spectrum);
// y divided by y at `energy`, interpolated linearly between the points
// around it; refused when the energy lies outside the spectrum or the value
// there is not positive.
Derivation NormaliseAt(Spectrum spectrum, double energy);
// Counts per second: y / (dwell_seconds · scans). Refused unless both are
// positive and finite. Not counts.
Derivation PerSecond(Spectrum spectrum, double dwell_seconds, std::int64_t scans);

// The area under (x, y) as NormaliseToArea takes it.
double TrapezoidArea(std::span<const double> x, std::span<const double> y);

// ---- Grids --------------------------------------------------------------------------------------

// The points of a strictly monotonic x that lie within the closed range
// between `from` and `to` (in either order): they are consecutive.
struct PointRange {
  std::size_t first = 0;
  std::size_t count = 0;
  friend bool operator==(const PointRange&, const PointRange&) = default;
};
PointRange PointsWithin(std::span<const double> x, double from, double to);

// y of (x, y) at each of `at` (monotonic, either way, each within x's range),
// linear between the two points around it and exactly y_i at a point x_i.
// Empty unless x and y are as many, and at least two.
std::vector<double> InterpolateAt(std::span<const double> x, std::span<const double> y, std::span<const double> at);
// The value at one energy; empty outside x's range.
std::optional<double> ValueAt(std::span<const double> x, std::span<const double> y, double energy);

// ---- Arithmetic ---------------------------------------------------------------------------------
// Spectra on different grids are brought onto the first one's grid: its
// points that lie within every other's range are kept, and the others'
// values there interpolated linearly. Refused when fewer than two points
// overlap.

// Σ y_k. Counts when every spectrum is counts and every value was taken at a
// point of its own spectrum (no interpolation between points); the caller
// knows whether the spectra are independent (the same file twice is not).
// Acquisition: the scans add, and the dwell time is that which gives the
// summed exposure (equal dwell times stay as they are); none unless every
// spectrum has one.
Derivation Sum(std::vector<Spectrum> spectra);
// Σ y_k / K. Not counts; the acquisition kept when all are the same.
Derivation Mean(std::vector<Spectrum> spectra);
// y_a − y_b. Not counts; the acquisition kept when both are the same.
Derivation Difference(Spectrum minuend, const Spectrum& subtrahend);
// k·y for a finite k. Counts (and the acquisition kept) only for k = 1.
Derivation Scale(Spectrum spectrum, double factor);

// The factor k that brings `reference` closest to `target` over the energies
// between `from` and `to`: over the target's points there (within the
// reference's range), with r_i the reference interpolated at them,
// k = Σ t_i·r_i / Σ r_i², which minimises Σ (t_i − k·r_i)² (unweighted).
// Refused with fewer than two points or a reference that is zero there.
struct FittedFactor {
  std::optional<double> factor;
  std::size_t points = 0;  // the points the fit took
  std::string error;
};
FittedFactor FitFactor(const Spectrum& reference, const Spectrum& target, double from, double to);

// ---- Background ---------------------------------------------------------------------------------

// The spectrum's points between `from` and `to` (PointsWithin) with a
// background taken off: `background` holds one value for each of those
// points, in the spectrum's order (the caller computes it, linear, Shirley or
// Tougaard, over exactly those points). The result is those points only, the
// net spectrum of the range. Not counts.
Derivation SubtractBackground(Spectrum spectrum, double from, double to, std::span<const double> background);

}  // namespace qkt::analysis
