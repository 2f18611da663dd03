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
#include <utility>

#include "plot/analysis/gsl_handles.h"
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

// exp(−z) is taken as 0 beyond this z: exp would give 0 there anyway (it
// underflows below about e^−745), only by a slow path.
constexpr double kNegligibleExponent = 740.0;

// The model's parameters, read once for a pass over the channels.
struct Curve {
  explicit Curve(const gsl_vector* x)
      : area(gsl_vector_get(x, kArea)),
        centre(gsl_vector_get(x, kCentre)),
        sigma(gsl_vector_get(x, kSigma)),
        level(gsl_vector_get(x, kLevel)),
        slope(gsl_vector_get(x, kSlope)),
        norm(1.0 / (sigma * std::sqrt(2.0 * std::numbers::pi))) {}

  // The Gaussian of unit area at `position`.
  double UnitGaussian(double position) const {
    const double z = (position - centre) / sigma;
    const double exponent = 0.5 * z * z;
    return exponent < kNegligibleExponent ? norm * std::exp(-exponent) : 0.0;
  }
  double At(double position, double middle) const {
    return area * UnitGaussian(position) + level + slope * (position - middle);
  }

  double area, centre, sigma, level, slope;
  double norm;
};

int Residuals(const gsl_vector* x, void* context, gsl_vector* f) {
  const auto& data = *static_cast<const Data*>(context);
  const Curve curve(x);
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    gsl_vector_set(f, i, curve.At(static_cast<double>(i), data.middle) - Count(data, i));
  }
  return GSL_SUCCESS;
}

int Jacobian(const gsl_vector* x, void* context, gsl_matrix* jacobian) {
  const auto& data = *static_cast<const Data*>(context);
  const Curve curve(x);
  const double sigma2 = curve.sigma * curve.sigma;
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    const double position = static_cast<double>(i);
    const double d = position - curve.centre;
    const double gaussian = curve.UnitGaussian(position);
    double* row = gsl_matrix_ptr(jacobian, i, 0);
    row[kArea] = gaussian;
    row[kCentre] = curve.area * gaussian * d / sigma2;
    row[kSigma] = curve.area * gaussian * (d * d / sigma2 - 1.0) / curve.sigma;
    row[kLevel] = 1.0;
    row[kSlope] = position - data.middle;
  }
  return GSL_SUCCESS;
}

using gsl::Matrix;
using gsl::Vector;
using gsl::Workspace;

// With the centre and width held, the model is linear in the area, level and
// slope: their best weighted values then solve 3 × 3 normal equations. Taken
// as the start when they give a peak, they spare the minimiser most of the
// steps it would take to find them itself.
void RefineLinearParameters(const Data& data, std::array<double, kParameters>& start) {
  const double norm = 1.0 / (start[kSigma] * std::sqrt(2.0 * std::numbers::pi));
  std::array<std::array<double, 4>, 3> equations{};  // the normal equations, right side last
  for (std::size_t i = 0; i < data.counts.size(); ++i) {
    const double z = (static_cast<double>(i) - start[kCentre]) / start[kSigma];
    const double exponent = 0.5 * z * z;
    const std::array<double, 4> row{exponent < kNegligibleExponent ? norm * std::exp(-exponent) : 0.0, 1.0,
                                    static_cast<double>(i) - data.middle, Count(data, i)};
    const double weight = 1.0 / std::max(row[3], 1.0);
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < 4; ++c) equations[r][c] += weight * row[r] * row[c];
    }
  }
  // Gaussian elimination with partial pivoting; a singular system keeps the start as it is.
  for (std::size_t k = 0; k < 3; ++k) {
    std::size_t pivot = k;
    for (std::size_t r = k + 1; r < 3; ++r) {
      if (std::abs(equations[r][k]) > std::abs(equations[pivot][k])) pivot = r;
    }
    if (!(std::abs(equations[pivot][k]) > 0.0)) return;
    std::swap(equations[k], equations[pivot]);
    for (std::size_t r = k + 1; r < 3; ++r) {
      const double factor = equations[r][k] / equations[k][k];
      for (std::size_t c = k; c < 4; ++c) equations[r][c] -= factor * equations[k][c];
    }
  }
  std::array<double, 3> solution{};
  for (std::size_t k = 3; k-- > 0;) {
    double sum = equations[k][3];
    for (std::size_t c = k + 1; c < 3; ++c) sum -= equations[k][c] * solution[c];
    solution[k] = sum / equations[k][k];
  }
  if (!(solution[0] > 0.0) || !std::isfinite(solution[1]) || !std::isfinite(solution[2])) return;
  start[kArea] = solution[0];
  start[kLevel] = solution[1];
  start[kSlope] = solution[2];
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
  RefineLinearParameters(data, start);
  return start;
}

}  // namespace

PeakFit FitPeak(std::span<const std::int32_t> region_counts, std::int64_t from) {
  PeakFit fit;
  const std::size_t n = region_counts.size();
  if (static_cast<std::int64_t>(n) < kShortestRegion || static_cast<std::int64_t>(n) > kLongestFit) return fit;
  Data data{region_counts, static_cast<double>(n - 1) / 2.0};
  const auto start = StartingValues(data);
  if (!start) return fit;
  gsl::QuietErrors();
  fit.status = FitStatus::NoConvergence;

  const Vector x(gsl_vector_alloc(kParameters));
  const Vector weights(gsl_vector_alloc(n));
  const Matrix covariance(gsl_matrix_alloc(kParameters, kParameters));
  gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
  // Five parameters over many channels: solving the normal equations (p × p)
  // for each trial step costs little beside the QR of the whole Jacobian
  // that the default takes each time.
  parameters.solver = gsl_multifit_nlinear_solver_cholesky;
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

  const Curve fitted(solution);
  double chi2 = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double residual = fitted.At(static_cast<double>(i), data.middle) - Count(data, i);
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
  const std::array<double, 8> values{centre, error_of(kCentre), sigma,    error_of(kSigma),
                                     area,   error_of(kArea),   chi2_ndf, kFwhmPerSigma * sigma};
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
