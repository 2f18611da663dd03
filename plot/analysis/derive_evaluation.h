#pragma once
// Evaluating a recipe of a derived spectrum: its inputs taken from a function
// the caller gives (which reads each file the way the program does, or serves
// spectra it holds), its backgrounds from another, each operation done by
// derived_spectra.h. A refusal names the column of the operation or input
// it comes from. Nothing here reads files or keeps state between calls.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "plot/analysis/derive_recipe.h"
#include "plot/analysis/derived_spectra.h"

namespace qkt::analysis {

// The spectrum of an input path, or why not (a message naming the file).
using SpectrumSource = std::function<Derivation(const std::string& path)>;

// The background under the points of a range (x and y of those points, in
// the spectrum's order; `counts` whether y are counts): one value a point,
// or why not.
struct BackgroundValues {
  std::optional<std::vector<double>> values;
  std::string error;
};
using BackgroundSource = std::function<BackgroundValues(BackgroundModel model, std::span<const double> x,
                                                        std::span<const double> y, bool counts)>;

// A background source from the region analysis: LinearBackground and
// ShirleyBackground over counts (y whole numbers in the 32-bit range, at
// least kShortestRegion of them, and still counts). Refuses values that are
// no longer counts, and the Tougaard background, which needs to know which
// way the energy is lost (SpectrumBackground).
BackgroundValues CountsBackground(BackgroundModel model, std::span<const double> x, std::span<const double> y,
                                  bool counts);

// What the x of a spectrum are: the Tougaard background needs energies and
// the side their losses fall on.
enum class SpectrumAxis {
  Channels,
  KineticEnergy,  // losses fall towards lower x
  BindingEnergy,  // losses fall towards higher x
  Energy,         // energies whose kind is not stated
};

// The Tougaard background of a range's points (x and y in the spectrum's
// order, x in eV): with R and L the means of the kEndChannels values at the
// range's no-loss end (higher kinetic, lower binding energy) and at its loss
// end,
//
//   b(E) = R + B·∫ K(E′ − E)·(j(E′) − R) dE′,  K(T) = T/(C + T²)², C = 1643 eV²,
//
// the integral over the range's points on the no-loss side of E (the
// trapezoid rule), and B chosen so that b = L at the loss end's point. So b
// is R at the no-loss end and L at the loss end, as the Shirley background's
// ends are; the constant R is the level the range's losses sit on, not
// intensity that loses energy inside the range. The values need not be counts
// (the background is linear in them, with no Poisson statistics). Refused on
// channels or energies of no stated kind, with fewer than kShortestRegion or
// more than kLongestTougaardRange points, or when the integral at the loss
// end is not positive (nothing above R to lose energy).
inline constexpr std::size_t kLongestTougaardRange = 4096;
BackgroundValues TougaardBackground(std::span<const double> x, std::span<const double> y, SpectrumAxis axis);

// A background source for a spectrum of `axis`: Tougaard from
// TougaardBackground, linear and Shirley from CountsBackground (whatever the
// axis, as before).
BackgroundValues SpectrumBackground(BackgroundModel model, std::span<const double> x, std::span<const double> y,
                                    bool counts, SpectrumAxis axis);

// The factor a fitted scale found, for showing beside the result.
struct FittedScale {
  std::size_t column = 0;  // of the scale(...) in the recipe's text
  double factor = 1.0;
  std::size_t points = 0;  // that the fit took
};

struct Evaluation {
  std::optional<Spectrum> spectrum;
  RecipeError error;
  std::vector<FittedScale> fitted;  // in the order they were fitted
};

// The derived spectrum of `recipe`. A sum stays counts (see
// derived_spectra.h) only when no file occurs twice among its inputs, since
// the same counts twice are not independent. Without a background source,
// subtract-background is refused. Recipes nested deeper than kDeepestRecipe
// are refused (ParseRecipe makes none).
Evaluation EvaluateRecipe(const Recipe& recipe, const SpectrumSource& source, const BackgroundSource& background = {});

}  // namespace qkt::analysis
