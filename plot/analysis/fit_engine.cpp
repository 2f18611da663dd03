// The least-squares engine: the parameters' ties and bounds, the GSL trust-
// region solver over the free ones, and the statistics of the solution.
// GSL's own error handler is switched off; every GSL error is a return value.
#include "plot/analysis/fit_engine.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "plot/analysis/fit_solver.h"
#include "plot/analysis/gsl_handles.h"

namespace qkt::analysis {

bool EngineModel::Derivatives(std::span<const double>, std::span<double>, std::span<const char>, std::span<char>) {
  return true;
}

namespace {

// A residual that cannot be computed is put at this size: the trial step
// that led there costs far more than any step that can, and is refused.
constexpr double kRefusedResidual = 1e150;

using gsl::Matrix;
using gsl::Vector;
using gsl::Workspace;

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// MINUIT's transform of a bounded parameter: external x from internal u.
struct Transform {
  enum Kind { kNone, kBoth, kLower, kUpper } kind = kNone;
  double min = 0.0;
  double max = 0.0;

  double External(double u) const {
    switch (kind) {
      case kBoth:
        return min + (std::sin(u) + 1.0) * (max - min) / 2.0;
      case kLower:
        return min - 1.0 + std::sqrt(u * u + 1.0);
      case kUpper:
        return max + 1.0 - std::sqrt(u * u + 1.0);
      case kNone:
        break;
    }
    return u;
  }
  double Slope(double u) const {  // dx/du
    switch (kind) {
      case kBoth:
        return std::cos(u) * (max - min) / 2.0;
      case kLower:
        return u / std::sqrt(u * u + 1.0);
      case kUpper:
        return -u / std::sqrt(u * u + 1.0);
      case kNone:
        break;
    }
    return 1.0;
  }
  double Internal(double x) const {
    switch (kind) {
      case kBoth:
        return std::asin(std::clamp(2.0 * (x - min) / (max - min) - 1.0, -1.0, 1.0));
      case kLower:
        return std::sqrt(std::max((x - min + 1.0) * (x - min + 1.0) - 1.0, 0.0));
      case kUpper:
        return std::sqrt(std::max((max - x + 1.0) * (max - x + 1.0) - 1.0, 0.0));
      case kNone:
        break;
    }
    return x;
  }
};

// A start on a bound lies where the transform is flat, and the solver could
// never move it off: it starts this far inside instead (in u).
constexpr double kOffTheBound = 1e-3;

std::string Named(const EngineParameter& parameter) { return "参数 \"" + parameter.name + "\""; }

// The problem as GSL sees it: the free parameters in u, the model, the data.
struct Problem {
  EngineModel* model = nullptr;
  std::span<const double> y;
  const std::vector<EngineParameter>* parameters = nullptr;
  std::vector<ParameterRoot> roots;
  std::vector<std::size_t> free;  // parameter index of each free one
  std::vector<std::size_t> slot;  // free slot of each parameter that is free
  std::vector<Transform> transforms;
  std::vector<double> external;  // scratch: every parameter's value
  std::vector<double> values;    // scratch: the model's values
  std::vector<double> jacobian;  // scratch: n × P
  std::vector<char> computed;
  std::vector<char> needed;  // the columns of parameters that move
  // The parameters that move, each with its free one's slot and its tie's factor.
  struct Column {
    std::size_t parameter;
    std::size_t slot;
    double factor;
  };
  std::vector<Column> columns;
  std::vector<double> column_factors;  // scratch
  std::vector<double> free_scratch;    // scratch
  std::vector<double> slopes;          // scratch
  std::vector<double> last;            // the parameters of the model's last values
  bool last_ok = false;
  int evaluations = 0;
  int trials = 0;  // the solver's own evaluations, at its trial points

  std::size_t Points() const { return y.size(); }
  std::size_t Count() const { return parameters->size(); }

  void ExternalFrom(const gsl_vector* u) {
    std::vector<double>& free_values = free_scratch;
    free_values.resize(free.size());
    for (std::size_t f = 0; f < free.size(); ++f) {
      free_values[f] = transforms[f].External(gsl_vector_get(u, f));
    }
    ExternalFromFree(free_values);
  }
  void ExternalFromFree(std::span<const double> free_values) {
    for (std::size_t k = 0; k < Count(); ++k) {
      const ParameterRoot& root = roots[k];
      external[k] = root.free ? root.factor * free_values[slot[*root.free]] + root.shift : root.shift;
    }
  }

  bool Evaluate(std::span<const double> at, std::span<double> into) {
    ++evaluations;
    last.assign(at.begin(), at.end());
    last_ok = model->Values(at, into) && AllFinite(into);
    return last_ok;
  }
  // The model's values at `external` into `values`, unless they are there
  // already from the trial step that led here.
  bool EvaluateHere() {
    if (last_ok && std::equal(last.begin(), last.end(), external.begin(), external.end())) return true;
    return Evaluate(external, values);
  }

  // The Jacobian over every parameter at `external`: the model's columns,
  // then central differences for the rest of those that move.
  bool FullJacobian() {
    const std::size_t n = Points();
    const std::size_t count = Count();
    std::fill(computed.begin(), computed.end(), char{0});
    if (!model->Derivatives(external, jacobian, needed, computed)) return false;
    std::vector<double> plus(n);
    std::vector<double> minus(n);
    for (std::size_t k = 0; k < count; ++k) {
      if (computed[k] || !roots[k].free) continue;
      const double value = external[k];
      const double h = 1e-6 * std::max(std::abs(value), 1e-3);
      external[k] = value + h;
      const bool up = Evaluate(external, plus);
      external[k] = value - h;
      const bool down = Evaluate(external, minus);
      external[k] = value;
      last_ok = false;  // `values` holds the model at `external`, the model's own store may not
      if (!up || !down) return false;
      for (std::size_t i = 0; i < n; ++i) jacobian[i * count + k] = (plus[i] - minus[i]) / (2.0 * h);
    }
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t k = 0; k < count; ++k) {
        if (needed[k] && !std::isfinite(jacobian[i * count + k])) return false;
      }
    }
    return true;
  }
};

int Residuals(const gsl_vector* u, void* context, gsl_vector* f) {
  auto& problem = *static_cast<Problem*>(context);
  ++problem.trials;
  problem.ExternalFrom(u);
  const bool ok = problem.EvaluateHere();
  for (std::size_t i = 0; i < problem.Points(); ++i) {
    gsl_vector_set(f, i, ok ? problem.values[i] - problem.y[i] : kRefusedResidual);
  }
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* u, void* context, gsl_matrix* jacobian) {
  auto& problem = *static_cast<Problem*>(context);
  problem.ExternalFrom(u);
  const std::size_t count = problem.Count();
  const std::size_t n = problem.Points();
  if (!problem.EvaluateHere() || !problem.FullJacobian()) {
    gsl_matrix_set_zero(jacobian);
    return GSL_SUCCESS;
  }
  // d value/d u of each moving parameter: its tie's factor times its free one's transform slope.
  std::vector<double>& slopes = problem.slopes;
  slopes.resize(problem.free.size());
  for (std::size_t f = 0; f < slopes.size(); ++f) {
    slopes[f] = problem.transforms[f].Slope(gsl_vector_get(u, f));
  }
  std::vector<double>& factors = problem.column_factors;
  for (std::size_t c = 0; c < problem.columns.size(); ++c) {
    factors[c] = problem.columns[c].factor * slopes[problem.columns[c].slot];
  }
  for (std::size_t i = 0; i < n; ++i) {
    double* row = gsl_matrix_ptr(jacobian, i, 0);
    std::fill(row, row + problem.free.size(), 0.0);
    const double* full = problem.jacobian.data() + i * count;
    for (std::size_t c = 0; c < problem.columns.size(); ++c) {
      row[problem.columns[c].slot] += full[problem.columns[c].parameter] * factors[c];
    }
  }
  return GSL_SUCCESS;
}

// The largest cosine between the weighted residuals and a column of the
// weighted Jacobian over the free parameters (MINPACK's gradient test): near
// 0 at a minimum.
double GradientCosine(const gsl_matrix* jacobian, const gsl_vector* residuals) {
  const std::size_t p = jacobian->size2;
  std::vector<double> dot(p, 0.0);
  std::vector<double> norm_c(p, 0.0);
  double norm_r = 0.0;
  for (std::size_t i = 0; i < jacobian->size1; ++i) {
    const double r = gsl_vector_get(residuals, i);
    const double* row = jacobian->data + i * jacobian->tda;
    norm_r += r * r;
    for (std::size_t c = 0; c < p; ++c) {
      dot[c] += row[c] * r;
      norm_c[c] += row[c] * row[c];
    }
  }
  double worst = 0.0;
  for (std::size_t c = 0; c < p; ++c) {
    if (norm_c[c] > 0.0 && norm_r > 0.0) worst = std::max(worst, std::abs(dot[c]) / std::sqrt(norm_c[c] * norm_r));
  }
  return worst;
}

EngineResult Refused(const std::vector<EngineParameter>& parameters, std::string message) {
  EngineResult result;
  result.message = std::move(message);
  for (const EngineParameter& parameter : parameters) result.values.push_back(parameter.value);
  result.errors.assign(parameters.size(), 0.0);
  return result;
}

}  // namespace

std::optional<std::vector<ParameterRoot>> ResolveTies(const std::vector<EngineParameter>& parameters,
                                                      std::string* message) {
  const std::size_t count = parameters.size();
  std::vector<ParameterRoot> roots(count);
  std::vector<char> state(count, 0);  // 0 not seen, 1 on the way, 2 done
  for (std::size_t start = 0; start < count; ++start) {
    std::vector<std::size_t> chain;
    std::size_t k = start;
    while (state[k] == 0 && parameters[k].link) {
      state[k] = 1;
      chain.push_back(k);
      const std::size_t next = *parameters[k].link;
      if (next >= count) {
        if (message) *message = Named(parameters[k]) + " 指向不存在的参数";
        return std::nullopt;
      }
      k = next;
    }
    if (state[k] == 1) {
      if (message) *message = Named(parameters[k]) + " 的关联成环";
      return std::nullopt;
    }
    if (state[k] == 0) {  // a root: free or fixed
      state[k] = 2;
      roots[k] =
          parameters[k].vary ? ParameterRoot{k, 1.0, 0.0} : ParameterRoot{std::nullopt, 0.0, parameters[k].value};
    }
    for (std::size_t c = chain.size(); c-- > 0;) {
      const EngineParameter& tied = parameters[chain[c]];
      const ParameterRoot& under = roots[*tied.link];
      roots[chain[c]] = {under.free, tied.ratio * under.factor, tied.ratio * under.shift + tied.offset};
      state[chain[c]] = 2;
    }
  }
  return roots;
}

EngineResult FitEngine(EngineModel& model, std::span<const double> y, std::span<const double> weights,
                       const std::vector<EngineParameter>& parameters, const EngineOptions& options) {
  gsl::QuietErrors();
  const std::size_t n = y.size();
  const std::size_t count = parameters.size();
  if (!weights.empty() && weights.size() != n) return Refused(parameters, "权重与数据点数不符");
  if (!AllFinite(y) || !AllFinite(weights)) return Refused(parameters, "数据含有非有限的数");
  for (double w : weights) {
    if (w < 0.0) return Refused(parameters, "权重为负");
  }
  for (const EngineParameter& parameter : parameters) {
    if (!std::isfinite(parameter.value)) return Refused(parameters, Named(parameter) + " 的值不是有限的数");
    if (parameter.link) {
      if (!std::isfinite(parameter.ratio) || !std::isfinite(parameter.offset)) {
        return Refused(parameters, Named(parameter) + " 的关联系数不是有限的数");
      }
      continue;
    }
    if (std::isnan(parameter.min) || std::isnan(parameter.max) || parameter.min > parameter.max) {
      return Refused(parameters, Named(parameter) + " 的上下限无效");
    }
    if (parameter.vary && (parameter.value < parameter.min || parameter.value > parameter.max)) {
      return Refused(parameters, Named(parameter) + " 的初值不在上下限之内");
    }
  }
  std::string message;
  auto roots = ResolveTies(parameters, &message);
  if (!roots) return Refused(parameters, message);

  Problem problem;
  problem.model = &model;
  problem.y = y;
  problem.parameters = &parameters;
  problem.roots = std::move(*roots);
  problem.slot.assign(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    if (parameters[k].link || !parameters[k].vary) continue;
    const EngineParameter& parameter = parameters[k];
    Transform transform;
    const bool low = std::isfinite(parameter.min);
    const bool high = std::isfinite(parameter.max);
    transform.kind = low && high ? Transform::kBoth
                     : low       ? Transform::kLower
                     : high      ? Transform::kUpper
                                 : Transform::kNone;
    transform.min = parameter.min;
    transform.max = parameter.max;
    if (transform.kind == Transform::kBoth && !(parameter.max > parameter.min)) {
      // Both bounds at the start: a fixed parameter.
      problem.roots[k] = {std::nullopt, 0.0, parameter.value};
      continue;
    }
    problem.slot[k] = problem.free.size();
    problem.free.push_back(k);
    problem.transforms.push_back(transform);
  }
  // Ties to a parameter that turned out fixed above rest on its value.
  for (std::size_t k = 0; k < count; ++k) {
    ParameterRoot& root = problem.roots[k];
    if (root.free && !problem.roots[*root.free].free) {
      root = {std::nullopt, 0.0, root.factor * parameters[*root.free].value + root.shift};
    }
  }
  const std::size_t p = problem.free.size();
  if (p == 0) return Refused(parameters, "没有可拟合的自由参数");
  if (n < p + 1) {
    return Refused(parameters, "数据点 (" + std::to_string(n) + ") 少于自由参数数加一 (" + std::to_string(p + 1) + ")");
  }
  problem.external.assign(count, 0.0);
  problem.values.assign(n, 0.0);
  problem.jacobian.assign(n * count, 0.0);
  problem.computed.assign(count, 0);
  problem.needed.assign(count, 0);
  for (std::size_t k = 0; k < count; ++k) {
    problem.needed[k] = problem.roots[k].free ? 1 : 0;
    if (problem.roots[k].free) {
      problem.columns.push_back({k, problem.slot[*problem.roots[k].free], problem.roots[k].factor});
    }
  }
  problem.column_factors.assign(problem.columns.size(), 0.0);

  const Vector u(gsl_vector_alloc(p));
  const Vector w(gsl_vector_alloc(n));
  gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
  // Few parameters over many points: the p × p normal equations of each
  // trial step cost little beside a QR of the whole Jacobian. GSL's own
  // "cholesky" and "more", with passes over the rows (fit_solver.h).
  settings.solver = NormalEquationsSolver();
  settings.scale = MoreScaling();
  const Workspace workspace(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, n, p));
  if (!u || !w || !workspace) return Refused(parameters, "内存不足");
  for (std::size_t f = 0; f < p; ++f) {
    const Transform& transform = problem.transforms[f];
    double internal = transform.Internal(parameters[problem.free[f]].value);
    if (transform.kind != Transform::kNone && std::abs(transform.Slope(internal)) < 1e-6) {
      internal = transform.kind == Transform::kBoth
                     ? (internal > 0.0 ? internal - kOffTheBound : internal + kOffTheBound)
                     : kOffTheBound;
    }
    gsl_vector_set(u.get(), f, internal);
  }
  for (std::size_t i = 0; i < n; ++i) gsl_vector_set(w.get(), i, weights.empty() ? 1.0 : weights[i]);

  problem.ExternalFrom(u.get());
  if (!problem.Evaluate(problem.external, problem.values)) {
    return Refused(parameters, "初值处模型无法计算 (非有限的数)");
  }

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = p;
  fdf.params = &problem;
  if (gsl_multifit_nlinear_winit(u.get(), w.get(), &fdf, workspace.get()) != GSL_SUCCESS) {
    return Refused(parameters, "拟合无法开始");
  }
  // GSL's iteration with its step and gradient tests, and a test of our
  // own: a step that lowers χ² by less than chi2_tolerance of itself, with
  // the residuals (all but) orthogonal to every column of the Jacobian,
  // ends the fit too (GSL's step test alone goes on polishing digits
  // that no error could show for several more steps).
  const auto chi2_now = [&] {
    const gsl_vector* f = gsl_multifit_nlinear_residual(workspace.get());
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += gsl_vector_get(f, i) * gsl_vector_get(f, i);
    return sum;
  };
  // A fit down to the rounding of the data's own size (made, noiseless data)
  // is at its minimum whatever direction the rounding gives the residuals.
  double data_size = 0.0;
  for (std::size_t i = 0; i < n; ++i) data_size += (weights.empty() ? 1.0 : weights[i]) * y[i] * y[i];
  const auto at_minimum = [&](double chi2) {
    return chi2 <= 1e-20 * data_size ||
           GradientCosine(gsl_multifit_nlinear_jac(workspace.get()), gsl_multifit_nlinear_residual(workspace.get())) <
               options.gradient_cosine;
  };
  double chi2_before = chi2_now();
  int status = GSL_CONTINUE;
  int iterations = 0;
  bool converged = false;
  // GSL's step tries up to 16 trial points before it reports no progress:
  // three such steps in a row end the fit, as do ten steps in a row that
  // lower χ² by less than chi2_tolerance away from a minimum, and a budget
  // of trial points.
  int no_progress = 0;
  int crawling = 0;
  while (iterations < std::max(options.max_iterations, 1) && problem.trials < options.max_trials) {
    status = gsl_multifit_nlinear_iterate(workspace.get());
    ++iterations;
    if (status == GSL_ENOPROG && iterations == 1) break;  // not one step lowered χ²
    if (status != GSL_SUCCESS && status != GSL_ENOPROG) break;
    no_progress = status == GSL_ENOPROG ? no_progress + 1 : 0;
    if (no_progress == 3) break;
    int info = 0;
    if (gsl_multifit_nlinear_test(options.step_tolerance, options.gradient_tolerance, 0.0, &info, workspace.get()) ==
        GSL_SUCCESS) {
      converged = true;
      break;
    }
    const double chi2 = chi2_now();
    if (chi2_before - chi2 <= options.chi2_tolerance * chi2) {
      if (at_minimum(chi2)) {
        converged = true;
        break;
      }
      // Crawling: ten steps in a row that lower χ² by next to nothing away from a minimum.
      if (++crawling == 10) break;
    } else {
      crawling = 0;
    }
    chi2_before = chi2;
  }
  if (!converged && status == GSL_ENOPROG) {
    // No step lowered χ² at all: the solver stands at a minimum already
    // when the residuals are orthogonal to every column of the Jacobian.
    converged = at_minimum(chi2_now());
  }
  auto failed = [&](std::string why) {
    EngineResult result = Refused(parameters, std::move(why));
    result.iterations = iterations;
    result.evaluations = problem.evaluations;
    result.points = static_cast<int>(n);
    result.free_parameters = static_cast<int>(p);
    result.ndf = static_cast<int>(n - p);
    return result;
  };
  if (!converged) {
    return failed(status == GSL_ENOPROG ? "迭代 " + std::to_string(iterations) + " 次后 χ² 无法再降低, 但未到极小"
                  : status == GSL_SUCCESS ? "迭代 " + std::to_string(iterations) + " 次后仍未收敛"
                                          : std::string("拟合未收敛: ") + gsl_strerror(status));
  }

  // The solution's values, statistics and covariance.
  problem.ExternalFrom(gsl_multifit_nlinear_position(workspace.get()));
  if (!problem.EvaluateHere() || !problem.FullJacobian()) {
    return failed("拟合结果处模型无法计算");
  }
  EngineResult result;
  result.points = static_cast<int>(n);
  result.free_parameters = static_cast<int>(p);
  result.ndf = static_cast<int>(n - p);
  result.iterations = iterations;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = problem.values[i] - y[i];
    result.residual_sum += r * r;
    result.chi2 += (weights.empty() ? 1.0 : weights[i]) * r * r;
  }
  result.chi2_ndf = result.chi2 / static_cast<double>(result.ndf);
  const Matrix weighted(gsl_matrix_alloc(n, p));
  if (!weighted) return failed("内存不足");
  for (std::size_t i = 0; i < n; ++i) {
    const double root_w = std::sqrt(weights.empty() ? 1.0 : weights[i]);
    double* row = gsl_matrix_ptr(weighted.get(), i, 0);
    std::fill(row, row + p, 0.0);
    for (std::size_t k = 0; k < count; ++k) {
      const ParameterRoot& root = problem.roots[k];
      if (root.free) row[problem.slot[*root.free]] += root_w * root.factor * problem.jacobian[i * count + k];
    }
  }
  const auto free_covariance = CovarianceOf(weighted.get());
  if (!free_covariance) return failed("参数之间无法区分 (协方差矩阵奇异)");
  result.values = problem.external;
  result.covariance.assign(count * count, 0.0);
  result.correlation.assign(count * count, 0.0);
  result.errors.assign(count, 0.0);
  for (std::size_t a = 0; a < count; ++a) {
    const ParameterRoot& ra = problem.roots[a];
    if (!ra.free) continue;
    for (std::size_t b = 0; b < count; ++b) {
      const ParameterRoot& rb = problem.roots[b];
      if (!rb.free) continue;
      result.covariance[a * count + b] = ra.factor * rb.factor * result.chi2_ndf *
                                         (*free_covariance)[problem.slot[*ra.free] * p + problem.slot[*rb.free]];
    }
  }
  for (std::size_t a = 0; a < count; ++a) result.errors[a] = std::sqrt(std::max(result.covariance[a * count + a], 0.0));
  for (std::size_t a = 0; a < count; ++a) {
    for (std::size_t b = 0; b < count; ++b) {
      const double scale = result.errors[a] * result.errors[b];
      result.correlation[a * count + b] = scale > 0.0 ? result.covariance[a * count + b] / scale : 0.0;
    }
    if (result.errors[a] > 0.0) result.correlation[a * count + a] = 1.0;
  }
  result.evaluations = problem.evaluations;
  const std::array<double, 3> statistics{result.chi2, result.chi2_ndf, result.residual_sum};
  if (!AllFinite(result.values) || !AllFinite(result.errors) || !AllFinite(result.covariance) ||
      !AllFinite(result.correlation) || !AllFinite(statistics)) {
    return failed("拟合结果含有非有限的数");
  }
  result.converged = true;
  return result;
}

}  // namespace qkt::analysis
