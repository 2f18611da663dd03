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
// no longer counts and the Tougaard background, which a caller with its
// cross-section computes itself.
BackgroundValues CountsBackground(BackgroundModel model, std::span<const double> x, std::span<const double> y,
                                  bool counts);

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
