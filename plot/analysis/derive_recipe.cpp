// Recipes of derived spectra made in code, compared, written as their
// canonical text and as a list caption. The parser is derive_recipe_parse.cpp.
#include "plot/analysis/derive_recipe.h"

#include <array>
#include <charconv>
#include <set>
#include <utility>

#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

Recipe Operation(DeriveOperation operation, std::vector<Recipe> inputs) {
  Recipe recipe;
  recipe.operation = operation;
  recipe.inputs = std::move(inputs);
  return recipe;
}

std::vector<Recipe> One(Recipe input) {
  std::vector<Recipe> inputs;
  inputs.push_back(std::move(input));
  return inputs;
}

std::vector<Recipe> Two(Recipe first, Recipe second) {
  std::vector<Recipe> inputs;
  inputs.push_back(std::move(first));
  inputs.push_back(std::move(second));
  return inputs;
}

// A number in its shortest form that reads back as the same double.
std::string ExactNumber(double value) {
  std::array<char, 64> text{};
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), written.ptr);
}

bool BarePathByte(unsigned char c) { return c > 0x20 && c != 0x7F && c != '(' && c != ')' && c != ',' && c != '"'; }

std::string PathText(const std::string& path) {
  bool bare = !path.empty();
  for (const char c : path) bare = bare && BarePathByte(static_cast<unsigned char>(c));
  if (bare) return path;
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace

std::string_view NormalisationName(Normalisation normalisation) {
  switch (normalisation) {
    case Normalisation::Maximum:
      return "max";
    case Normalisation::Area:
      return "area";
    case Normalisation::At:
      return "at";
    case Normalisation::Time:
      return "time";
  }
  return "max";
}

std::string_view BackgroundModelName(BackgroundModel model) {
  switch (model) {
    case BackgroundModel::Linear:
      return "linear";
    case BackgroundModel::Shirley:
      return "shirley";
    case BackgroundModel::Tougaard:
      return "tougaard";
  }
  return "linear";
}

namespace {

std::string_view BackgroundCaption(BackgroundModel model) {
  switch (model) {
    case BackgroundModel::Linear:
      return "线性";
    case BackgroundModel::Shirley:
      return "Shirley";
    case BackgroundModel::Tougaard:
      return "Tougaard";
  }
  return "线性";
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return path;
  return path.substr(slash + 1);
}

std::string RangeCaption(double from, double to) { return FormatNumber(from) + "–" + FormatNumber(to); }

std::string Caption(const Recipe& recipe);

// An input among several: in brackets when it is an operation, so that the parts stay apart.
std::string Part(const Recipe& recipe) {
  if (recipe.operation == DeriveOperation::Input) return Caption(recipe);
  std::string text = "[";  // appended, not "[" + …: GCC 12 warns wrongly of an overlap there
  text += Caption(recipe);
  text += ']';
  return text;
}

std::string Joined(const std::vector<Recipe>& inputs, std::string_view separator) {
  std::string text;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i > 0) text += separator;
    text += Part(inputs[i]);
  }
  return text;
}

std::string Caption(const Recipe& recipe) {
  const std::string name(OperationCaption(recipe.operation));
  const auto first = [&recipe]() { return recipe.inputs.empty() ? std::string() : Caption(recipe.inputs[0]); };
  switch (recipe.operation) {
    case DeriveOperation::Input:
      return FileName(recipe.path);
    case DeriveOperation::Smooth:
    case DeriveOperation::Derivative:
      return name + "(SG " + std::to_string(recipe.window.points) + "/" + std::to_string(recipe.window.order) + ") ▸ " +
             first();
    case DeriveOperation::Normalise: {
      std::string how;
      switch (recipe.normalisation) {
        case Normalisation::Maximum:
          how = "最大值";
          break;
        case Normalisation::Area:
          how = "面积";
          break;
        case Normalisation::At:
          how = FormatNumber(recipe.energy) + " 处";
          break;
        case Normalisation::Time:
          how = "每秒计数";
          break;
      }
      return name + "(" + how + ") ▸ " + first();
    }
    case DeriveOperation::Sum:
      return name + " ▸ " + Joined(recipe.inputs, " + ");
    case DeriveOperation::Mean:
      return name + " ▸ " + Joined(recipe.inputs, ", ");
    case DeriveOperation::Difference:
      return name + " ▸ " + Joined(recipe.inputs, " − ");
    case DeriveOperation::Scale:
      if (recipe.factor) return name + "(×" + FormatNumber(*recipe.factor) + ") ▸ " + first();
      return name + "(拟合于 " + (recipe.inputs.size() > 1 ? Part(recipe.inputs[1]) : std::string()) + ", " +
             RangeCaption(recipe.from, recipe.to) + ") ▸ " + first();
    case DeriveOperation::SubtractBackground:
      return name + "(" + std::string(BackgroundCaption(recipe.background)) + " " +
             RangeCaption(recipe.from, recipe.to) + ") ▸ " + first();
  }
  return name;
}

void CollectFiles(const Recipe& recipe, std::set<std::string>& seen, std::vector<std::string>& files) {
  if (recipe.operation == DeriveOperation::Input && seen.insert(recipe.path).second) files.push_back(recipe.path);
  for (const Recipe& input : recipe.inputs) CollectFiles(input, seen, files);
}

}  // namespace

bool operator==(const Recipe& a, const Recipe& b) {
  if (a.operation != b.operation || a.inputs != b.inputs) return false;
  switch (a.operation) {
    case DeriveOperation::Input:
      return a.path == b.path;
    case DeriveOperation::Smooth:
    case DeriveOperation::Derivative:
      return a.window == b.window;
    case DeriveOperation::Normalise:
      return a.normalisation == b.normalisation && (a.normalisation != Normalisation::At || a.energy == b.energy);
    case DeriveOperation::Sum:
    case DeriveOperation::Mean:
    case DeriveOperation::Difference:
      return true;
    case DeriveOperation::Scale:
      return a.factor == b.factor && (a.factor || (a.from == b.from && a.to == b.to));
    case DeriveOperation::SubtractBackground:
      return a.background == b.background && a.from == b.from && a.to == b.to;
  }
  return false;
}

Recipe InputRecipe(std::string path) {
  Recipe recipe;
  recipe.path = std::move(path);
  return recipe;
}

Recipe SmoothRecipe(Recipe input, SavitzkyGolayWindow window) {
  Recipe recipe = Operation(DeriveOperation::Smooth, One(std::move(input)));
  recipe.window = window;
  return recipe;
}

Recipe DerivativeRecipe(Recipe input, SavitzkyGolayWindow window) {
  Recipe recipe = Operation(DeriveOperation::Derivative, One(std::move(input)));
  recipe.window = window;
  return recipe;
}

Recipe NormaliseRecipe(Recipe input, Normalisation normalisation, double energy) {
  Recipe recipe = Operation(DeriveOperation::Normalise, One(std::move(input)));
  recipe.normalisation = normalisation;
  recipe.energy = energy;
  return recipe;
}

Recipe SumRecipe(std::vector<Recipe> inputs) { return Operation(DeriveOperation::Sum, std::move(inputs)); }
Recipe MeanRecipe(std::vector<Recipe> inputs) { return Operation(DeriveOperation::Mean, std::move(inputs)); }

Recipe DifferenceRecipe(Recipe minuend, Recipe subtrahend) {
  return Operation(DeriveOperation::Difference, Two(std::move(minuend), std::move(subtrahend)));
}

Recipe ScaleRecipe(Recipe input, double factor) {
  Recipe recipe = Operation(DeriveOperation::Scale, One(std::move(input)));
  recipe.factor = factor;
  return recipe;
}

Recipe FittedScaleRecipe(Recipe reference, Recipe target, double from, double to) {
  Recipe recipe = Operation(DeriveOperation::Scale, Two(std::move(reference), std::move(target)));
  recipe.from = from;
  recipe.to = to;
  return recipe;
}

Recipe BackgroundRecipe(Recipe input, BackgroundModel model, double from, double to) {
  Recipe recipe = Operation(DeriveOperation::SubtractBackground, One(std::move(input)));
  recipe.background = model;
  recipe.from = from;
  recipe.to = to;
  return recipe;
}

std::string RecipeError::Text() const {
  if (column == 0) return message;  // a recipe made in code has no text to point into
  return "第 " + std::to_string(column) + " 列：" + message;
}

std::string_view OperationName(DeriveOperation operation) {
  switch (operation) {
    case DeriveOperation::Input:
      return "input";
    case DeriveOperation::Smooth:
      return "smooth";
    case DeriveOperation::Derivative:
      return "derivative";
    case DeriveOperation::Normalise:
      return "normalise";
    case DeriveOperation::Sum:
      return "sum";
    case DeriveOperation::Mean:
      return "mean";
    case DeriveOperation::Difference:
      return "difference";
    case DeriveOperation::Scale:
      return "scale";
    case DeriveOperation::SubtractBackground:
      return "subtract-background";
  }
  return "input";
}

std::string_view OperationCaption(DeriveOperation operation) {
  switch (operation) {
    case DeriveOperation::Input:
      return "文件";
    case DeriveOperation::Smooth:
      return "平滑";
    case DeriveOperation::Derivative:
      return "导数";
    case DeriveOperation::Normalise:
      return "归一化";
    case DeriveOperation::Sum:
      return "求和";
    case DeriveOperation::Mean:
      return "平均";
    case DeriveOperation::Difference:
      return "差";
    case DeriveOperation::Scale:
      return "倍数";
    case DeriveOperation::SubtractBackground:
      return "扣本底";
  }
  return "文件";
}

std::string RecipeText(const Recipe& recipe) {
  if (recipe.operation == DeriveOperation::Input) return PathText(recipe.path);
  std::string text(OperationName(recipe.operation));
  text += '(';
  for (std::size_t i = 0; i < recipe.inputs.size(); ++i) {
    if (recipe.operation == DeriveOperation::Scale && i == 1) break;  // the fit's target, below
    if (i > 0) text += ", ";
    text += RecipeText(recipe.inputs[i]);
  }
  switch (recipe.operation) {
    case DeriveOperation::Smooth:
    case DeriveOperation::Derivative:
      text += ", " + std::to_string(recipe.window.points) + ", " + std::to_string(recipe.window.order);
      break;
    case DeriveOperation::Normalise:
      text += ", ";
      text += NormalisationName(recipe.normalisation);
      if (recipe.normalisation == Normalisation::At) text += ", " + ExactNumber(recipe.energy);
      break;
    case DeriveOperation::Scale:
      if (recipe.factor) {
        text += ", " + ExactNumber(*recipe.factor);
      } else {
        text += ", fit(" + (recipe.inputs.size() > 1 ? RecipeText(recipe.inputs[1]) : std::string()) + ", " +
                ExactNumber(recipe.from) + ", " + ExactNumber(recipe.to) + ")";
      }
      break;
    case DeriveOperation::SubtractBackground:
      text += ", ";
      text += BackgroundModelName(recipe.background);
      text += ", " + ExactNumber(recipe.from) + ", " + ExactNumber(recipe.to);
      break;
    case DeriveOperation::Input:
    case DeriveOperation::Sum:
    case DeriveOperation::Mean:
    case DeriveOperation::Difference:
      break;
  }
  text += ')';
  return text;
}

std::string RecipeCaption(const Recipe& recipe) { return Caption(recipe); }

std::vector<std::string> RecipeFiles(const Recipe& recipe) {
  std::set<std::string> seen;
  std::vector<std::string> files;
  CollectFiles(recipe, seen, files);
  return files;
}

}  // namespace qkt::analysis
