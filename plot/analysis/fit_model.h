#pragma once
// The model a photoelectron spectroscopist fits to one curve: a range of x,
// a background, line components with linked parameters, doublets, weights;
// the fit of it (on the engine of fit_engine.h), its result, the first
// guesses from the data, and the curves for drawing it. Value types all: a
// document holds a model and a result and copies them.
//
// x is in the data's units (energy when the data has an energy scale,
// channels otherwise), ascending or descending. Electrons lose energy, so a
// step background (Shirley, Tougaard) rises towards lower kinetic energy:
// towards lower x on a kinetic-energy or channel axis, towards higher x on a
// binding-energy axis. docs/fit-model.md gives every formula.

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/analysis/fit_engine.h"
#include "plot/analysis/line_shapes.h"

namespace qkt::analysis {

// One parameter: a start value that is free, fixed or bounded, or a link to
// the same parameter of another component (position: other + offset; area
// and width: ratio × other; mix and asymmetry: equal).
struct FitParameter {
  double value = 0.0;
  bool fixed = false;
  std::optional<double> min, max;
  std::string link;  // the name of the component followed; empty: none
  std::optional<double> offset;
  std::optional<double> ratio;
  bool guess = false;  // no start given: guessed from the data before the fit
  friend bool operator==(const FitParameter&, const FitParameter&) = default;
};

FitParameter FreeParameter(double value);
FitParameter FixedParameter(double value);
FitParameter GuessedParameter();

// The second line of a doublet at position + splitting, with `ratio` times
// the first line's area, its width and shape the first's.
struct FitDoublet {
  FitParameter splitting;
  FitParameter ratio;
  friend bool operator==(const FitDoublet&, const FitDoublet&) = default;
};
// The branching ratio of a spin–orbit doublet of an orbital: p 1/2, d 2/3, f 3/4.
std::optional<double> BranchingRatio(char orbital);

struct FitComponent {
  std::string name;
  LineShape shape = LineShape::Gaussian;
  FitParameter position, fwhm, area;
  FitParameter mix;        // voigt, gl-sum, gl-product, doniach-sunjic
  FitParameter asymmetry;  // doniach-sunjic
  std::optional<FitDoublet> doublet;
  // The line the component's area counts for in a quantification (a counted
  // line's name, "C 1s", a doublet's level "Au 4f"); empty: none. The fit
  // itself does not use it.
  std::string line;
  friend bool operator==(const FitComponent&, const FitComponent&) = default;
};

enum class FitBackgroundKind { None, Linear, Shirley, ShirleyActive, Tougaard };

struct FitBackground {
  FitBackgroundKind kind = FitBackgroundKind::None;
  // A constant added to the background. Always there for shirley-active and
  // tougaard (their level at the high kinetic energy end), guessed when not
  // given; elsewhere only when given.
  std::optional<FitParameter> offset;
  // linear: level + slope·(x − the range's middle), from the line through the
  // range's end means when guessed, and then held fixed.
  FitParameter level = GuessedParameter();
  FitParameter slope = GuessedParameter();
  // shirley-active: the step's scale k; tougaard: B, in eV².
  FitParameter scale = GuessedParameter();
  // tougaard: the cross-section B·T/((C + C′T²)² + D·T²), T in eV.
  double tougaard_c = 1643.0;
  double tougaard_c_prime = 1.0;
  double tougaard_d = 0.0;
  friend bool operator==(const FitBackground&, const FitBackground&) = default;
};

enum class FitWeights { Poisson, None };

struct FitModel {
  double from = 0.0;
  double to = 0.0;
  FitBackground background;
  std::vector<FitComponent> components;
  FitWeights weights = FitWeights::Poisson;
  // A model without components: the line its region's net area counts for
  // in a quantification (as a component's `line`); empty: none.
  std::string line;
  friend bool operator==(const FitModel&, const FitModel&) = default;
};

// What the x of a curve are.
enum class XScale { Channels, KineticEnergy, BindingEnergy };

// The curve a model is fitted to: x and y of equal length, x strictly
// ascending or descending.
struct FitData {
  std::span<const double> x;
  std::span<const double> y;
  XScale scale = XScale::Channels;
};

struct FitValue {
  double value = 0.0;
  double error = 0.0;
  friend bool operator==(const FitValue&, const FitValue&) = default;
};

// One parameter of the fit, as the engine had it.
struct FitParameterResult {
  std::string component;  // empty for the background's
  std::string name;       // "position", "fwhm", "area", "mix", "asymmetry", "splitting", "ratio"; "offset", ...
  FitValue fitted;
  enum class Role { Free, Fixed, Linked } role = Role::Free;
  bool at_bound = false;  // within 10⁻⁶ of its range of a bound
  friend bool operator==(const FitParameterResult&, const FitParameterResult&) = default;
};

// What a component's parameters give, each with its error through the covariance.
struct FitComponentResult {
  std::string name;
  FitValue height;           // the line's maximum (the first line's, for a doublet)
  FitValue total_area;       // area, or area·(1 + ratio) for a doublet
  FitValue share;            // total_area over all components' total areas
  FitValue gaussian_fwhm;    // voigt and doniach-sunjic: f_G; others 0
  FitValue lorentzian_fwhm;  // voigt and doniach-sunjic: f_L; others 0
  friend bool operator==(const FitComponentResult&, const FitComponentResult&) = default;
};

struct FitResult {
  bool ok = false;
  std::string message;  // why not, in Chinese, naming the place
  // The fitted model (its guesses replaced by values, ready to fit again),
  // or the model as given when the fit failed.
  FitModel model;
  std::vector<FitParameterResult> parameters;
  std::vector<double> correlation;  // parameters.size()², row after row
  std::vector<FitComponentResult> components;
  double chi2 = 0.0;
  double chi2_ndf = 0.0;
  double residual_sum = 0.0;  // Σ (model − y)², unweighted
  int points = 0;
  int free_parameters = 0;
  int ndf = 0;
  int iterations = 0;
  friend bool operator==(const FitResult&, const FitResult&) = default;
};

// Why `model` cannot be fitted to `data`, naming the place; nothing when it can.
std::optional<std::string> FitModelRefusal(const FitModel& model, const FitData& data);

// The model with every guessed parameter given a value from the data.
FitModel WithGuesses(const FitModel& model, const FitData& data);

// A component of `shape` at `position` (guessed from the data when empty):
// its height and width from the data near the position, over the straight
// line through the ends of [from, to]; mix 0.3 and asymmetry 0.1.
FitComponent GuessComponent(const FitData& data, std::optional<double> position, LineShape shape, double from,
                            double to, std::string name);

FitResult FitSpectrum(const FitModel& model, const FitData& data, const EngineOptions& options = {});

namespace detail {
struct Compiled;
}

// The curves of a model (fitted or not) for drawing: at any x, the
// background, each component on it, and their sum; at the range's points,
// the residuals y − sum. The fixed Shirley background and the integral of
// the active one are taken linearly between the range's points and held
// beyond its ends.
class FitCurves {
 public:
  // Empty, with the reason in `message`, when the model cannot be evaluated.
  static std::optional<FitCurves> Make(const FitModel& model, const FitData& data, std::string* message = nullptr);

  std::vector<double> Background(std::span<const double> x) const;
  std::vector<double> Component(std::size_t index, std::span<const double> x) const;  // on the background
  std::vector<double> Sum(std::span<const double> x) const;
  // The range's points, ascending, and y − sum at each.
  const std::vector<double>& PointsX() const;
  std::vector<double> Residuals() const;

 private:
  std::vector<double> Peaks(std::span<const double> x, std::optional<std::size_t> only) const;
  std::shared_ptr<const detail::Compiled> compiled_;
  std::vector<double> values_;  // every parameter's value, its ties resolved
};

}  // namespace qkt::analysis
