// The values of a spectroscopy model at the range's points and their
// derivatives: each component's lines, the background on them (the active
// Shirley and the Tougaard backgrounds from the lines' own sum), and the
// curves for drawing at any x.
#include <algorithm>
#include <cmath>
#include <utility>

#include "plot/analysis/fit_compiled.h"

namespace qkt::analysis {
namespace detail {

double TougaardKernel(const FitBackground& background, double t) {
  const double inner = background.tougaard_c + background.tougaard_c_prime * t * t;
  return t / (inner * inner + background.tougaard_d * t * t);
}

void IntegrateTowardsLoss(std::span<const double> x, std::span<const double> v, bool to_high_x, std::span<double> out) {
  const std::size_t n = x.size();
  if (n == 0) return;
  if (to_high_x) {
    out[n - 1] = 0.0;
    for (std::size_t i = n - 1; i-- > 0;) out[i] = out[i + 1] + 0.5 * (v[i] + v[i + 1]) * (x[i + 1] - x[i]);
  } else {
    out[0] = 0.0;
    for (std::size_t i = 1; i < n; ++i) out[i] = out[i - 1] + 0.5 * (v[i] + v[i - 1]) * (x[i] - x[i - 1]);
  }
}

namespace {

// The trapezoid weight of each ascending point.
std::vector<double> TrapezoidWeights(std::span<const double> x) {
  std::vector<double> w(x.size(), 0.0);
  for (std::size_t j = 0; j + 1 < x.size(); ++j) {
    const double half = 0.5 * (x[j + 1] - x[j]);
    w[j] += half;
    w[j + 1] += half;
  }
  return w;
}

// Σ_j K(|x_j − at|)·ω_j·v_j over the points on the loss side of `at`, for
// each of the inputs at once (the Tougaard background's integral).
void TougaardIntegrals(const FitBackground& background, std::span<const double> x, std::span<const double> w,
                       bool to_high_x, double at, std::span<const std::vector<double>* const> inputs,
                       std::span<double> sums) {
  std::fill(sums.begin(), sums.end(), 0.0);
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double t = to_high_x ? x[j] - at : at - x[j];
    if (!(t > 0.0)) continue;
    const double kw = TougaardKernel(background, t) * w[j];
    for (std::size_t c = 0; c < inputs.size(); ++c) sums[c] += kw * (*inputs[c])[j];
  }
}

double Interpolate(std::span<const double> xs, std::span<const double> ys, double x) {
  if (xs.empty()) return 0.0;
  if (x <= xs.front()) return ys.front();
  if (x >= xs.back()) return ys.back();
  const auto upper = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
  const std::size_t lower = upper - 1;
  const double t = (x - xs[lower]) / (xs[upper] - xs[lower]);
  return ys[lower] + t * (ys[upper] - ys[lower]);
}

double ValueOr(std::span<const double> parameters, std::optional<std::size_t> slot, double otherwise) {
  return slot ? parameters[*slot] : otherwise;
}

// The background at the points from the lines' sum there.
void BackgroundAtPoints(const Compiled& compiled, std::span<const double> parameters, std::span<const double> peaks,
                        std::span<double> out) {
  const FitBackground& background = compiled.model.background;
  const BackgroundSlots& slots = compiled.background;
  const RangePoints& points = compiled.points;
  const std::size_t n = points.x.size();
  const double offset = ValueOr(parameters, slots.offset, 0.0);
  switch (background.kind) {
    case FitBackgroundKind::None:
      std::fill(out.begin(), out.end(), offset);
      break;
    case FitBackgroundKind::Linear: {
      const double level = parameters[*slots.level];
      const double slope = parameters[*slots.slope];
      for (std::size_t i = 0; i < n; ++i) out[i] = offset + level + slope * (points.x[i] - compiled.middle);
      break;
    }
    case FitBackgroundKind::Shirley:
      for (std::size_t i = 0; i < n; ++i) out[i] = offset + compiled.shirley[i];
      break;
    case FitBackgroundKind::ShirleyActive: {
      IntegrateTowardsLoss(points.x, peaks, points.loss_to_high_x, out);
      const double k = parameters[*slots.scale];
      for (std::size_t i = 0; i < n; ++i) out[i] = offset + k * out[i];
      break;
    }
    case FitBackgroundKind::Tougaard: {
      const std::vector<double> w = TrapezoidWeights(points.x);
      const std::vector<double> input(peaks.begin(), peaks.end());
      const std::vector<double>* inputs[] = {&input};
      const double b = parameters[*slots.scale];
      for (std::size_t i = 0; i < n; ++i) {
        double sum = 0.0;
        TougaardIntegrals(background, points.x, w, points.loss_to_high_x, points.x[i], inputs, {&sum, 1});
        out[i] = offset + b * sum;
      }
      break;
    }
  }
}

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

LineSet LinesOf(const Compiled& compiled, std::size_t component, std::span<const double> parameters) {
  const FitComponent& c = compiled.model.components[component];
  const ComponentSlots& slots = compiled.components[component];
  LineSet lines;
  lines.shape = c.shape;
  lines.line.position = parameters[slots.position];
  lines.line.fwhm = parameters[slots.fwhm];
  lines.line.mix = ValueOr(parameters, slots.mix, 0.0);
  lines.line.asymmetry = ValueOr(parameters, slots.asymmetry, 0.0);
  lines.area = parameters[slots.area];
  if (slots.splitting) lines.splitting = parameters[*slots.splitting];
  if (slots.ratio) lines.ratio = parameters[*slots.ratio];
  return lines;
}

bool AddComponent(const LineSet& lines, const LineContext& context, std::span<const double> x, std::span<double> out) {
  LineValues values;
  if (!UnitLine(lines.shape, lines.line, context, x, false, values)) return false;
  for (std::size_t i = 0; i < x.size(); ++i) out[i] += lines.area * values.value[i];
  if (lines.splitting && lines.ratio) {
    LineParameters second = lines.line;
    second.position += *lines.splitting;
    if (!UnitLine(lines.shape, second, context, x, false, values)) return false;
    for (std::size_t i = 0; i < x.size(); ++i) out[i] += *lines.ratio * lines.area * values.value[i];
  }
  return true;
}

std::vector<double> ResolvedValues(const std::vector<EngineParameter>& parameters) {
  std::vector<double> values(parameters.size(), 0.0);
  const auto roots = ResolveTies(parameters, nullptr);
  if (!roots) return values;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const ParameterRoot& root = (*roots)[k];
    values[k] = root.free ? root.factor * parameters[*root.free].value + root.shift : root.shift;
  }
  return values;
}

std::optional<std::vector<double>> EvaluatePeaks(const Compiled& compiled, std::span<const double> parameters,
                                                 std::span<const double> x, std::optional<std::size_t> only) {
  std::vector<double> out(x.size(), 0.0);
  for (std::size_t c = 0; c < compiled.components.size(); ++c) {
    if (only && *only != c) continue;
    if (!AddComponent(LinesOf(compiled, c, parameters), compiled.context, x, out)) return std::nullopt;
  }
  return out;
}

SpectrumModel::SpectrumModel(const Compiled& compiled)
    : compiled_(compiled), components_(compiled.components.size()), peaks_(compiled.points.x.size()) {}

bool SpectrumModel::Lines(std::span<const double> parameters, bool derivatives) {
  if ((cached_derivatives_ || !derivatives) &&
      std::equal(cached_.begin(), cached_.end(), parameters.begin(), parameters.end())) {
    return true;
  }
  cached_.clear();
  const std::span<const double> x = compiled_.points.x;
  const std::size_t n = x.size();
  std::fill(peaks_.begin(), peaks_.end(), 0.0);
  bool all_derivatives = true;
  for (std::size_t c = 0; c < components_.size(); ++c) {
    const LineSet lines = LinesOf(compiled_, c, parameters);
    const ComponentSlots& slots = compiled_.components[c];
    const bool doublet = lines.splitting && lines.ratio;
    const double r = doublet ? *lines.ratio : 0.0;
    // The analytic shapes give their derivatives for little more than their values.
    const bool with = derivatives || lines.shape != LineShape::DoniachSunjic;
    all_derivatives = all_derivatives && with;
    ComponentValues& out = components_[c];
    const std::vector<double> key{
        lines.line.position, lines.line.fwhm, lines.line.mix, lines.line.asymmetry, lines.splitting.value_or(0.0), r};
    if (key != out.key || (with && !out.key_derivatives)) {
      out.key.clear();
      if (!UnitLine(lines.shape, lines.line, compiled_.context, x, with, first_)) return false;
      if (doublet) {
        LineParameters second = lines.line;
        second.position += *lines.splitting;
        if (!UnitLine(lines.shape, second, compiled_.context, x, with, second_)) return false;
      }
      auto sum = [&](const std::vector<double>& d1, const std::vector<double>& d2, std::vector<double>& into) {
        into.resize(n);
        for (std::size_t i = 0; i < n; ++i) into[i] = d1[i] + (doublet ? r * d2[i] : 0.0);
      };
      sum(first_.value, second_.value, out.unit);
      out.unit_columns.clear();
      if (with) {
        auto column = [&](std::size_t slot) -> std::vector<double>& {
          out.unit_columns.emplace_back(slot, std::vector<double>(n));
          return out.unit_columns.back().second;
        };
        sum(first_.d_position, second_.d_position, column(slots.position));
        sum(first_.d_fwhm, second_.d_fwhm, column(slots.fwhm));
        if (slots.mix) sum(first_.d_mix, second_.d_mix, column(*slots.mix));
        if (slots.asymmetry) sum(first_.d_asymmetry, second_.d_asymmetry, column(*slots.asymmetry));
        if (doublet) {
          std::vector<double>& split = column(*slots.splitting);
          for (std::size_t i = 0; i < n; ++i) split[i] = r * second_.d_position[i];
          column(*slots.ratio) = second_.value;
        }
      }
      out.key = key;
      out.key_derivatives = with;
    }
    const double a = lines.area;
    out.value.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      out.value[i] = a * out.unit[i];
      peaks_[i] += out.value[i];
    }
  }
  if (!AllFinite(peaks_)) return false;
  cached_.assign(parameters.begin(), parameters.end());
  cached_derivatives_ = all_derivatives;
  return true;
}

bool SpectrumModel::Values(std::span<const double> parameters, std::span<double> values) {
  if (!Lines(parameters, false)) return false;
  BackgroundAtPoints(compiled_, parameters, peaks_, values);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] += peaks_[i];
  return true;
}

bool SpectrumModel::Parts(std::span<const double> parameters, std::vector<double>& background,
                          std::vector<double>& peaks) {
  if (!Lines(parameters, false)) return false;
  background.assign(peaks_.size(), 0.0);
  BackgroundAtPoints(compiled_, parameters, peaks_, background);
  peaks = peaks_;
  return AllFinite(background);
}

bool SpectrumModel::Derivatives(std::span<const double> parameters, std::span<double> jacobian,
                                std::span<const char> needed, std::span<char> computed) {
  if (!Lines(parameters, true)) return false;
  const RangePoints& points = compiled_.points;
  const std::size_t n = points.x.size();
  const std::size_t count = parameters.size();
  const FitBackground& background = compiled_.model.background;
  const BackgroundSlots& slots = compiled_.background;
  // The lines' columns that are needed: ∂/∂A = U₁ + rU₂, the others A times the unit line's.
  std::vector<std::pair<std::size_t, std::vector<double>>>& columns = columns_;
  std::size_t used = 0;
  auto next = [&](std::size_t slot) -> std::vector<double>& {
    if (used == columns.size()) columns.emplace_back();
    auto& [into_slot, into] = columns[used++];
    into_slot = slot;
    into.resize(n);
    return into;
  };
  for (std::size_t c = 0; c < components_.size(); ++c) {
    const ComponentValues& component = components_[c];
    const std::size_t area_slot = compiled_.components[c].area;
    if (needed[area_slot]) next(area_slot) = component.unit;
    const double a = parameters[area_slot];
    for (const auto& [slot, unit] : component.unit_columns) {
      if (!needed[slot]) continue;
      std::vector<double>& into = next(slot);
      for (std::size_t i = 0; i < n; ++i) into[i] = a * unit[i];
    }
  }
  auto set_column = [&](std::size_t k, auto&& of) {
    for (std::size_t i = 0; i < n; ++i) jacobian[i * count + k] = of(i);
    computed[k] = 1;
  };
  // The step background's share of each line column.
  if (background.kind == FitBackgroundKind::ShirleyActive) {
    const double k = parameters[*slots.scale];
    std::vector<double>& integral = integral_;
    integral.resize(n);
    for (std::size_t c = 0; c < used; ++c) {
      const std::vector<double>& own = columns[c].second;
      IntegrateTowardsLoss(points.x, own, points.loss_to_high_x, integral);
      set_column(columns[c].first, [&](std::size_t i) { return own[i] + k * integral[i]; });
    }
    if (needed[*slots.scale]) {
      IntegrateTowardsLoss(points.x, peaks_, points.loss_to_high_x, integral);
      set_column(*slots.scale, [&](std::size_t i) { return integral[i]; });
    }
  } else if (background.kind == FitBackgroundKind::Tougaard) {
    const double b = parameters[*slots.scale];
    const std::vector<double> w = TrapezoidWeights(points.x);
    std::vector<const std::vector<double>*> inputs;
    for (std::size_t c = 0; c < used; ++c) inputs.push_back(&columns[c].second);
    inputs.push_back(&peaks_);
    std::vector<double> sums(inputs.size());
    for (std::size_t i = 0; i < n; ++i) {
      TougaardIntegrals(background, points.x, w, points.loss_to_high_x, points.x[i], inputs, sums);
      for (std::size_t c = 0; c < used; ++c) {
        jacobian[i * count + columns[c].first] = columns[c].second[i] + b * sums[c];
      }
      jacobian[i * count + *slots.scale] = sums.back();
    }
    for (std::size_t c = 0; c < used; ++c) computed[columns[c].first] = 1;
    computed[*slots.scale] = 1;
  } else {
    for (std::size_t c = 0; c < used; ++c) {
      const std::vector<double>& own = columns[c].second;
      set_column(columns[c].first, [&](std::size_t i) { return own[i]; });
    }
  }
  if (slots.offset) set_column(*slots.offset, [](std::size_t) { return 1.0; });
  if (slots.level) set_column(*slots.level, [](std::size_t) { return 1.0; });
  if (slots.slope) set_column(*slots.slope, [&](std::size_t i) { return points.x[i] - compiled_.middle; });
  return true;
}

}  // namespace detail

std::optional<FitCurves> FitCurves::Make(const FitModel& model, const FitData& data, std::string* message) {
  auto compiled = detail::Compile(model, data);
  if (auto* why = std::get_if<std::string>(&compiled)) {
    if (message) *message = *why;
    return std::nullopt;
  }
  FitCurves curves;
  auto shared = std::make_shared<detail::Compiled>(std::move(std::get<detail::Compiled>(compiled)));
  curves.values_ = detail::ResolvedValues(shared->parameters);
  curves.compiled_ = std::move(shared);
  if (!curves.Peaks(curves.compiled_->points.x, std::nullopt).empty() || curves.compiled_->points.x.empty()) {
    return curves;
  }
  if (message) *message = "模型在范围内无法计算";
  return std::nullopt;
}

const std::vector<double>& FitCurves::PointsX() const { return compiled_->points.x; }

std::vector<double> FitCurves::Peaks(std::span<const double> x, std::optional<std::size_t> only) const {
  auto peaks = detail::EvaluatePeaks(*compiled_, values_, x, only);
  return peaks ? std::move(*peaks) : std::vector<double>{};
}

std::vector<double> FitCurves::Background(std::span<const double> x) const {
  const detail::Compiled& compiled = *compiled_;
  const detail::RangePoints& points = compiled.points;
  const FitBackground& background = compiled.model.background;
  const detail::BackgroundSlots& slots = compiled.background;
  const double offset = detail::ValueOr(values_, slots.offset, 0.0);
  std::vector<double> out(x.size(), offset);
  switch (background.kind) {
    case FitBackgroundKind::None:
      break;
    case FitBackgroundKind::Linear:
      for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] += values_[*slots.level] + values_[*slots.slope] * (x[i] - compiled.middle);
      }
      break;
    case FitBackgroundKind::Shirley:
      for (std::size_t i = 0; i < x.size(); ++i) out[i] += detail::Interpolate(points.x, compiled.shirley, x[i]);
      break;
    case FitBackgroundKind::ShirleyActive: {
      const std::vector<double> peaks = Peaks(points.x, std::nullopt);
      if (peaks.size() != points.x.size()) break;
      std::vector<double> integral(peaks.size());
      detail::IntegrateTowardsLoss(points.x, peaks, points.loss_to_high_x, integral);
      for (std::size_t i = 0; i < x.size(); ++i) {
        out[i] += values_[*slots.scale] * detail::Interpolate(points.x, integral, x[i]);
      }
      break;
    }
    case FitBackgroundKind::Tougaard: {
      const std::vector<double> peaks = Peaks(points.x, std::nullopt);
      if (peaks.size() != points.x.size()) break;
      const std::vector<double> w = detail::TrapezoidWeights(points.x);
      const std::vector<double>* inputs[] = {&peaks};
      for (std::size_t i = 0; i < x.size(); ++i) {
        double sum = 0.0;
        detail::TougaardIntegrals(background, points.x, w, points.loss_to_high_x, x[i], inputs, {&sum, 1});
        out[i] += values_[*slots.scale] * sum;
      }
      break;
    }
  }
  return out;
}

std::vector<double> FitCurves::Component(std::size_t index, std::span<const double> x) const {
  std::vector<double> out = Background(x);
  if (index >= compiled_->components.size()) return out;
  const std::vector<double> line = Peaks(x, index);
  for (std::size_t i = 0; i < line.size() && i < out.size(); ++i) out[i] += line[i];
  return out;
}

std::vector<double> FitCurves::Sum(std::span<const double> x) const {
  std::vector<double> out = Background(x);
  const std::vector<double> peaks = Peaks(x, std::nullopt);
  for (std::size_t i = 0; i < peaks.size() && i < out.size(); ++i) out[i] += peaks[i];
  return out;
}

std::vector<double> FitCurves::Residuals() const {
  const std::vector<double> sum = Sum(compiled_->points.x);
  std::vector<double> out(sum.size());
  for (std::size_t i = 0; i < sum.size(); ++i) out[i] = compiled_->points.y[i] - sum[i];
  return out;
}

}  // namespace qkt::analysis
