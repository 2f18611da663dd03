// The evaluation of recipes, node by node: each input checked as it comes
// from the source, each result moved into the next operation, so that a long
// spectrum is copied only where two results must exist at once.
#include "plot/analysis/derive_evaluation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "plot/analysis/region_analysis.h"
#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

std::size_t Leaves(const Recipe& recipe) {
  if (recipe.operation == DeriveOperation::Input) return 1;
  std::size_t leaves = 0;
  for (const Recipe& input : recipe.inputs) leaves += Leaves(input);
  return leaves;
}

class Evaluator {
 public:
  Evaluator(const SpectrumSource& source, const BackgroundSource& background, Evaluation& evaluation)
      : source_(source), background_(background), evaluation_(evaluation) {}

  std::optional<Spectrum> Evaluate(const Recipe& recipe, int depth) {
    if (recipe.operation == DeriveOperation::Input) return Input(recipe);
    if (depth >= kDeepestRecipe) {
      return Fail(recipe, "运算嵌套超过了 " + std::to_string(kDeepestRecipe) + " 层");
    }
    if (!Shaped(recipe)) return Fail(recipe, std::string(OperationName(recipe.operation)) + " 的输入个数不对");
    std::vector<Spectrum> inputs;
    for (const Recipe& input : recipe.inputs) {
      std::optional<Spectrum> spectrum = Evaluate(input, depth + 1);
      if (!spectrum) return std::nullopt;
      inputs.push_back(std::move(*spectrum));
    }
    return Apply(recipe, std::move(inputs));
  }

 private:
  std::nullopt_t Fail(const Recipe& recipe, std::string message) {
    evaluation_.error = {recipe.column, std::move(message)};
    return std::nullopt;
  }

  std::optional<Spectrum> Take(const Recipe& recipe, Derivation derivation) {
    if (!derivation.spectrum) {
      return Fail(recipe, std::string(OperationName(recipe.operation)) + "：" + derivation.error);
    }
    return std::move(derivation.spectrum);
  }

  static bool Shaped(const Recipe& recipe) {
    const std::size_t n = recipe.inputs.size();
    switch (recipe.operation) {
      case DeriveOperation::Sum:
      case DeriveOperation::Mean:
        return n >= 2;
      case DeriveOperation::Difference:
        return n == 2;
      case DeriveOperation::Scale:
        return n == (recipe.factor ? 1U : 2U);
      default:
        return n == 1;
    }
  }

  std::optional<Spectrum> Input(const Recipe& recipe) {
    if (!source_) return Fail(recipe, "没有读取输入文件的办法");
    Derivation read = source_(recipe.path);
    if (!read.spectrum) return Fail(recipe, read.error);
    if (const std::string problem = SpectrumProblem(*read.spectrum); !problem.empty()) {
      return Fail(recipe, "“" + recipe.path + "”：" + problem);
    }
    return std::move(read.spectrum);
  }

  std::optional<Spectrum> Apply(const Recipe& recipe, std::vector<Spectrum> inputs) {
    switch (recipe.operation) {
      case DeriveOperation::Smooth:
        return Take(recipe, Smooth(std::move(inputs[0]), recipe.window));
      case DeriveOperation::Derivative:
        return Take(recipe, Differentiate(std::move(inputs[0]), recipe.window));
      case DeriveOperation::Normalise:
        return Normalised(recipe, std::move(inputs[0]));
      case DeriveOperation::Sum: {
        std::optional<Spectrum> sum = Take(recipe, Sum(std::move(inputs)));
        if (sum && sum->counts && RecipeFiles(recipe).size() < Leaves(recipe)) sum->counts = false;
        return sum;
      }
      case DeriveOperation::Mean:
        return Take(recipe, Mean(std::move(inputs)));
      case DeriveOperation::Difference:
        return Take(recipe, Difference(std::move(inputs[0]), inputs[1]));
      case DeriveOperation::Scale:
        if (recipe.factor) return Take(recipe, Scale(std::move(inputs[0]), *recipe.factor));
        return Fitted(recipe, std::move(inputs[0]), inputs[1]);
      case DeriveOperation::SubtractBackground:
        return WithoutBackground(recipe, std::move(inputs[0]));
      case DeriveOperation::Input:
        break;
    }
    return std::nullopt;
  }

  std::optional<Spectrum> Normalised(const Recipe& recipe, Spectrum spectrum) {
    switch (recipe.normalisation) {
      case Normalisation::Maximum:
        return Take(recipe, NormaliseToMaximum(std::move(spectrum)));
      case Normalisation::Area:
        return Take(recipe, NormaliseToArea(std::move(spectrum)));
      case Normalisation::At:
        return Take(recipe, NormaliseAt(std::move(spectrum), recipe.energy));
      case Normalisation::Time:
        if (!spectrum.acquisition) {
          return Fail(recipe,
                      "normalise：输入没有采集时间和扫描次数（文件没有给出，或经运算后已不成立），无法换算为每秒计数");
        }
        {
          const Acquisition acquisition = *spectrum.acquisition;
          return Take(recipe, PerSecond(std::move(spectrum), acquisition.dwell_seconds, acquisition.scans));
        }
    }
    return std::nullopt;
  }

  std::optional<Spectrum> Fitted(const Recipe& recipe, Spectrum reference, const Spectrum& target) {
    const FittedFactor fit = FitFactor(reference, target, recipe.from, recipe.to);
    if (!fit.factor) return Fail(recipe, "scale：" + fit.error);
    evaluation_.fitted.push_back({recipe.column, *fit.factor, fit.points});
    return Take(recipe, Scale(std::move(reference), *fit.factor));
  }

  std::optional<Spectrum> WithoutBackground(const Recipe& recipe, Spectrum spectrum) {
    if (!background_) return Fail(recipe, "subtract-background：没有计算本底的办法");
    const PointRange range = PointsWithin(spectrum.x, recipe.from, recipe.to);
    if (range.count < 2) {
      return Take(recipe, SubtractBackground(std::move(spectrum), recipe.from, recipe.to, {}));
    }
    const auto x = std::span<const double>(spectrum.x).subspan(range.first, range.count);
    const auto y = std::span<const double>(spectrum.y).subspan(range.first, range.count);
    const BackgroundValues background = background_(recipe.background, x, y, spectrum.counts);
    if (!background.values) return Fail(recipe, "subtract-background：" + background.error);
    return Take(recipe, SubtractBackground(std::move(spectrum), recipe.from, recipe.to, *background.values));
  }

  const SpectrumSource& source_;
  const BackgroundSource& background_;
  Evaluation& evaluation_;
};

}  // namespace

BackgroundValues CountsBackground(BackgroundModel model, std::span<const double> /*x*/, std::span<const double> y,
                                  bool counts) {
  BackgroundValues result;
  if (model == BackgroundModel::Tougaard) {
    result.error = "Tougaard 本底需要调用方给出非弹性散射截面，这里不能计算";
    return result;
  }
  if (!counts) {
    result.error = std::string(BackgroundModelName(model)) + " 本底在这里只从计数算出，输入已不是计数";
    return result;
  }
  if (static_cast<std::int64_t>(y.size()) < kShortestRegion) {
    result.error =
        "本底的范围至少需要 " + std::to_string(kShortestRegion) + " 点，这里只有 " + std::to_string(y.size()) + " 点";
    return result;
  }
  std::vector<std::int32_t> whole(y.size());
  for (std::size_t i = 0; i < y.size(); ++i) {
    const double value = y[i];
    if (!(value == std::floor(value)) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      result.error = "第 " + std::to_string(i + 1) + " 点的值（" + FormatNumber(value) + "）不是 32 位的整数计数";
      return result;
    }
    whole[i] = static_cast<std::int32_t>(value);
  }
  if (model == BackgroundModel::Linear) {
    result.values = LinearBackground(whole);
    return result;
  }
  std::optional<ShirleyResult> shirley = ShirleyBackground(whole);
  if (!shirley) {
    result.error = "范围内的计数没有高出台阶的峰，Shirley 本底无法计算";
  } else if (!shirley->converged) {
    result.error = "Shirley 本底在 " + std::to_string(kShirleyIterations) + " 次迭代内没有收敛";
  } else {
    result.values = std::move(shirley->background);
  }
  return result;
}

Evaluation EvaluateRecipe(const Recipe& recipe, const SpectrumSource& source, const BackgroundSource& background) {
  Evaluation evaluation;
  Evaluator evaluator(source, background, evaluation);
  evaluation.spectrum = evaluator.Evaluate(recipe, 0);
  return evaluation;
}

}  // namespace qkt::analysis
