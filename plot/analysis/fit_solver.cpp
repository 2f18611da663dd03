// Moré's scaling and the Cholesky step of the normal equations, as GSL's
// trust-region solver calls them (see fit_solver.h), and the covariance of
// the solution.
#include "plot/analysis/fit_solver.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace qkt::analysis {
namespace {

// The length of each column of J, by one pass over its rows (GSL's dnrm2 of
// each column where the squares would overflow).
std::vector<double> ColumnLengths(const gsl_matrix* j) {
  std::vector<double> sums(j->size2, 0.0);
  for (std::size_t i = 0; i < j->size1; ++i) {
    const double* row = j->data + i * j->tda;
    for (std::size_t c = 0; c < j->size2; ++c) sums[c] += row[c] * row[c];
  }
  for (std::size_t c = 0; c < sums.size(); ++c) {
    if (std::isfinite(sums[c])) {
      sums[c] = std::sqrt(sums[c]);
    } else {
      const gsl_vector_const_view column = gsl_matrix_const_column(j, c);
      sums[c] = gsl_blas_dnrm2(&column.vector);
    }
  }
  return sums;
}

int UpdateMore(const gsl_matrix* j, gsl_vector* diag) {
  const std::vector<double> lengths = ColumnLengths(j);
  for (std::size_t c = 0; c < lengths.size(); ++c) {
    const double length = lengths[c] == 0.0 ? 1.0 : lengths[c];
    gsl_vector_set(diag, c, std::max(gsl_vector_get(diag, c), length));
  }
  return GSL_SUCCESS;
}

int InitMore(const gsl_matrix* j, gsl_vector* diag) {
  gsl_vector_set_zero(diag);
  return UpdateMore(j, diag);
}

const gsl_multifit_nlinear_scale kMore = {"more (rows)", InitMore, UpdateMore};

struct NormalEquations {
  gsl_matrix* jtj = nullptr;     // JᵀJ
  gsl_matrix* factor = nullptr;  // the Cholesky factor of JᵀJ + μD²
  gsl_vector* rhs = nullptr;
  gsl_vector* work = nullptr;  // 3p, for the condition number
};

void FreeNormalEquations(void* state) {
  auto* s = static_cast<NormalEquations*>(state);
  if (!s) return;
  gsl_matrix_free(s->jtj);
  gsl_matrix_free(s->factor);
  gsl_vector_free(s->rhs);
  gsl_vector_free(s->work);
  delete s;
}

void* AllocNormalEquations(const std::size_t, const std::size_t p) {
  auto* s = new NormalEquations;
  s->jtj = gsl_matrix_alloc(p, p);
  s->factor = gsl_matrix_alloc(p, p);
  s->rhs = gsl_vector_alloc(p);
  s->work = gsl_vector_alloc(3 * p);
  if (!s->jtj || !s->factor || !s->rhs || !s->work) {
    FreeNormalEquations(s);
    return nullptr;
  }
  return s;
}

const gsl_multifit_nlinear_trust_state* Trust(const void* state) {
  return static_cast<const gsl_multifit_nlinear_trust_state*>(state);
}

// JᵀJ, once for each new Jacobian.
int InitNormalEquations(const void* trust_state, void* state) {
  auto* s = static_cast<NormalEquations*>(state);
  const gsl_matrix* j = Trust(trust_state)->J;
  const std::size_t p = j->size2;
  gsl_matrix_set_zero(s->jtj);
  double* jtj = s->jtj->data;
  const std::size_t tda = s->jtj->tda;
  for (std::size_t i = 0; i < j->size1; ++i) {
    const double* row = j->data + i * j->tda;
    for (std::size_t a = 0; a < p; ++a) {
      const double ra = row[a];
      if (ra == 0.0) continue;
      double* out = jtj + a * tda;
      for (std::size_t b = 0; b <= a; ++b) out[b] += ra * row[b];
    }
  }
  for (std::size_t a = 0; a < p; ++a) {
    for (std::size_t b = 0; b < a; ++b) jtj[b * tda + a] = jtj[a * tda + b];
  }
  return GSL_SUCCESS;
}

// The factor of JᵀJ + μD², for each trial μ.
int PresolveNormalEquations(const double mu, const void* trust_state, void* state) {
  auto* s = static_cast<NormalEquations*>(state);
  const gsl_vector* diag = Trust(trust_state)->diag;
  gsl_matrix_memcpy(s->factor, s->jtj);
  for (std::size_t a = 0; a < diag->size; ++a) {
    const double d = gsl_vector_get(diag, a);
    *gsl_matrix_ptr(s->factor, a, a) += mu * d * d;
  }
  return gsl_linalg_cholesky_decomp1(s->factor);
}

// δ from (JᵀJ + μD²)·δ = −Jᵀf.
int SolveNormalEquations(const gsl_vector* f, gsl_vector* x, const void* trust_state, void* state) {
  auto* s = static_cast<NormalEquations*>(state);
  const gsl_matrix* j = Trust(trust_state)->J;
  const std::size_t p = j->size2;
  gsl_vector_set_zero(s->rhs);
  double* rhs = s->rhs->data;
  const std::size_t stride = s->rhs->stride;
  for (std::size_t i = 0; i < j->size1; ++i) {
    const double* row = j->data + i * j->tda;
    const double fi = gsl_vector_get(f, i);
    for (std::size_t a = 0; a < p; ++a) rhs[a * stride] -= row[a] * fi;
  }
  return gsl_linalg_cholesky_solve(s->factor, s->rhs, x);
}

int RcondNormalEquations(double* rcond, void* state) {
  auto* s = static_cast<NormalEquations*>(state);
  return gsl_linalg_cholesky_rcond(s->factor, rcond, s->work);
}

const gsl_multifit_nlinear_solver kNormalEquations = {
    "cholesky (rows)",    AllocNormalEquations, InitNormalEquations, PresolveNormalEquations,
    SolveNormalEquations, RcondNormalEquations, FreeNormalEquations};

struct VectorFree {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixFree {
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
using Vector = std::unique_ptr<gsl_vector, VectorFree>;
using Matrix = std::unique_ptr<gsl_matrix, MatrixFree>;

}  // namespace

const gsl_multifit_nlinear_scale* MoreScaling() { return &kMore; }
const gsl_multifit_nlinear_solver* NormalEquationsSolver() { return &kNormalEquations; }

// (JᵀWJ)⁻¹ over the free parameters from the weighted Jacobian (n × F): the
// columns scaled to unit length, a QR decomposition and the singular values
// of R, so that the conditioning is judged apart from the parameters' units.
// Empty when the parameters are not determined apart from each other.
std::optional<std::vector<double>> CovarianceOf(gsl_matrix* weighted) {
  const std::size_t n = weighted->size1;
  const std::size_t p = weighted->size2;
  std::vector<double> scale(p);
  for (std::size_t c = 0; c < p; ++c) {
    double norm = 0.0;
    for (std::size_t i = 0; i < n; ++i) norm += gsl_matrix_get(weighted, i, c) * gsl_matrix_get(weighted, i, c);
    if (!(norm > 0.0) || !std::isfinite(norm)) return std::nullopt;
    scale[c] = std::sqrt(norm);
    for (std::size_t i = 0; i < n; ++i) gsl_matrix_set(weighted, i, c, gsl_matrix_get(weighted, i, c) / scale[c]);
  }
  const Vector tau(gsl_vector_alloc(p));
  const Matrix r(gsl_matrix_calloc(p, p));
  const Matrix v(gsl_matrix_alloc(p, p));
  const Vector s(gsl_vector_alloc(p));
  if (!tau || !r || !v || !s) return std::nullopt;
  if (gsl_linalg_QR_decomp(weighted, tau.get()) != GSL_SUCCESS) return std::nullopt;
  for (std::size_t a = 0; a < p; ++a) {
    for (std::size_t b = a; b < p; ++b) gsl_matrix_set(r.get(), a, b, gsl_matrix_get(weighted, a, b));
  }
  if (gsl_linalg_SV_decomp_jacobi(r.get(), v.get(), s.get()) != GSL_SUCCESS) return std::nullopt;
  const double largest = gsl_vector_max(s.get());
  const double smallest = gsl_vector_min(s.get());
  if (!(smallest > 1e-12 * largest)) return std::nullopt;
  std::vector<double> covariance(p * p, 0.0);
  for (std::size_t a = 0; a < p; ++a) {
    for (std::size_t b = 0; b < p; ++b) {
      double sum = 0.0;
      for (std::size_t k = 0; k < p; ++k) {
        const double sk = gsl_vector_get(s.get(), k);
        sum += gsl_matrix_get(v.get(), a, k) * gsl_matrix_get(v.get(), b, k) / (sk * sk);
      }
      covariance[a * p + b] = sum / (scale[a] * scale[b]);
    }
  }
  return covariance;
}

}  // namespace qkt::analysis
