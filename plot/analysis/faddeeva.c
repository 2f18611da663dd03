/* The C side of faddeeva.h: libcerf's complex functions, whose C99 complex
   arguments C++ cannot pass, called here with their parts. */
#include <cerf.h>

void qkt_faddeeva(double x, double y, double* re, double* im) {
  const double _Complex w = w_of_z(CMPLX(x, y));
  *re = creal(w);
  *im = cimag(w);
}

double qkt_erfcx(double x) { return erfcx(x); }
