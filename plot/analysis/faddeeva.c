/* The C side of faddeeva.h: libcerf's complex functions, whose C99 complex
   arguments C++ cannot pass, called here with their parts. */
#include <cerf.h>

void qkt_faddeeva(double x, double y, double* re, double* im) {
  /* A complex number is an array of its two parts (C11 6.2.5): set them so,
     exactly, without CMPLX, which not every compiler's header has. */
  double _Complex z;
  ((double*)&z)[0] = x;
  ((double*)&z)[1] = y;
  const double _Complex w = w_of_z(z);
  *re = creal(w);
  *im = cimag(w);
}

double qkt_erfcx(double x) { return erfcx(x); }
