// The Gaussian on a straight line fitted to a region's counts: weighted least
// squares (weights 1/max(c, 1)) by GSL's trust-region Levenberg-Marquardt
// solver, started from the region's own numbers (the line through its end
// means, the highest net count and the width at half of it), so that no
// guess is asked of the user. Positions are taken from the region's first
// channel, which keeps far channels as precise as near ones.
#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <gsl/gsl_vector.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "plot/analysis/region_analysis.h"

namespace qkt::analysis {
namespace {

// The fitted parameters, in GSL's vector.
enum Parameter : std::size_t { kArea, kCentre, kSigma, kLevel, kSlope, kParameters };

constexpr std::size_t kMaxIterations = 200;
// Relative step at which the minimiser stops: far below what any error of
// the fit could show, and still well above the rounding of the sums.
constexpr double kStepTolerance = 1e-10;
constexpr double kGradientTolerance = 1e-12;

// √(8 ln 2): the FWHM of a Gaussian over its σ.
const double kFwhmPerSigma = std::sqrt(8.0 * std::numbers::ln2);

struct Data {
  std::span<const std::int32_t> counts;
  double middle;  // the line's reference position, the region's middle (from its first channel)
};

double Count(const Data& data, std::size_t i) { return static_cast<double>(data.counts[i]); }

// The Gaussian of unit area at distance `d` from its centre.
double UnitGaussian(double d, double sigma) {
  return std::exp(-0.5 * (d / sigma) * (d / sigma)) / (sigma * std::sqrt(2.0 * std::numbers::pi));
}

double Model(const gsl_vector* x, double position, double middle) {
  const double gaussian = UnitGaussian(position - gsl_vector_get(x, kCentre), gsl_vector_get(x, kSigma));
  return gsl_vector_get(x, kArea) * gaussian + gsl_vector_get(x, kLevel) +
         gsl_vector_get(x, kSlope) * (position - middle);
}

int Residuals(const gsl_vector* x, void* context, gsl_vector* f) {
  const auto& data = *static_cast<const Data*>(context);
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    gsl_vector_set(f, i, Model(x, static_cast<double>(i), data.middle) - Count(data, i));
  }
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* x, void* context, gsl_matrix* jacobian) {
  const auto& data = *static_cast<const Data*>(context);
  const double area = gsl_vector_get(x, kArea);
  const double centre = gsl_vector_get(x, kCentre);
  const double sigma = gsl_vector_get(x, kSigma);
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    const double position = static_cast<double>(i);
    const double d = position - centre;
    const double gaussian = UnitGaussian(d, sigma);
    gsl_matrix_set(jacobian, i, kArea, gaussian);
    gsl_matrix_set(jacobian, i, kCentre, area * gaussian * d / (sigma * sigma));
    gsl_matrix_set(jacobian, i, kSigma, area * gaussian * (d * d / (sigma * sigma) - 1.0) / sigma);
    gsl_matrix_set(jacobian, i, kLevel, 1.0);
    gsl_matrix_set(jacobian, i, kSlope, position - data.middle);
  }
  return GSL_SUCCESS;
}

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
// a return value, which the fit turns into its status.
void QuietGslErrors() {
  static const bool quiet = [] {
    gsl_set_error_handler_off();
    return true;
  }();
  (void)quiet;
}

// Starting values from the region's own numbers, or none when the counts
// show no net peak above the line through their end means.
std::optional<std::array<double, kParameters>> StartingValues(const Data& data) {
  const auto background = LinearBackground(data.counts);
  if (!background) return std::nullopt;
  std::vector<double> net(data.counts.size());
  for (std::size_t i = 0; i < net.size(); ++i) net[i] = Count(data, i) - (*background)[i];
  const auto top = static_cast<std::size_t>(std::max_element(net.begin(), net.end()) - net.begin());
  const double height = net[top];
  if (!(height > 0.0)) return std::nullopt;
  const double last = static_cast<double>(net.size() - 1);
  double sigma = last / 8.0;  // a peak whose half maximum the region does not hold is wide
  if (const auto width = HalfMaximumWidth(net)) sigma = *width / kFwhmPerSigma;
  sigma = std::clamp(sigma, 0.5, last);
  const double level_left = background->front();
  const double level_right = background->back();
  std::array<double, kParameters> start{};
  start[kArea] = height * sigma * std::sqrt(2.0 * std::numbers::pi);
  start[kCentre] = static_cast<double>(top);
  start[kSigma] = sigma;
  start[kSlope] = (level_right - level_left) / last;
  start[kLevel] = level_left + start[kSlope] * data.middle;
  return start;
}

}  // namespace

PeakFit FitPeak(std::span<const std::int32_t> region_counts, std::int64_t from) {
  PeakFit fit;
  const std::size_t n = region_counts.size();
  if (static_cast<std::int64_t>(n) < kShortestRegion) return fit;
  Data data{region_counts, static_cast<double>(n - 1) / 2.0};
  const auto start = StartingValues(data);
  if (!start) return fit;
  QuietGslErrors();
  fit.status = FitStatus::NoConvergence;

  const Vector x(gsl_vector_alloc(kParameters));
  const Vector weights(gsl_vector_alloc(n));
  const Matrix covariance(gsl_matrix_alloc(kParameters, kParameters));
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  const Workspace workspace(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, n, kParameters));
  if (!x || !weights || !covariance || !workspace) return fit;
  for (std::size_t p = 0; p < kParameters; ++p) gsl_vector_set(x.get(), p, (*start)[p]);
  for (std::size_t i = 0; i < n; ++i) gsl_vector_set(weights.get(), i, 1.0 / std::max(Count(data, i), 1.0));

  gsl_multifit_nlinear_fdf fdf{};
  fdf.f = Residuals;
  fdf.df = Jacobian;
  fdf.fvv = nullptr;
  fdf.n = n;
  fdf.p = kParameters;
  fdf.params = &data;
  if (gsl_multifit_nlinear_winit(x.get(), weights.get(), &fdf, workspace.get()) != GSL_SUCCESS) return fit;
  int info = 0;
  const int status = gsl_multifit_nlinear_driver(kMaxIterations, kStepTolerance, kGradientTolerance, 0.0, nullptr,
                                                 nullptr, &info, workspace.get());
  fit.iterations = static_cast<int>(gsl_multifit_nlinear_niter(workspace.get()));
  if (status != GSL_SUCCESS) return fit;
  const gsl_vector* solution = gsl_multifit_nlinear_position(workspace.get());
  if (gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(workspace.get()), 0.0, covariance.get()) != GSL_SUCCESS) {
    return fit;
  }

  double chi2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double residual = Model(solution, static_cast<double>(i), data.middle) - Count(data, i);
    chi2 += residual * residual * gsl_vector_get(weights.get(), i);
  }
  const double chi2_ndf = chi2 / static_cast<double>(n - kParameters);
  const double scale = std::max(1.0, chi2_ndf);
  auto error_of = [&](std::size_t p) { return std::sqrt(gsl_matrix_get(covariance.get(), p, p) * scale); };

  // The model is the same under σ → −σ with area → −area: report σ positive.
  const double sign = gsl_vector_get(solution, kSigma) < 0.0 ? -1.0 : 1.0;
  const double centre = gsl_vector_get(solution, kCentre);
  const double sigma = sign * gsl_vector_get(solution, kSigma);
  const double area = sign * gsl_vector_get(solution, kArea);
  const std::array<double, 8> values{centre, error_of(kCentre), sigma, error_of(kSigma), area, error_of(kArea),
                                     chi2_ndf, kFwhmPerSigma * sigma};
  if (!std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); })) return fit;
  // A centre outside the region, or no width, is no peak of this region.
  if (!(sigma > 0.0) || centre < 0.0 || centre > static_cast<double>(n - 1)) return fit;

  fit.status = FitStatus::Ok;
  fit.centroid = static_cast<double>(from) + centre;
  fit.centroid_error = values[1];
  fit.sigma = sigma;
  fit.sigma_error = values[3];
  fit.fwhm = values[7];
  fit.fwhm_error = kFwhmPerSigma * values[3];
  fit.area = area;
  fit.area_error = values[5];
  fit.chi2_ndf = chi2_ndf;
  return fit;
}

}  // namespace qkt::analysis
