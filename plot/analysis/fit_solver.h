#pragma once
// Two parts of GSL's trust-region solver (gsl_multifit_nlinear) made again
// for the engine's shapes of problem (many points, few parameters, the
// Jacobian row after row): Moré's scaling of the parameters (each by the
// largest length its column of the Jacobian has had), and the step from the
// normal equations (JᵀJ + μD²)·δ = −Jᵀf by Cholesky. They compute what GSL's
// own "more" scaling and "cholesky" solver compute, with a pass over the
// Jacobian's rows in place of GSL's reference BLAS over its strided columns,
// which cost a third of a fit of 1000 points. And the covariance of the
// solution.

#include <gsl/gsl_multifit_nlinear.h>

#include <optional>
#include <vector>

namespace qkt::analysis {

const gsl_multifit_nlinear_scale* MoreScaling();
const gsl_multifit_nlinear_solver* NormalEquationsSolver();

// (JᵀWJ)⁻¹ (p × p, row after row) from the weighted Jacobian √W·J (n × p,
// overwritten): its columns scaled to unit length, a QR decomposition and
// the singular values of R, so that the conditioning is judged apart from
// the parameters' units. Empty when the parameters cannot be told apart
// (the smallest singular value below 10⁻¹² of the largest).
std::optional<std::vector<double>> CovarianceOf(gsl_matrix* weighted);

}  // namespace qkt::analysis
