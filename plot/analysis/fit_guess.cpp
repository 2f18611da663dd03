// First guesses from the data for the parameters a model leaves open: a
// line's position at the highest point above the straight line through the
// range's end means, its width where the data falls to half of that height,
// its area from the height and the width; the backgrounds' levels from the
// end means.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "plot/analysis/fit_compiled.h"

namespace qkt::analysis {
namespace {

// The data less the line through its end means.
struct Net {
  const detail::RangePoints* points = nullptr;
  std::vector<double> values;
};

Net NetOf(const detail::RangePoints& points, const detail::EndLine& line) {
  Net net{&points, std::vector<double>(points.x.size())};
  for (std::size_t i = 0; i < points.x.size(); ++i) {
    net.values[i] = points.y[i] - (line.level + line.slope * (points.x[i] - line.middle));
  }
  return net;
}

std::size_t Nearest(const std::vector<double>& x, double position) {
  const auto upper = static_cast<std::size_t>(std::lower_bound(x.begin(), x.end(), position) - x.begin());
  if (upper == 0) return 0;
  if (upper >= x.size()) return x.size() - 1;
  return position - x[upper - 1] <= x[upper] - position ? upper - 1 : upper;
}

// The area of a line of unit height and unit width of the shape.
double AreaPerHeightWidth(LineShape shape, double mix) {
  const double gaussian = std::sqrt(std::numbers::pi / (4.0 * std::numbers::ln2));
  const double lorentzian = std::numbers::pi / 2.0;
  switch (shape) {
    case LineShape::Gaussian:
      return gaussian;
    case LineShape::Lorentzian:
      return lorentzian;
    case LineShape::GlProduct:
      return GlProductArea(mix);
    case LineShape::GlSum:
    case LineShape::Voigt:
    case LineShape::DoniachSunjic:
      break;
  }
  // The heights of unit areas mix: (1 − m)/gaussian + m/lorentzian.
  return 1.0 / ((1.0 - mix) / gaussian + mix / lorentzian);
}

double Clamped(const FitParameter& p, double value) {
  if (p.min) value = std::max(value, *p.min);
  if (p.max) value = std::min(value, *p.max);
  return value;
}

void Guess(FitParameter& p, double value) {
  if (!p.guess || !p.link.empty()) return;
  p.value = Clamped(p, value);
  p.guess = false;
}

// Height and FWHM of the net data near `position`.
struct Peak {
  double height = 0.0;
  double fwhm = 0.0;
};
Peak PeakNear(const Net& net, double position, double span) {
  const std::vector<double>& x = net.points->x;
  const std::vector<double>& v = net.values;
  Peak peak;
  if (x.empty()) return peak;
  const std::size_t centre = Nearest(x, position);
  peak.height = v[centre];
  if (!(peak.height > 0.0)) {
    peak.height = std::max(*std::max_element(v.begin(), v.end()), 1.0);
    peak.fwhm = span / 10.0;
    return peak;
  }
  const double half = peak.height / 2.0;
  std::optional<double> left;
  for (std::size_t i = centre; i-- > 0;) {
    if (v[i] <= half) {
      left = x[i] + (x[i + 1] - x[i]) * (half - v[i]) / (v[i + 1] - v[i]);
      break;
    }
  }
  std::optional<double> right;
  for (std::size_t i = centre + 1; i < x.size(); ++i) {
    if (v[i] <= half) {
      right = x[i] - (x[i] - x[i - 1]) * (half - v[i]) / (v[i - 1] - v[i]);
      break;
    }
  }
  if (left && right) {
    peak.fwhm = *right - *left;
  } else if (left) {
    peak.fwhm = 2.0 * (x[centre] - *left);
  } else if (right) {
    peak.fwhm = 2.0 * (*right - x[centre]);
  } else {
    peak.fwhm = span / 4.0;
  }
  // At least two points' spacing, at most the range.
  const double spacing = x.size() > 1 ? (x.back() - x.front()) / static_cast<double>(x.size() - 1) : span;
  peak.fwhm = std::clamp(peak.fwhm, std::min(2.0 * spacing, span), std::max(span, 2.0 * spacing));
  if (!(peak.fwhm > 0.0) || !std::isfinite(peak.fwhm)) peak.fwhm = 1.0;
  return peak;
}

void GuessComponentParameters(FitComponent& c, const Net& net, double span) {
  const std::vector<double>& x = net.points->x;
  if (c.position.guess && c.position.link.empty() && !x.empty()) {
    const auto top =
        static_cast<std::size_t>(std::max_element(net.values.begin(), net.values.end()) - net.values.begin());
    Guess(c.position, x[top]);
  }
  if (LineShapeHasMix(c.shape)) Guess(c.mix, c.shape == LineShape::DoniachSunjic ? 0.5 : 0.3);
  if (LineShapeHasAsymmetry(c.shape)) Guess(c.asymmetry, 0.1);
  if (c.doublet) Guess(c.doublet->ratio, 0.5);
  const Peak peak = PeakNear(net, c.position.value, span);
  Guess(c.fwhm, peak.fwhm);
  const double mix = LineShapeHasMix(c.shape) ? std::clamp(c.mix.value, 0.0, 1.0) : 0.0;
  Guess(c.area, peak.height * c.fwhm.value * AreaPerHeightWidth(c.shape, mix));
}

}  // namespace

FitModel WithGuesses(const FitModel& given, const FitData& data) {
  FitModel model = given;
  FitBackground& background = model.background;
  if ((background.kind == FitBackgroundKind::ShirleyActive || background.kind == FitBackgroundKind::Tougaard) &&
      !background.offset) {
    background.offset = GuessedParameter();
  }
  auto range = detail::PointsOf(model, data);
  const auto* points = std::get_if<detail::RangePoints>(&range);
  if (!points) return model;  // refused by the checks
  const detail::EndLine line = detail::EndLineOf(*points);
  const Net net = NetOf(*points, line);
  const double span = std::max(points->x.back() - points->x.front(), 0.0);
  for (FitComponent& component : model.components) GuessComponentParameters(component, net, span > 0.0 ? span : 1.0);

  // The step background's level at the high kinetic energy end, and its height at the other.
  const double kinetic_end = points->loss_to_high_x ? line.high_mean : line.low_mean;
  const double step = (points->loss_to_high_x ? line.low_mean : line.high_mean) - kinetic_end;
  if (background.offset) Guess(*background.offset, background.kind == FitBackgroundKind::None ? 0.0 : kinetic_end);
  if (background.kind == FitBackgroundKind::Linear) {
    if (background.level.guess) background.level.fixed = true;
    if (background.slope.guess) background.slope.fixed = true;
    Guess(background.level, line.level);
    Guess(background.slope, line.slope);
  }
  if (background.kind == FitBackgroundKind::ShirleyActive) {
    double total = 0.0;
    for (const FitComponent& c : model.components) {
      const double ratio = c.doublet ? c.doublet->ratio.value : 0.0;
      total += c.area.value * (1.0 + ratio);
    }
    Guess(background.scale, total > 0.0 && std::isfinite(step / total) ? step / total : 0.0);
  }
  if (background.kind == FitBackgroundKind::Tougaard) Guess(background.scale, 2866.0);
  return model;
}

FitComponent GuessComponent(const FitData& data, std::optional<double> position, LineShape shape, double from,
                            double to, std::string name) {
  FitModel model;
  model.from = from;
  model.to = to;
  FitComponent component;
  component.name = std::move(name);
  component.shape = shape;
  component.position = position ? FreeParameter(*position) : GuessedParameter();
  component.fwhm = GuessedParameter();
  component.area = GuessedParameter();
  if (LineShapeHasMix(shape)) component.mix = GuessedParameter();
  if (LineShapeHasAsymmetry(shape)) component.asymmetry = GuessedParameter();
  model.components.push_back(component);
  return WithGuesses(model, data).components.front();
}

}  // namespace qkt::analysis
