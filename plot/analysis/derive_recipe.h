#pragma once
// The recipe of a derived spectrum: which operation, with which parameters,
// over which inputs (files, or recipes in turn), as the renderer's --derive
// takes it and a session keeps it (the recipe, not its values). Its text is
// a small expression language, for instance
//
//   smooth(c1s.dat, 11, 2)
//   difference(sample.dat, scale(ref.dat, fit(sample.dat, 280, 295)))
//   derivative(smooth("/data/俄歇 (2), 第一次.dat", 7, 2), 9, 3)
//
// (the grammar and every operation are in docs/derived-spectra.md). Parse
// gives a recipe or a refusal in Chinese naming the column; RecipeText gives
// the canonical text back, which parses to the same recipe; RecipeCaption the
// short text of a list entry. Value types only, no globals.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/analysis/savitzky_golay.h"

namespace qkt::analysis {

enum class DeriveOperation {
  Input,  // a file: `path`
  Smooth,
  Derivative,
  Normalise,
  Sum,
  Mean,
  Difference,
  Scale,
  SubtractBackground,
};

enum class Normalisation { Maximum, Area, At, Time };
enum class BackgroundModel { Linear, Shirley, Tougaard };

// The longest recipe text taken, in bytes, and the deepest nesting of
// operations (an input file is not an operation): beyond them a text is
// refused, so that no text makes the parser or the evaluation run out of
// stack or time.
inline constexpr std::size_t kLongestRecipe = 65536;
inline constexpr int kDeepestRecipe = 32;

// One node of a recipe. Which fields count depends on the operation:
//   Input               path
//   Smooth, Derivative  inputs[0], window
//   Normalise           inputs[0], normalisation, energy (At)
//   Sum, Mean           inputs (two or more)
//   Difference          inputs[0] − inputs[1]
//   Scale               inputs[0] times `factor`; without a factor, times the
//                       factor fitted to inputs[1] over from..to
//   SubtractBackground  inputs[0], background over from..to
struct Recipe {
  DeriveOperation operation = DeriveOperation::Input;
  std::string path;  // UTF-8, as written
  std::vector<Recipe> inputs;
  SavitzkyGolayWindow window;
  Normalisation normalisation = Normalisation::Maximum;
  double energy = 0.0;
  std::optional<double> factor;
  double from = 0.0;
  double to = 0.0;
  BackgroundModel background = BackgroundModel::Linear;
  // Where the node's text starts in the text it was parsed from: 1-based, in
  // characters (UTF-8 sequences); 0 for a recipe made in code. Not compared.
  std::size_t column = 0;

  // The same recipe: operation, the fields that count for it, and inputs.
  friend bool operator==(const Recipe& a, const Recipe& b);
};

// Recipes made in code.
Recipe InputRecipe(std::string path);
Recipe SmoothRecipe(Recipe input, SavitzkyGolayWindow window);
Recipe DerivativeRecipe(Recipe input, SavitzkyGolayWindow window);
Recipe NormaliseRecipe(Recipe input, Normalisation normalisation, double energy = 0.0);
Recipe SumRecipe(std::vector<Recipe> inputs);
Recipe MeanRecipe(std::vector<Recipe> inputs);
Recipe DifferenceRecipe(Recipe minuend, Recipe subtrahend);
Recipe ScaleRecipe(Recipe input, double factor);
Recipe FittedScaleRecipe(Recipe reference, Recipe target, double from, double to);
Recipe BackgroundRecipe(Recipe input, BackgroundModel model, double from, double to);

// Why a recipe was refused: the column (1-based, in characters) and what is
// wrong there, in Chinese.
struct RecipeError {
  std::size_t column = 0;
  std::string message;
  // "第 12 列：…", as the window and the renderer show it (the message alone for column 0).
  std::string Text() const;
};

struct RecipeParse {
  std::optional<Recipe> recipe;
  RecipeError error;
};

// The recipe of a text (UTF-8), or why not.
RecipeParse ParseRecipe(std::string_view text);

// The canonical text: the operations' names, ", " between arguments, numbers
// in their shortest exact form, a path bare when it holds no blank, control
// character, parenthesis, comma or quote, else in double quotes with each
// quote doubled. ParseRecipe(RecipeText(r)) == r.
std::string RecipeText(const Recipe& recipe);

// The caption of a list entry: the operations in Chinese and the files by
// name, e.g. "平滑(SG 11/2) ▸ c1s_narrow.dat".
std::string RecipeCaption(const Recipe& recipe);

// The operation's name in the text ("smooth", "subtract-background", ...) and in captions ("平滑", "扣本底", ...).
std::string_view OperationName(DeriveOperation operation);
std::string_view OperationCaption(DeriveOperation operation);

// The words of the text for a normalisation ("max", "area", "at", "time") and a background ("linear", "shirley",
// "tougaard").
std::string_view NormalisationName(Normalisation normalisation);
std::string_view BackgroundModelName(BackgroundModel model);

// The input files, each once, in the order they first appear.
std::vector<std::string> RecipeFiles(const Recipe& recipe);

}  // namespace qkt::analysis
