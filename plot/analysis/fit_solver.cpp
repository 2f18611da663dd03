// Moré's scaling and the Cholesky step of the normal equations, as GSL's
// trust-region solver calls them (see fit_solver.h).
#include "plot/analysis/fit_solver.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <cmath>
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

}  // namespace

const gsl_multifit_nlinear_scale* MoreScaling() { return &kMore; }
const gsl_multifit_nlinear_solver* NormalEquationsSolver() { return &kNormalEquations; }

}  // namespace qkt::analysis
