// Owning handles of GSL's vectors, matrices and nonlinear least-squares
// workspaces, and the switch from GSL's aborting error handler to error
// returns: shared by the region's single-Gaussian fit and the line fit engine.
#pragma once

#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <memory>

namespace qkt::analysis::gsl {

struct VectorFree {
  void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct MatrixFree {
  void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct WorkspaceFree {
  void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
using Vector = std::unique_ptr<gsl_vector, VectorFree>;
using Matrix = std::unique_ptr<gsl_matrix, MatrixFree>;
using Workspace = std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree>;

// GSL's default handler aborts the program on an error; here every error is
// a return value, which a fit turns into its status. Called before each fit.
inline void QuietErrors() {
  static const bool quiet = [] {
    gsl_set_error_handler_off();
    return true;
  }();
  (void)quiet;
}

}  // namespace qkt::analysis::gsl
