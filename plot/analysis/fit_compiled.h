#pragma once
// Inside the spectroscopy fit: a model turned into the engine's parameters
// over the range's points, and the engine model that computes the
// background, the lines and their derivatives from them. Shared by
// fit_model.cpp (the checks and the fit), fit_evaluation.cpp (the values)
// and fit_guess.cpp (the first guesses), and the Tougaard kernel and the
// step integral by derive_evaluation.cpp (a derived spectrum's background);
// not for other users.

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plot/analysis/fit_engine.h"
#include "plot/analysis/fit_model.h"
#include "plot/analysis/line_shapes.h"

namespace qkt::analysis::detail {

// The points of the range, ascending in x.
struct RangePoints {
  std::vector<double> x, y;
  // The step backgrounds integrate the lines on this side of x: true on a
  // kinetic-energy or channel axis, false on a binding-energy one.
  bool loss_to_high_x = true;
};

// The range's points of `data` ascending, or why there are none to fit.
std::variant<RangePoints, std::string> PointsOf(const FitModel& model, const FitData& data);

// The means of the first and the last three y (ascending x), the line through
// them at the second and second-last points: the linear background's start.
struct EndLine {
  double low_mean = 0.0;   // at low x
  double high_mean = 0.0;  // at high x
  double level = 0.0;      // at `middle`
  double slope = 0.0;
  double middle = 0.0;
};
EndLine EndLineOf(const RangePoints& points);

// The engine's parameter index of each of a component's parameters.
struct ComponentSlots {
  std::size_t position = 0, fwhm = 0, area = 0;
  std::optional<std::size_t> mix, asymmetry, splitting, ratio;
};
struct BackgroundSlots {
  std::optional<std::size_t> offset, level, slope, scale;
};

struct Compiled {
  FitModel model;  // with its guesses made
  RangePoints points;
  std::vector<double> weights;  // of each point's squared residual
  std::vector<EngineParameter> parameters;
  std::vector<ComponentSlots> components;
  BackgroundSlots background;
  std::vector<double> shirley;  // the fixed Shirley background at the points
  double middle = 0.0;          // of the range, for the linear background
  LineContext context;
};

// The model made ready to fit to the data, or why it cannot be, naming the place.
std::variant<Compiled, std::string> Compile(const FitModel& model, const FitData& data);

// Each line of one component at x: A·U(x − E) (+ r·A·U(x − E − Δ)).
struct LineSet {
  LineShape shape;
  LineParameters line;
  double area = 0.0;
  std::optional<double> splitting, ratio;
};
LineSet LinesOf(const Compiled& compiled, std::size_t component, std::span<const double> parameters);

// The sum of one component's lines at x into `out` (added), false when the
// parameters give no line.
bool AddComponent(const LineSet& lines, const LineContext& context, std::span<const double> x, std::span<double> out);

// The Tougaard cross-section of the model, T in eV, for B = 1.
double TougaardKernel(const FitBackground& background, double t);

// The integral of v (at the ascending x) from each point to the range's end
// on the loss side, by the trapezoid rule.
void IntegrateTowardsLoss(std::span<const double> x, std::span<const double> v, bool to_high_x, std::span<double> out);

// The spectroscopy model on the engine: values and derivatives at the range's points.
class SpectrumModel final : public EngineModel {
 public:
  explicit SpectrumModel(const Compiled& compiled);
  bool Values(std::span<const double> parameters, std::span<double> values) override;
  bool Derivatives(std::span<const double> parameters, std::span<double> jacobian, std::span<const char> needed,
                   std::span<char> computed) override;

  // The background and the lines' sum at the points for these parameters.
  bool Parts(std::span<const double> parameters, std::vector<double>& background, std::vector<double>& peaks);

 private:
  bool Lines(std::span<const double> parameters, bool derivatives);

  const Compiled& compiled_;
  std::vector<double> cached_;  // the parameters of the lines below
  bool cached_derivatives_ = false;
  // Per component: its unit lines U₁ + rU₂ and their derivatives by each of
  // its parameters but the area (kept while those parameters stay, so that a
  // step that moves only areas and the background costs little), then its
  // values A·(U₁ + rU₂).
  struct ComponentValues {
    std::vector<double> key;  // position, width, mix, asymmetry, splitting, ratio of `unit`
    bool key_derivatives = false;
    std::vector<double> unit;
    std::vector<std::pair<std::size_t, std::vector<double>>> unit_columns;
    std::vector<double> value;
  };
  std::vector<ComponentValues> components_;
  std::vector<double> peaks_;                                         // the lines' sum
  std::vector<std::pair<std::size_t, std::vector<double>>> columns_;  // scratch of Derivatives
  std::vector<double> integral_;                                      // scratch of Derivatives
  LineValues first_, second_;                                         // scratch
};

// The lines' sum (or one component's, `only`) at any x.
std::optional<std::vector<double>> EvaluatePeaks(const Compiled& compiled, std::span<const double> parameters,
                                                 std::span<const double> x, std::optional<std::size_t> only);

// Every parameter's value with its ties resolved.
std::vector<double> ResolvedValues(const std::vector<EngineParameter>& parameters);

}  // namespace qkt::analysis::detail
