// The spectroscopy model made ready for the engine (its checks, the
// parameters with their default bounds and links, the fixed backgrounds),
// the fit, and the result with its derived quantities.
#include "plot/analysis/fit_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "plot/analysis/fit_compiled.h"
#include "plot/analysis/region_analysis.h"
#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Beyond this size a number in the data is refused: its square would overflow.
constexpr double kLargest = 1e150;
// The Tougaard background sums over every pair of the range's points.
constexpr std::size_t kTougaardPoints = 4096;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A number for a message, as %.10g in the C locale.
std::string Number(double value) { return FormatNumber(value); }

std::string Place(const FitComponent* component, std::string_view parameter) {
  if (!component) return "本底的参数 " + std::string(parameter);
  return "成分 " + Quoted(component->name) + " 的参数 " + std::string(parameter);
}

// Calls visit(parameter, component or nullptr, name) for every parameter of
// the model in the one order the engine's parameters take.
template <typename Model, typename Visit>
void ForEachParameter(Model& model, Visit&& visit) {
  for (auto& component : model.components) {
    visit(component.position, &component, "position");
    visit(component.fwhm, &component, "fwhm");
    visit(component.area, &component, "area");
    if (LineShapeHasMix(component.shape)) visit(component.mix, &component, "mix");
    if (LineShapeHasAsymmetry(component.shape)) visit(component.asymmetry, &component, "asymmetry");
    if (component.doublet) {
      visit(component.doublet->splitting, &component, "splitting");
      visit(component.doublet->ratio, &component, "ratio");
    }
  }
  auto& background = model.background;
  decltype(&model.components[0]) none = nullptr;
  if (background.offset) visit(*background.offset, none, "offset");
  if (background.kind == FitBackgroundKind::Linear) {
    visit(background.level, none, "level");
    visit(background.slope, none, "slope");
  }
  if (background.kind == FitBackgroundKind::ShirleyActive || background.kind == FitBackgroundKind::Tougaard) {
    visit(background.scale, none, "scale");
  }
}

struct DefaultBounds {
  double min = -kInfinity;
  double max = kInfinity;
};
DefaultBounds DefaultBoundsOf(const FitComponent* component, std::string_view name) {
  if (!component) return {};
  if (name == "fwhm") return {0.0, kInfinity};
  if (name == "ratio") return {0.0, kInfinity};
  if (name == "mix") return {component->shape == LineShape::DoniachSunjic ? 0.05 : 0.0, 1.0};
  if (name == "asymmetry") return {0.0, 0.95};
  return {};
}

// The slot of a parameter named `name` in a component's slots, if it has one.
std::optional<std::size_t> SlotNamed(const ComponentSlots& slots, std::string_view name) {
  if (name == "position") return slots.position;
  if (name == "fwhm") return slots.fwhm;
  if (name == "area") return slots.area;
  if (name == "mix") return slots.mix;
  if (name == "asymmetry") return slots.asymmetry;
  if (name == "splitting") return slots.splitting;
  if (name == "ratio") return slots.ratio;
  return std::nullopt;
}

std::optional<std::string> NumbersRefusal(const FitModel& model) {
  if (!std::isfinite(model.from) || !std::isfinite(model.to)) return "范围的 from 或 to 不是有限的数";
  std::optional<std::string> refusal;
  ForEachParameter(model, [&](const FitParameter& p, const FitComponent* c, std::string_view name) {
    const bool finite = std::isfinite(p.value) && (!p.min || !std::isnan(*p.min)) && (!p.max || !std::isnan(*p.max)) &&
                        (!p.offset || std::isfinite(*p.offset)) && (!p.ratio || std::isfinite(*p.ratio));
    if (!finite && !refusal) refusal = Place(c, name) + " 含有非有限的数";
  });
  const FitBackground& b = model.background;
  if (!refusal && !(std::isfinite(b.tougaard_c) && std::isfinite(b.tougaard_c_prime) && std::isfinite(b.tougaard_d))) {
    refusal = "本底的 Tougaard 系数不是有限的数";
  }
  return refusal;
}

}  // namespace

std::variant<RangePoints, std::string> PointsOf(const FitModel& model, const FitData& data) {
  if (data.x.size() != data.y.size()) return std::string("数据的 x 与 y 个数不同");
  if (data.x.empty()) return std::string("没有数据");
  if (!std::isfinite(model.from) || !std::isfinite(model.to)) return std::string("范围的 from 或 to 不是有限的数");
  for (std::size_t i = 0; i < data.x.size(); ++i) {
    if (!std::isfinite(data.x[i]) || std::abs(data.x[i]) > kLargest) {
      return "数据第 " + std::to_string(i + 1) + " 点的 x 不是可用的数";
    }
  }
  const bool ascending = data.x.size() < 2 || data.x[1] > data.x[0];
  for (std::size_t i = 1; i < data.x.size(); ++i) {
    if (ascending ? !(data.x[i] > data.x[i - 1]) : !(data.x[i] < data.x[i - 1])) {
      return "数据的 x 不是严格单调的 (第 " + std::to_string(i + 1) + " 点)";
    }
  }
  const double low = std::min(model.from, model.to);
  const double high = std::max(model.from, model.to);
  RangePoints points;
  points.loss_to_high_x = data.scale != XScale::BindingEnergy;
  for (std::size_t k = 0; k < data.x.size(); ++k) {
    const std::size_t i = ascending ? k : data.x.size() - 1 - k;
    if (data.x[i] < low || data.x[i] > high) continue;
    if (!std::isfinite(data.y[i]) || std::abs(data.y[i]) > kLargest) {
      return "数据第 " + std::to_string(i + 1) + " 点的 y 不是可用的数";
    }
    points.x.push_back(data.x[i]);
    points.y.push_back(data.y[i]);
  }
  if (points.x.empty()) return "范围 [" + FormatNumber(low) + ", " + FormatNumber(high) + "] 内没有数据点";
  return points;
}

EndLine EndLineOf(const RangePoints& points) {
  EndLine line;
  const std::size_t n = points.x.size();
  if (n == 0) return line;
  const std::size_t ends = std::min<std::size_t>(static_cast<std::size_t>(kEndChannels), (n + 1) / 2);
  for (std::size_t i = 0; i < ends; ++i) {
    line.low_mean += points.y[i] / static_cast<double>(ends);
    line.high_mean += points.y[n - 1 - i] / static_cast<double>(ends);
  }
  line.middle = 0.5 * (points.x.front() + points.x.back());
  const double x_low = points.x[(ends - 1) / 2];
  const double x_high = points.x[n - 1 - (ends - 1) / 2];
  line.slope = x_high > x_low ? (line.high_mean - line.low_mean) / (x_high - x_low) : 0.0;
  line.level = line.low_mean + line.slope * (line.middle - x_low);
  return line;
}

std::variant<Compiled, std::string> Compile(const FitModel& given, const FitData& data) {
  if (auto refusal = NumbersRefusal(given)) return *refusal;
  auto range = PointsOf(given, data);
  if (auto* why = std::get_if<std::string>(&range)) return *why;
  Compiled compiled;
  compiled.points = std::move(std::get<RangePoints>(range));
  compiled.model = WithGuesses(given, data);
  const FitModel& model = compiled.model;
  const RangePoints& points = compiled.points;
  const std::size_t n = points.x.size();

  std::set<std::string> names;
  for (const FitComponent& component : model.components) {
    if (component.name.empty()) return std::string("有成分没有名称");
    if (!names.insert(component.name).second) return "成分名称 " + Quoted(component.name) + " 重复";
  }
  // The slots, in the one order of the parameters.
  compiled.components.resize(model.components.size());
  std::size_t next = 0;
  ForEachParameter(model, [&](const FitParameter&, const FitComponent* c, std::string_view name) {
    const std::size_t slot = next++;
    if (!c) {
      BackgroundSlots& b = compiled.background;
      (name == "offset" ? b.offset : name == "level" ? b.level : name == "slope" ? b.slope : b.scale) = slot;
      return;
    }
    ComponentSlots& s = compiled.components[static_cast<std::size_t>(c - model.components.data())];
    if (name == "position") s.position = slot;
    if (name == "fwhm") s.fwhm = slot;
    if (name == "area") s.area = slot;
    if (name == "mix") s.mix = slot;
    if (name == "asymmetry") s.asymmetry = slot;
    if (name == "splitting") s.splitting = slot;
    if (name == "ratio") s.ratio = slot;
  });
  std::optional<std::string> refusal;
  ForEachParameter(model, [&](const FitParameter& p, const FitComponent* c, std::string_view name) {
    if (refusal) return;
    EngineParameter e;
    e.name = (c ? c->name : std::string("background")) + "." + std::string(name);
    e.value = p.value;
    e.vary = !p.fixed;
    DefaultBounds bounds = DefaultBoundsOf(c, name);
    if (c && name == "position") {
      // The data say nothing of a line outside them: its fit could only wander
      // (and a Doniach–Šunjić line's would take long doing it).
      bounds = {points.x.front(), points.x.back()};
    }
    e.min = p.min.value_or(bounds.min);
    e.max = p.max.value_or(bounds.max);
    if (!p.link.empty()) {
      if (!c) {
        refusal = Place(c, name) + " 不能关联";
        return;
      }
      if (p.fixed || p.min || p.max) {
        refusal = Place(c, name) + " 已关联, 不能再有 fixed、min 或 max";
        return;
      }
      const auto target = std::find_if(model.components.begin(), model.components.end(),
                                       [&](const FitComponent& other) { return other.name == p.link; });
      if (target == model.components.end()) {
        refusal = Place(c, name) + " 关联的成分 " + Quoted(p.link) + " 不存在";
        return;
      }
      const auto slot =
          SlotNamed(compiled.components[static_cast<std::size_t>(target - model.components.begin())], name);
      if (!slot) {
        refusal = Place(c, name) + " 关联的成分 " + Quoted(p.link) + " 没有这个参数";
        return;
      }
      const bool takes_offset = name == "position";
      const bool takes_ratio = name == "area" || name == "fwhm";
      if ((p.offset && !takes_offset) || (p.ratio && !takes_ratio)) {
        refusal = Place(c, name) + (takes_offset  ? " 的关联只能有 offset"
                                    : takes_ratio ? " 的关联只能有 ratio"
                                                  : " 的关联只能相等");
        return;
      }
      e.link = *slot;
      e.offset = p.offset.value_or(0.0);
      e.ratio = p.ratio.value_or(1.0);
    } else if (p.offset || p.ratio) {
      refusal = Place(c, name) + " 的 offset 或 ratio 需要 link";
      return;
    }
    if (!e.link && p.min && p.max && *p.min > *p.max) {
      refusal = Place(c, name) + " 的 min 大于 max";
      return;
    }
    if (!e.link && !p.fixed && (p.value < e.min || p.value > e.max)) {
      refusal = Place(c, name) + " 的初值 " + Number(p.value) + " 不在上下限 [" + Number(e.min) + ", " + Number(e.max) +
                "] 之内";
      return;
    }
    compiled.parameters.push_back(std::move(e));
  });
  if (refusal) return *refusal;
  std::string tie_message;
  if (!ResolveTies(compiled.parameters, &tie_message)) return tie_message;

  compiled.middle = 0.5 * (points.x.front() + points.x.back());
  compiled.context.from = std::min(model.from, model.to);
  compiled.context.to = std::max(model.from, model.to);
  compiled.context.tail_to_high_x = !points.loss_to_high_x;
  compiled.weights.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    compiled.weights[i] = model.weights == FitWeights::Poisson ? 1.0 / std::max(points.y[i], 1.0) : 1.0;
  }
  const FitBackground& background = model.background;
  const auto shortest = static_cast<std::size_t>(kShortestRegion);
  switch (background.kind) {
    case FitBackgroundKind::None:
    case FitBackgroundKind::ShirleyActive:
      break;
    case FitBackgroundKind::Linear:
      if (n < shortest) return "线性本底需要范围内至少 " + std::to_string(shortest) + " 个点";
      break;
    case FitBackgroundKind::Shirley: {
      if (n < shortest) return "Shirley 本底需要范围内至少 " + std::to_string(shortest) + " 个点";
      // The iteration runs from low to high kinetic energy, as over a region's channels.
      std::vector<double> y = points.y;
      if (!points.loss_to_high_x) std::reverse(y.begin(), y.end());
      auto shirley = ShirleyBackground(std::span<const double>(y));
      if (!shirley) return std::string("Shirley 本底无法计算: 范围内没有高出台阶的峰");
      compiled.shirley = std::move(shirley->background);
      if (!points.loss_to_high_x) std::reverse(compiled.shirley.begin(), compiled.shirley.end());
      break;
    }
    case FitBackgroundKind::Tougaard:
      if (data.scale == XScale::Channels) return std::string("Tougaard 本底需要能量标度, 数据只有道址");
      if (n > kTougaardPoints) return "Tougaard 本底最多用于 " + std::to_string(kTougaardPoints) + " 个点的范围";
      if (!(background.tougaard_c > 0.0) || background.tougaard_c_prime < 0.0 || background.tougaard_d < 0.0) {
        return std::string("本底的 Tougaard 系数无效 (需 C > 0, C′ ≥ 0, D ≥ 0)");
      }
      break;
  }
  return compiled;
}

}  // namespace detail

FitParameter FreeParameter(double value) {
  FitParameter p;
  p.value = value;
  return p;
}

FitParameter FixedParameter(double value) {
  FitParameter p;
  p.value = value;
  p.fixed = true;
  return p;
}

FitParameter GuessedParameter() {
  FitParameter p;
  p.guess = true;
  return p;
}

std::optional<double> BranchingRatio(char orbital) {
  switch (orbital) {
    case 'p':
      return 1.0 / 2.0;
    case 'd':
      return 2.0 / 3.0;
    case 'f':
      return 3.0 / 4.0;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> FitModelRefusal(const FitModel& model, const FitData& data) {
  auto compiled = detail::Compile(model, data);
  if (auto* why = std::get_if<std::string>(&compiled)) return *why;
  return std::nullopt;
}

namespace {

// A derived quantity's error through the covariance, its gradient by
// differences over the parameters that move, each by a hundredth of its
// error, never past the parameter's bounds: a step that would cross one is
// taken on the other side only (a one-sided difference), since past a bound
// a line may not be defined (a Voigt of negative mix has a negative
// Lorentzian width) and a central difference there reads that.
template <typename Quantity>
FitValue Derived(const EngineResult& engine, std::span<const EngineParameter> parameters, Quantity&& quantity) {
  FitValue out;
  std::vector<double> at = engine.values;
  out.value = quantity(at);
  const std::size_t count = at.size();
  std::vector<double> gradient(count, 0.0);
  for (std::size_t k = 0; k < count; ++k) {
    if (!(engine.errors[k] > 0.0)) continue;
    const double h = std::max(0.01 * engine.errors[k], 1e-9 * std::abs(at[k]));
    const double value = at[k];
    // A tied parameter's bounds are not used; the root's hold it.
    const bool bounded = k < parameters.size() && !parameters[k].link;
    const double lo = bounded ? parameters[k].min : -std::numeric_limits<double>::infinity();
    const double hi = bounded ? parameters[k].max : std::numeric_limits<double>::infinity();
    double upper = value + h;
    double lower = value - h;
    if (upper > hi) upper = std::max(value, hi);
    if (lower < lo) lower = std::min(value, lo);
    if (!(upper > lower)) continue;
    at[k] = upper;
    const double up = quantity(at);
    at[k] = lower;
    const double down = quantity(at);
    at[k] = value;
    gradient[k] = (up - down) / (upper - lower);
  }
  double variance = 0.0;
  for (std::size_t a = 0; a < count; ++a) {
    for (std::size_t b = 0; b < count; ++b) variance += gradient[a] * gradient[b] * engine.covariance[a * count + b];
  }
  out.error = std::sqrt(std::max(variance, 0.0));
  if (!std::isfinite(out.value) || !std::isfinite(out.error)) return {};
  return out;
}

// The highest value of a component's first line, over its area.
double UnitHeight(const detail::LineSet& lines, const LineContext& context) {
  LineValues values;
  if (lines.shape != LineShape::DoniachSunjic) {
    const double at[] = {lines.line.position};
    return UnitLine(lines.shape, lines.line, context, at, false, values) ? values.value[0] : 0.0;
  }
  // The asymmetric line's top lies off its position: sought on a grid over
  // one width either side, then at the vertex of the parabola through the
  // best point and its neighbours.
  constexpr int kSteps = 80;
  const double step = 2.0 * lines.line.fwhm / kSteps;
  std::vector<double> x(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) x[static_cast<std::size_t>(i)] = lines.line.position + (i - kSteps / 2) * step;
  if (!UnitLine(lines.shape, lines.line, context, x, false, values)) return 0.0;
  const auto best =
      static_cast<std::size_t>(std::max_element(values.value.begin(), values.value.end()) - values.value.begin());
  if (best == 0 || best == x.size() - 1) return values.value[best];
  const double a = values.value[best - 1];
  const double b = values.value[best];
  const double c = values.value[best + 1];
  const double curvature = a - 2.0 * b + c;
  if (!(curvature < 0.0)) return b;
  const double top[] = {x[best] + 0.5 * step * (a - c) / curvature};
  return UnitLine(lines.shape, lines.line, context, top, false, values) ? std::max(values.value[0], b) : b;
}

}  // namespace

FitResult FitSpectrum(const FitModel& model, const FitData& data, const EngineOptions& options) {
  FitResult result;
  result.model = model;
  auto made = detail::Compile(model, data);
  if (auto* why = std::get_if<std::string>(&made)) {
    result.message = *why;
    return result;
  }
  const detail::Compiled& compiled = std::get<detail::Compiled>(made);
  detail::SpectrumModel spectrum(compiled);
  const EngineResult engine = FitEngine(spectrum, compiled.points.y, compiled.weights, compiled.parameters, options);
  result.points = engine.points;
  result.free_parameters = engine.free_parameters;
  result.ndf = engine.ndf;
  result.iterations = engine.iterations;
  if (!engine.converged) {
    result.message = engine.message;
    return result;
  }
  result.ok = true;
  result.chi2 = engine.chi2;
  result.chi2_ndf = engine.chi2_ndf;
  result.residual_sum = engine.residual_sum;
  result.correlation = engine.correlation;
  result.model = compiled.model;
  std::size_t k = 0;
  const auto roots = ResolveTies(compiled.parameters, nullptr);
  detail::ForEachParameter(result.model, [&](FitParameter& p, const FitComponent* c, std::string_view name) {
    const EngineParameter& e = compiled.parameters[k];
    FitParameterResult out;
    out.component = c ? c->name : std::string();
    out.name = std::string(name);
    out.fitted = {engine.values[k], engine.errors[k]};
    out.role = e.link                        ? FitParameterResult::Role::Linked
               : (roots && (*roots)[k].free) ? FitParameterResult::Role::Free
                                             : FitParameterResult::Role::Fixed;
    if (out.role == FitParameterResult::Role::Free) {
      const double width = std::isfinite(e.max - e.min) ? e.max - e.min : std::max(1.0, std::abs(engine.values[k]));
      const double tolerance = 1e-6 * width;
      out.at_bound = (std::isfinite(e.min) && engine.values[k] - e.min <= tolerance) ||
                     (std::isfinite(e.max) && e.max - engine.values[k] <= tolerance);
    }
    result.parameters.push_back(std::move(out));
    p.value = engine.values[k];
    p.guess = false;
    ++k;
  });
  // Derived quantities.
  auto total_area = [&](std::span<const double> v, std::size_t c) {
    const detail::ComponentSlots& slots = compiled.components[c];
    return v[slots.area] * (1.0 + (slots.ratio ? v[*slots.ratio] : 0.0));
  };
  for (std::size_t c = 0; c < compiled.components.size(); ++c) {
    FitComponentResult out;
    const FitComponent& component = compiled.model.components[c];
    out.name = component.name;
    out.total_area = Derived(engine, compiled.parameters, [&](std::span<const double> v) { return total_area(v, c); });
    out.share = Derived(engine, compiled.parameters, [&](std::span<const double> v) {
      double all = 0.0;
      for (std::size_t o = 0; o < compiled.components.size(); ++o) all += total_area(v, o);
      return all != 0.0 ? total_area(v, c) / all : 0.0;
    });
    out.height = Derived(engine, compiled.parameters, [&](std::span<const double> v) {
      const detail::LineSet lines = detail::LinesOf(compiled, c, v);
      return lines.area * UnitHeight(lines, compiled.context);
    });
    if (component.shape == LineShape::Voigt || component.shape == LineShape::DoniachSunjic) {
      const detail::ComponentSlots& slots = compiled.components[c];
      out.gaussian_fwhm = Derived(engine, compiled.parameters, [&](std::span<const double> v) {
        return VoigtWidthsOf(v[slots.fwhm], v[*slots.mix]).gaussian;
      });
      out.lorentzian_fwhm = Derived(engine, compiled.parameters, [&](std::span<const double> v) {
        return VoigtWidthsOf(v[slots.fwhm], v[*slots.mix]).lorentzian;
      });
    }
    result.components.push_back(std::move(out));
  }
  return result;
}

}  // namespace qkt::analysis
