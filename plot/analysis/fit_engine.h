#pragma once
// The least-squares engine under every fit of a curve: weighted nonlinear
// least squares over any model that gives its values (and, where it can, its
// derivatives) for a vector of parameters, each parameter free, fixed,
// bounded or tied to another by value = ratio·other + offset, in the manner
// of lmfit's parameters. GSL's trust-region Levenberg–Marquardt solver
// (gsl_multifit_nlinear) does the minimising. The spectroscopy model
// (fit_model.h) is one such model; a test builds NIST's reference problems
// from the same parts.
//
// Bounds: a bounded parameter is fitted through MINUIT's smooth transform
// (lmfit's): min + (sin u + 1)(max − min)/2 with both bounds, min − 1 + √(u² + 1)
// or max + 1 − √(u² + 1) with one, so that no step ever leaves the bounds.
// Errors: the covariance is taken from the Jacobian of the parameters
// themselves at the solution, C = (JᵀWJ)⁻¹ (which is what lmfit's transformed
// covariance equals away from a bound), scaled by χ²/ndf: each error is
// √(C_pp · χ²/ndf). A tied parameter's error comes through the covariance of
// the one it follows.

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qkt::analysis {

// One parameter of a model.
struct EngineParameter {
  std::string name;  // for messages
  double value = 0.0;
  bool vary = true;
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  // Tied: value = ratio · (parameter `link`) + offset, the other one being
  // free, fixed or tied in its turn (no circle). `vary` and the bounds are
  // then not used.
  std::optional<std::size_t> link;
  double ratio = 1.0;
  double offset = 0.0;
};

// A model of n points over P parameters (in the order of the parameter list).
class EngineModel {
 public:
  virtual ~EngineModel() = default;
  // The model's value at each of the n points; false when it cannot be
  // computed for these parameters (a trial step there is refused).
  virtual bool Values(std::span<const double> parameters, std::span<double> values) = 0;
  // ∂value_i/∂p_k into `jacobian` (n × P, row after row) for the columns k
  // that are `needed` (those of parameters that move; the others are not
  // read) and that it can compute, each of which it marks in `computed`; the
  // engine takes the rest by central differences of Values. Mostly called
  // right after Values at the same parameters, so that a model may keep what
  // they share. The default computes none.
  virtual bool Derivatives(std::span<const double> parameters, std::span<double> jacobian, std::span<const char> needed,
                           std::span<char> computed);
};

struct EngineOptions {
  int max_iterations = 200;
  // The trial points a fit may take (each an evaluation of the model; its
  // differences, where it has no derivatives, are not counted).
  int max_trials = 1000;
  // The minimiser stops when no parameter moves by more than step_tolerance
  // of itself, or the gradient falls below gradient_tolerance (GSL's tests),
  // or a step lowers χ² by less than chi2_tolerance of itself while the
  // largest cosine between the weighted residuals and a column of the
  // Jacobian is below gradient_cosine (at a minimum they are orthogonal).
  double step_tolerance = 1e-10;
  double gradient_tolerance = 1e-12;
  double chi2_tolerance = 1e-9;
  double gradient_cosine = 1e-4;
};

struct EngineResult {
  bool converged = false;
  std::string message;  // why not, in Chinese, when not converged
  // Every parameter's value and error (0 for fixed ones); the start values
  // when the fit failed.
  std::vector<double> values;
  std::vector<double> errors;
  // P × P, row after row, scaled by χ²/ndf; the correlation of the same,
  // 1 on the diagonal of every parameter that moves, 0 for fixed ones.
  std::vector<double> covariance;
  std::vector<double> correlation;
  double chi2 = 0.0;          // Σ w_i r_i²
  double chi2_ndf = 0.0;      // χ² / ndf
  double residual_sum = 0.0;  // Σ r_i², unweighted
  int points = 0;
  int free_parameters = 0;
  int ndf = 0;  // points − free parameters
  int iterations = 0;
  int evaluations = 0;  // of the model's values
};

// Fits `model` to `y` with weights `weights` (of each squared residual; empty:
// all 1). A refusal (fewer points than free parameters plus one, a start
// outside its bounds, a circle of ties, non-finite numbers) and a failure
// (no convergence, a singular covariance, a non-finite result) come back as
// converged = false with the start values and a message naming the parameter.
EngineResult FitEngine(EngineModel& model, std::span<const double> y, std::span<const double> weights,
                       const std::vector<EngineParameter>& parameters, const EngineOptions& options = {});

// For each parameter, the free one it rests on and value = factor·free + shift
// (factor 0 with no free one under it, shift its constant value); empty with a
// message when a tie leads to a missing parameter or around a circle.
struct ParameterRoot {
  std::optional<std::size_t> free;  // index into the parameter list
  double factor = 0.0;
  double shift = 0.0;
};
std::optional<std::vector<ParameterRoot>> ResolveTies(const std::vector<EngineParameter>& parameters,
                                                      std::string* message);

}  // namespace qkt::analysis
