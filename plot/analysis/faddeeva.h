#pragma once
// The Faddeeva function w(z) = exp(−z²)·erfc(−iz) of libcerf, for the Voigt
// line and its derivatives, and libcerf's scaled complementary error function
// erfcx(x) = exp(x²)·erfc(x), for the area of the Gaussian–Lorentzian
// product. libcerf's header declares them with C99 complex numbers, which C++
// does not have: faddeeva.c calls them from C and hands the parts over.

#include <span>

namespace qkt::analysis {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

// w(x + iy). Where libcerf takes the Laplace continued fraction (|x| > 6 off
// the real axis, or y > 7), that fraction is evaluated here in real
// arithmetic with libcerf's own number of terms: the same values, at a
// fraction of the cost of libcerf's complex arithmetic.
Complex Faddeeva(double x, double y);
// w(x_i + iy) for each x_i into `out` (of the same size): the same values,
// the continued fraction's points taken several at once.
void FaddeevaAlong(std::span<const double> x, double y, std::span<Complex> out);
// erfcx(x) for real x.
double ScaledErfc(double x);

}  // namespace qkt::analysis
