// The evaluation of recipes, node by node: each input checked as it comes
// from the source, each result moved into the next operation, so that a long
// spectrum is copied only where two results must exist at once.
#include "plot/analysis/derive_evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "plot/analysis/fit_compiled.h"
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
    result.error = "Tougaard 本底需要知道谱的能量是动能还是结合能（损失的方向），这里没有给出";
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

BackgroundValues TougaardBackground(std::span<const double> x, std::span<const double> y, SpectrumAxis axis) {
  BackgroundValues result;
  if (axis == SpectrumAxis::Channels) {
    result.error = "Tougaard 本底按损失的能量（eV）计算，需要能量标度，谱只有道址";
    return result;
  }
  if (axis == SpectrumAxis::Energy) {
    result.error = "Tougaard 本底需要知道损失的方向，谱的能量未注明是动能还是结合能";
    return result;
  }
  const std::size_t n = y.size();
  if (static_cast<std::int64_t>(n) < kShortestRegion || x.size() != n) {
    result.error =
        "本底的范围至少需要 " + std::to_string(kShortestRegion) + " 点，这里只有 " + std::to_string(n) + " 点";
    return result;
  }
  if (n > kLongestTougaardRange) {
    result.error =
        "Tougaard 本底的范围最多 " + std::to_string(kLongestTougaardRange) + " 点，这里有 " + std::to_string(n) + " 点";
    return result;
  }
  // Ascending in x; on a kinetic-energy axis the no-loss side of a point is its higher x.
  const bool descending = x.front() > x.back();
  std::vector<double> xs(x.begin(), x.end());
  std::vector<double> ys(y.begin(), y.end());
  if (descending) {
    std::reverse(xs.begin(), xs.end());
    std::reverse(ys.begin(), ys.end());
  }
  const bool to_high_x = axis == SpectrumAxis::KineticEnergy;
  const auto ends = static_cast<std::size_t>(kEndChannels);
  double no_loss = 0.0;  // R
  double loss = 0.0;     // L
  for (std::size_t k = 0; k < ends; ++k) {
    no_loss += (to_high_x ? ys[n - 1 - k] : ys[k]) / static_cast<double>(ends);
    loss += (to_high_x ? ys[k] : ys[n - 1 - k]) / static_cast<double>(ends);
  }
  // ∫ K(|E′ − E|)·(j(E′) − R) dE′ from each point to the no-loss end: the
  // trapezoid rule over that point and those beyond it (K(0) = 0).
  const FitBackground universal;  // C = 1643 eV², C′ = 1, D = 0
  std::vector<double> integral(n, 0.0);
  std::vector<double> integrand(n);
  std::vector<double> partial(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t first = to_high_x ? i : 0;
    const std::size_t count = to_high_x ? n - i : i + 1;
    for (std::size_t j = first; j < first + count; ++j) {
      integrand[j] = detail::TougaardKernel(universal, std::abs(xs[j] - xs[i])) * (ys[j] - no_loss);
    }
    const auto part = std::span<double>(partial).subspan(first, count);
    // The integral from each point of the part to its no-loss end; point i's is the one wanted.
    detail::IntegrateTowardsLoss(std::span<const double>(xs).subspan(first, count),
                                 std::span<const double>(integrand).subspan(first, count), to_high_x, part);
    integral[i] = to_high_x ? part.front() : part.back();
  }
  const double at_loss_end = to_high_x ? integral.front() : integral.back();
  if (!(at_loss_end > 0.0) || !std::isfinite(at_loss_end)) {
    result.error = "范围内没有高出无损失一端（均值 " + FormatNumber(no_loss) + "）的强度，Tougaard 本底无法定标";
    return result;
  }
  const double scale = (loss - no_loss) / at_loss_end;  // B, eV²
  std::vector<double> background(n);
  for (std::size_t i = 0; i < n; ++i) background[i] = no_loss + scale * integral[i];
  if (!std::all_of(background.begin(), background.end(), [](double v) { return std::isfinite(v); })) {
    result.error = "Tougaard 本底超出实数的范围";
    return result;
  }
  if (descending) std::reverse(background.begin(), background.end());
  result.values = std::move(background);
  return result;
}

BackgroundValues SpectrumBackground(BackgroundModel model, std::span<const double> x, std::span<const double> y,
                                    bool counts, SpectrumAxis axis) {
  if (model == BackgroundModel::Tougaard) return TougaardBackground(x, y, axis);
  return CountsBackground(model, x, y, counts);
}

Evaluation EvaluateRecipe(const Recipe& recipe, const SpectrumSource& source, const BackgroundSource& background) {
  Evaluation evaluation;
  Evaluator evaluator(source, background, evaluation);
  evaluation.spectrum = evaluator.Evaluate(recipe, 0);
  return evaluation;
}

}  // namespace qkt::analysis
