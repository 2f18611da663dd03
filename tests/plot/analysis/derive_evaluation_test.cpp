// Evaluating recipes over spectra served from memory: results against the
// operations done directly, the counts rule for repeated files, fitted
// factors, backgrounds from the region analysis, and refusals that name the
// column of the operation or input they come from.
#include "plot/analysis/derive_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "plot/analysis/region_analysis.h"

namespace qkt::analysis {
namespace {

Spectrum Of(std::vector<double> x, std::vector<double> y, bool counts) {
  Spectrum spectrum;
  spectrum.x = std::move(x);
  spectrum.y = std::move(y);
  spectrum.counts = counts;
  return spectrum;
}

// Counts of a peak on a step, on channels 0..n − 1.
Spectrum Peak(std::size_t n, double height) {
  Spectrum spectrum;
  spectrum.counts = true;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = (static_cast<double>(i) - static_cast<double>(n) / 2.0) / 3.0;
    spectrum.x.push_back(static_cast<double>(i));
    spectrum.y.push_back(std::round(100.0 + (i < n / 2 ? 40.0 : 0.0) + height * std::exp(-t * t)));
  }
  return spectrum;
}

class Files {
 public:
  Files() {
    spectra_["a.dat"] = Peak(40, 1000.0);
    spectra_["b.dat"] = Peak(40, 500.0);
    spectra_["ref.dat"] = Of({0, 1, 2, 3, 4}, {1, 2, 3, 2, 1}, true);
    spectra_["sample.dat"] = Of({0, 1, 2, 3, 4}, {9, 4, 7, 4, 9}, true);
    spectra_["bent.dat"] = Of({0, 2, 1}, {1, 2, 3}, true);
    spectra_["far.dat"] = Of({100, 101}, {1, 2}, true);
    spectra_["half.dat"] = Of({0.5, 1.5, 2.5, 3.5}, {1, 2, 3, 4}, true);
    Spectrum timed = Of({0, 1}, {10, 20}, true);
    timed.acquisition = Acquisition{0.5, 4};
    spectra_["timed.dat"] = timed;
  }

  SpectrumSource Source() {
    return [this](const std::string& path) {
      ++reads_;
      const auto found = spectra_.find(path);
      if (found == spectra_.end()) return Derivation{std::nullopt, "无法读取文件“" + path + "”"};
      return Derivation{found->second, {}};
    };
  }

  const Spectrum& operator[](const std::string& path) { return spectra_[path]; }
  int Reads() const { return reads_; }

 private:
  std::map<std::string, Spectrum> spectra_;
  int reads_ = 0;
};

Evaluation Evaluated(Files& files, const std::string& text, const BackgroundSource& background = CountsBackground) {
  const RecipeParse parse = ParseRecipe(text);
  EXPECT_TRUE(parse.recipe) << parse.error.Text();
  if (!parse.recipe) return {};
  return EvaluateRecipe(*parse.recipe, files.Source(), background);
}

TEST(DeriveEvaluation, ResultsAreThoseOfTheOperations) {
  Files files;
  const Evaluation smoothed = Evaluated(files, "derivative(smooth(a.dat, 7, 2), 9, 3)");
  ASSERT_TRUE(smoothed.spectrum) << smoothed.error.Text();
  const Derivation direct = Differentiate(*Smooth(files["a.dat"], {7, 2}).spectrum, {9, 3});
  EXPECT_EQ(smoothed.spectrum->y, direct.spectrum->y);
  EXPECT_FALSE(smoothed.spectrum->counts);

  const Evaluation sum = Evaluated(files, "sum(a.dat, b.dat)");
  ASSERT_TRUE(sum.spectrum) << sum.error.Text();
  EXPECT_TRUE(sum.spectrum->counts);
  EXPECT_EQ(sum.spectrum->y[20], files["a.dat"].y[20] + files["b.dat"].y[20]);
  EXPECT_EQ(files.Reads(), 3);  // a.dat for the derivative, a.dat and b.dat for the sum
}

TEST(DeriveEvaluation, TheSameFileTwiceIsNotIndependentCounts) {
  Files files;
  for (const char* text : {"sum(a.dat, a.dat)", "sum(a.dat, sum(b.dat, a.dat))"}) {
    const Evaluation twice = Evaluated(files, text);
    ASSERT_TRUE(twice.spectrum) << twice.error.Text();
    EXPECT_FALSE(twice.spectrum->counts) << text;
  }
  // ref.dat's channels are some of a.dat's and b.dat's: counts; half.dat lies between them: interpolated.
  const Evaluation nested = Evaluated(files, "sum(a.dat, sum(b.dat, ref.dat))");
  ASSERT_TRUE(nested.spectrum) << nested.error.Text();
  EXPECT_TRUE(nested.spectrum->counts);
  const Evaluation between = Evaluated(files, "sum(a.dat, sum(b.dat, half.dat))");
  ASSERT_TRUE(between.spectrum) << between.error.Text();
  EXPECT_FALSE(between.spectrum->counts);
}

TEST(DeriveEvaluation, AReferenceScaledByItsFittedFactorAndTakenOff) {
  // The factor over 1..3 is 37/17 (derived_spectra_test); the difference at
  // the points 0..4 is sample − 37/17·ref.
  Files files;
  const Evaluation difference = Evaluated(files, "difference(sample.dat, scale(ref.dat, fit(sample.dat, 1, 3)))");
  ASSERT_TRUE(difference.spectrum) << difference.error.Text();
  ASSERT_EQ(difference.fitted.size(), 1U);
  EXPECT_EQ(difference.fitted[0].column, 24U);
  EXPECT_DOUBLE_EQ(difference.fitted[0].factor, 37.0 / 17.0);
  EXPECT_EQ(difference.fitted[0].points, 3U);
  const std::vector<double> reference = {1, 2, 3, 2, 1};
  const std::vector<double> sample = {9, 4, 7, 4, 9};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(difference.spectrum->y[i], sample[i] - 37.0 / 17.0 * reference[i]) << i;
  }
}

TEST(DeriveEvaluation, BackgroundsFromTheRegionAnalysis) {
  Files files;
  const Spectrum& a = files["a.dat"];
  const Evaluation shirley = Evaluated(files, "subtract-background(a.dat, shirley, 5, 34)");
  ASSERT_TRUE(shirley.spectrum) << shirley.error.Text();
  std::vector<std::int32_t> counts(a.y.begin() + 5, a.y.begin() + 35);
  const auto background = ShirleyBackground(counts);
  ASSERT_TRUE(background);
  ASSERT_EQ(shirley.spectrum->y.size(), 30U);
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_DOUBLE_EQ(shirley.spectrum->y[i], counts[i] - background->background[i]) << i;
  }
  EXPECT_TRUE(Evaluated(files, "subtract-background(a.dat, linear, 5, 34)").spectrum);

  const struct {
    const char* text;
    std::size_t column;
    const char* message;
  } refusals[] = {
      {"subtract-background(smooth(a.dat, 5, 2), linear, 5, 34)", 1, "输入已不是计数"},
      {"subtract-background(a.dat, tougaard, 5, 34)", 1, "动能还是结合能"},
      {"subtract-background(a.dat, linear, 5, 8)", 1, "至少需要 7 点，这里只有 4 点"},
      {"subtract-background(a.dat, linear, 50, 60)", 1, "范围 50 到 60 内谱不足两点"},
      {"subtract-background(ref.dat, linear, 0, 4)", 1, "至少需要 7 点"},
  };
  for (const auto& r : refusals) {
    const Evaluation evaluation = Evaluated(files, r.text);
    EXPECT_FALSE(evaluation.spectrum) << r.text;
    EXPECT_EQ(evaluation.error.column, r.column) << r.text;
    EXPECT_NE(evaluation.error.message.find(r.message), std::string::npos) << r.text << ": " << evaluation.error.Text();
  }
  const Evaluation without = Evaluated(files, "subtract-background(a.dat, linear, 5, 34)", {});
  EXPECT_NE(without.error.message.find("没有计算本底的办法"), std::string::npos);
}

TEST(DeriveEvaluation, CountsPerSecondWhereTheFileGivesTheTime) {
  Files files;
  const Evaluation rate = Evaluated(files, "normalise(sum(timed.dat, timed.dat), time)");
  ASSERT_TRUE(rate.spectrum) << rate.error.Text();
  // Twice the counts over twice the exposure (0.5 s · 8 scans): 20/4, 40/4.
  EXPECT_EQ(rate.spectrum->y, (std::vector<double>{5, 10}));
  const Evaluation none = Evaluated(files, "normalise(a.dat, time)");
  EXPECT_NE(none.error.message.find("没有采集时间"), std::string::npos) << none.error.Text();
  const Evaluation scaled = Evaluated(files, "normalise(scale(timed.dat, 2), time)");
  EXPECT_NE(scaled.error.message.find("没有采集时间"), std::string::npos) << scaled.error.Text();
}

TEST(DeriveEvaluation, RefusalsNameTheirColumn) {
  Files files;
  const struct {
    const char* text;
    std::size_t column;
    const char* message;
  } cases[] = {
      {"smooth(missing.dat, 5, 2)", 8, "无法读取文件“missing.dat”"},
      {"sum(a.dat, \"bent.dat\")", 12, "“bent.dat”：谱的能量不是严格单调的"},
      {"smooth(ref.dat, 7, 2)", 1, "smooth：窗口（7 点）比谱（5 点）长"},
      {"sum(a.dat, smooth(far.dat, 5, 2))", 12, "smooth：窗口（5 点）比谱（2 点）长"},
      {"sum(a.dat, far.dat)", 1, "sum：这些谱的能量范围重叠不足两点"},
      {"normalise(a.dat, at, 1000)", 1, "能量 1000 在谱的范围（0 到 39）之外"},
      {"difference(a.dat, normalise(scale(a.dat, -1), max))", 19, "normalise：谱的最大值"},
      {"scale(ref.dat, fit(sample.dat, 10, 20))", 1, "scale：拟合范围 10 到 20"},
  };
  for (const auto& c : cases) {
    const Evaluation evaluation = Evaluated(files, c.text);
    EXPECT_FALSE(evaluation.spectrum) << c.text;
    EXPECT_EQ(evaluation.error.column, c.column) << c.text << ": " << evaluation.error.Text();
    EXPECT_NE(evaluation.error.message.find(c.message), std::string::npos) << c.text << ": " << evaluation.error.Text();
  }
}

TEST(DeriveEvaluation, RecipesMadeInCode) {
  Files files;
  // Columns are 0, so a refusal is its message alone.
  const Evaluation missing = EvaluateRecipe(SmoothRecipe(InputRecipe("missing.dat"), {5, 2}), files.Source());
  EXPECT_EQ(missing.error.Text(), "无法读取文件“missing.dat”");
  // Deeper than the parser takes, and shapes the parser never makes.
  Recipe deep = InputRecipe("a.dat");
  for (int i = 0; i < kDeepestRecipe + 1; ++i) deep = ScaleRecipe(std::move(deep), 1.0);
  EXPECT_NE(EvaluateRecipe(deep, files.Source()).error.message.find("嵌套超过了 32 层"), std::string::npos);
  Recipe lonely = SumRecipe({InputRecipe("a.dat")});
  EXPECT_NE(EvaluateRecipe(lonely, files.Source()).error.message.find("输入个数不对"), std::string::npos);
  EXPECT_NE(EvaluateRecipe(InputRecipe("a.dat"), {}).error.message.find("没有读取输入文件的办法"), std::string::npos);
}

}  // namespace
}  // namespace qkt::analysis
