#pragma once
// Two parts of GSL's trust-region solver (gsl_multifit_nlinear) made again
// for the engine's shapes of problem (many points, few parameters, the
// Jacobian row after row): Moré's scaling of the parameters (each by the
// largest length its column of the Jacobian has had), and the step from the
// normal equations (JᵀJ + μD²)·δ = −Jᵀf by Cholesky. They compute what GSL's
// own "more" scaling and "cholesky" solver compute, with a pass over the
// Jacobian's rows in place of GSL's reference BLAS over its strided columns,
// which cost a third of a fit of 1000 points.

#include <gsl/gsl_multifit_nlinear.h>

namespace qkt::analysis {

const gsl_multifit_nlinear_scale* MoreScaling();
const gsl_multifit_nlinear_solver* NormalEquationsSolver();

}  // namespace qkt::analysis
