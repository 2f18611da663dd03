// The recipe language: texts to recipes, the canonical text back (round trips
// of written and of randomly made recipes), captions, and a table of hostile
// texts, each refused with a message naming its column.
#include "plot/analysis/derive_recipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/random.h"

namespace qkt::analysis {
namespace {

Recipe Parsed(const std::string& text) {
  const RecipeParse parse = ParseRecipe(text);
  EXPECT_TRUE(parse.recipe) << text << ": " << parse.error.Text();
  return parse.recipe.value_or(Recipe{});
}

std::vector<Recipe> Inputs(std::initializer_list<const char*> paths) {
  std::vector<Recipe> inputs;
  for (const char* path : paths) inputs.push_back(InputRecipe(path));
  return inputs;
}

TEST(DeriveRecipe, TheOperations) {
  const struct {
    const char* text;
    Recipe recipe;
  } cases[] = {
      {"smooth(c1s.dat, 11, 2)", SmoothRecipe(InputRecipe("c1s.dat"), {11, 2})},
      {"derivative(auger.dat, 9, 3)", DerivativeRecipe(InputRecipe("auger.dat"), {9, 3})},
      {"normalise(a.dat, max)", NormaliseRecipe(InputRecipe("a.dat"), Normalisation::Maximum)},
      {"normalise(a.dat, area)", NormaliseRecipe(InputRecipe("a.dat"), Normalisation::Area)},
      {"normalise(a.dat, at, 284.8)", NormaliseRecipe(InputRecipe("a.dat"), Normalisation::At, 284.8)},
      {"normalise(a.dat, time)", NormaliseRecipe(InputRecipe("a.dat"), Normalisation::Time)},
      {"sum(a.dat, b.dat, c.dat)", SumRecipe(Inputs({"a.dat", "b.dat", "c.dat"}))},
      {"mean(a.dat, b.dat)", MeanRecipe(Inputs({"a.dat", "b.dat"}))},
      {"difference(a.dat, b.dat)", DifferenceRecipe(InputRecipe("a.dat"), InputRecipe("b.dat"))},
      {"scale(a.dat, 0.5)", ScaleRecipe(InputRecipe("a.dat"), 0.5)},
      {"scale(ref.dat, fit(sample.dat, 280, 295))",
       FittedScaleRecipe(InputRecipe("ref.dat"), InputRecipe("sample.dat"), 280, 295)},
      {"subtract-background(a.dat, shirley, 280, 295)",
       BackgroundRecipe(InputRecipe("a.dat"), BackgroundModel::Shirley, 280, 295)},
      {"subtract-background(a.dat, linear, 295, 280)",
       BackgroundRecipe(InputRecipe("a.dat"), BackgroundModel::Linear, 295, 280)},
      {"subtract-background(a.dat, tougaard, -1e-05, 1e+20)",
       BackgroundRecipe(InputRecipe("a.dat"), BackgroundModel::Tougaard, -1e-5, 1e20)},
      {"difference(sample.dat, scale(ref.dat, fit(sample.dat, 280, 295)))",
       DifferenceRecipe(InputRecipe("sample.dat"),
                        FittedScaleRecipe(InputRecipe("ref.dat"), InputRecipe("sample.dat"), 280, 295))},
      {"/data/2024/a.dat", InputRecipe("/data/2024/a.dat")},
  };
  for (const auto& c : cases) {
    const Recipe recipe = Parsed(c.text);
    EXPECT_TRUE(recipe == c.recipe) << c.text;
    EXPECT_EQ(RecipeText(c.recipe), c.text);  // these are written canonically
  }
}

TEST(DeriveRecipe, QuotedPathsAndTheCanonicalText) {
  const struct {
    const char* text;
    const char* path;       // of the innermost input
    const char* canonical;  // the text RecipeText gives back
  } cases[] = {
      {"smooth(\"my file.dat\", 5, 2)", "my file.dat", "smooth(\"my file.dat\", 5, 2)"},
      {"smooth(\"a, b (2).dat\", 5, 2)", "a, b (2).dat", "smooth(\"a, b (2).dat\", 5, 2)"},
      {"smooth(\"say \"\"hi\"\".dat\", 5, 2)", "say \"hi\".dat", "smooth(\"say \"\"hi\"\".dat\", 5, 2)"},
      {"smooth(/数据/碳 1s.dat, 5, 2)", "/数据/碳", nullptr},  // a blank ends a bare path: refused below
      {"smooth(\"/数据/碳 1s，第二次.dat\", 5, 2)", "/数据/碳 1s，第二次.dat",
       "smooth(\"/数据/碳 1s，第二次.dat\", 5, 2)"},
      {"smooth(/数据/碳1s.dat, 5, 2)", "/数据/碳1s.dat", "smooth(/数据/碳1s.dat, 5, 2)"},
      {"  smooth ( \"plain.dat\" ,\n\t11 ,2 )  ", "plain.dat", "smooth(plain.dat, 11, 2)"},
      {"smooth(\"line\nfeed.dat\", 5, 2)", "line\nfeed.dat", "smooth(\"line\nfeed.dat\", 5, 2)"},
      {"normalise(a.dat, at, +0284.80)", "a.dat", "normalise(a.dat, at, 284.8)"},
      {"scale(a.dat, .5e1)", "a.dat", "scale(a.dat, 5)"},
      {"scale(a.dat, -0)", "a.dat", "scale(a.dat, -0)"},
  };
  for (const auto& c : cases) {
    const RecipeParse parse = ParseRecipe(c.text);
    if (c.canonical == nullptr) {
      EXPECT_FALSE(parse.recipe) << c.text;
      continue;
    }
    ASSERT_TRUE(parse.recipe) << c.text << ": " << parse.error.Text();
    const Recipe* input = &*parse.recipe;
    while (!input->inputs.empty()) input = &input->inputs.front();
    EXPECT_EQ(input->path, c.path) << c.text;
    EXPECT_EQ(RecipeText(*parse.recipe), c.canonical) << c.text;
    EXPECT_TRUE(Parsed(RecipeText(*parse.recipe)) == *parse.recipe) << c.text;
  }
}

TEST(DeriveRecipe, ColumnsOfTheParts) {
  // Columns count characters, not bytes: "谱" is one column.
  const Recipe recipe = Parsed("sum(\"谱.dat\", smooth(b.dat, 5, 2))");
  EXPECT_EQ(recipe.column, 1U);
  EXPECT_EQ(recipe.inputs[0].column, 5U);
  EXPECT_EQ(recipe.inputs[1].column, 14U);
  EXPECT_EQ(recipe.inputs[1].inputs[0].column, 21U);
}

// A random recipe of at most `depth` operations nested, its numbers and
// paths drawn to stress the canonical text: blanks, commas, parentheses,
// quotes, line feeds, Chinese, tiny and huge numbers.
Recipe RandomRecipe(qkt::test::Random& random, int depth) {
  static const char* const kPaths[] = {"a.dat",       "/data/c1s_narrow.dat",
                                       "my file.dat", "a,b.dat",
                                       "(x).dat",     "say \"hi\".dat",
                                       "碳 1s.dat",   "line\nfeed",
                                       "0.5",         "fit",
                                       "smooth",      "-",
                                       "\"",          "'quoted'"};
  static const double kNumbers[] = {0.5, -2.0, 284.8, 1e-300, 1.7976931348623157e308, 5e-324, 0.1 + 0.2, -0.0, 3.0};
  if (depth == 0 || random.OneIn(4)) return InputRecipe(random.Pick(kPaths));
  const auto next = [&] { return RandomRecipe(random, depth - 1); };
  const SavitzkyGolayWindow window{static_cast<int>(random.Between(2, 25)) * 2 + 1,
                                   static_cast<int>(random.Between(2, 4))};
  switch (random.Below(9)) {
    case 0:
      return SmoothRecipe(next(), window);
    case 1:
      return DerivativeRecipe(next(), window);
    case 2:
      return NormaliseRecipe(
          next(), random.Pick({Normalisation::Maximum, Normalisation::Area, Normalisation::At, Normalisation::Time}),
          random.Pick(kNumbers));
    case 3:
    case 4: {
      std::vector<Recipe> inputs;
      const std::int64_t n = random.Between(2, 4);
      for (std::int64_t i = 0; i < n; ++i) inputs.push_back(next());
      return random.OneIn(2) ? SumRecipe(std::move(inputs)) : MeanRecipe(std::move(inputs));
    }
    case 5:
      return DifferenceRecipe(next(), next());
    case 6:
      return ScaleRecipe(next(), random.Pick(kNumbers));
    case 7:
      return FittedScaleRecipe(next(), next(), 280.5, random.Pick(kNumbers));
    default:
      return BackgroundRecipe(
          next(), random.Pick({BackgroundModel::Linear, BackgroundModel::Shirley, BackgroundModel::Tougaard}), -1.5,
          2e9);
  }
}

TEST(DeriveRecipe, RandomRecipesComeBackFromTheirText) {
  qkt::test::Random random(2024);
  for (int i = 0; i < 2000; ++i) {
    const Recipe recipe = RandomRecipe(random, 6);
    const std::string text = RecipeText(recipe);
    const RecipeParse parse = ParseRecipe(text);
    ASSERT_TRUE(parse.recipe) << text << ": " << parse.error.Text();
    ASSERT_TRUE(*parse.recipe == recipe) << text;
    ASSERT_EQ(RecipeText(*parse.recipe), text);
  }
}

TEST(DeriveRecipe, Captions) {
  const struct {
    const char* text;
    const char* caption;
  } cases[] = {
      {"smooth(/data/c1s_narrow.dat, 11, 2)", "平滑(SG 11/2) ▸ c1s_narrow.dat"},
      {"derivative(smooth(auger.dat, 7, 2), 9, 3)", "导数(SG 9/3) ▸ 平滑(SG 7/2) ▸ auger.dat"},
      {"normalise(a.dat, max)", "归一化(最大值) ▸ a.dat"},
      {"normalise(a.dat, area)", "归一化(面积) ▸ a.dat"},
      {"normalise(a.dat, at, 284.8)", "归一化(284.8 处) ▸ a.dat"},
      {"normalise(a.dat, time)", "归一化(每秒计数) ▸ a.dat"},
      {"sum(a.dat, b.dat, c.dat)", "求和 ▸ a.dat + b.dat + c.dat"},
      {"mean(a.dat, b.dat)", "平均 ▸ a.dat, b.dat"},
      {"difference(a.dat, b.dat)", "差 ▸ a.dat − b.dat"},
      {"scale(ref.dat, 0.5)", "倍数(×0.5) ▸ ref.dat"},
      {"difference(s.dat, scale(ref.dat, fit(s.dat, 280, 295)))",
       "差 ▸ s.dat − [倍数(拟合于 s.dat, 280–295) ▸ ref.dat]"},
      {"subtract-background(\"/谱/a b.dat\", shirley, 280, 295)", "扣本底(Shirley 280–295) ▸ a b.dat"},
      {"subtract-background(a.dat, linear, 1, 2)", "扣本底(线性 1–2) ▸ a.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(RecipeCaption(Parsed(c.text)), c.caption) << c.text;
}

TEST(DeriveRecipe, TheInputFilesOnceEach) {
  EXPECT_EQ(RecipeFiles(Parsed("difference(s.dat, scale(ref.dat, fit(s.dat, 280, 295)))")),
            (std::vector<std::string>{"s.dat", "ref.dat"}));
}

std::string Repeated(const std::string& part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

TEST(DeriveRecipe, HostileTextsAreRefusedNamingTheColumn) {
  const struct {
    std::string text;
    std::size_t column;
    const char* message;  // a part of it
  } cases[] = {
      {"", 1, "配方是空的"},
      {"   ", 4, "配方是空的"},
      {"smooth(a.dat, 11, 2", 20, "第 7 列的左括号没有配对的右括号"},
      {"smooth(a.dat, 11, 2))", 21, "后面多出了文字"},
      {"(a.dat)", 1, "左括号前缺少运算的名字"},
      {"smoth(a.dat, 11, 2)", 1, "未知的运算“smoth”"},
      {"a.dat (2).dat", 10, "后面多出了文字"},
      {"smooth(a.dat, 11)", 1, "smooth 需要 3 个参数"},
      {"smooth(a.dat, 4, 2)", 15, "窗口点数须在 5 到 51 之间，这里是“4”"},
      {"smooth(a.dat, 53, 2)", 15, "窗口点数须在 5 到 51 之间，这里是“53”"},
      {"smooth(a.dat, 12, 2)", 15, "窗口点数须为奇数"},
      {"smooth(a.dat, 11.0, 2)", 15, "窗口点数须为整数"},
      {"derivative(a.dat, 9, 5)", 22, "多项式阶数须在 2 到 4 之间，这里是“5”"},
      {"derivative(a.dat, 9, 1)", 22, "多项式阶数须在 2 到 4 之间"},
      {"smooth(a.dat, 99999999999999999999, 2)", 15, "窗口点数须在 5 到 51 之间"},
      {"smooth(a.dat, \"11\", 2)", 15, "窗口点数应为数"},
      {"smooth(, 5, 2)", 8, "此处缺少参数"},
      {"smooth(a.dat,,5)", 14, "此处缺少参数"},
      {"smooth(a.dat 5, 2)", 14, "此处应为逗号或右括号"},
      {"smooth()", 1, "这里有 0 个"},
      {"\"unterminated.dat", 1, "没有配对的结束引号"},
      {"smooth(\"\", 5, 2)", 8, "路径是空的"},
      {std::string("smooth(a\0b.dat, 5, 2)", 21), 9, "不能有空字符"},
      {std::string("smooth(\"a\0b.dat\", 5, 2)", 23), 10, "路径中不能有空字符"},
      {"smooth(a\x01.dat, 5, 2)", 9, "控制字符 0x1"},
      {"normalise(a.dat, at, nan)", 22, "归一化的能量应为数（如 284.8），这里是“nan”"},
      {"normalise(a.dat, at, inf)", 22, "应为数"},
      {"normalise(a.dat, at, -infinity)", 22, "应为数"},
      {"normalise(a.dat, at, 0x10)", 22, "应为数"},
      {"normalise(a.dat, at, 1e999)", 22, "超出了实数的范围"},
      {"normalise(a.dat, at, 1e)", 22, "应为数"},
      {"normalise(a.dat, at)", 1, "normalise 需要 3 个参数"},
      {"normalise(a.dat, max, 3)", 1, "normalise 需要 2 个参数"},
      {"normalise(a.dat, peak)", 18, "这里是“peak”"},
      {"normalise(a.dat)", 1, "normalise 需要 2 个参数（谱、方式 max、area 或 time）或 3 个"},
      {"scale(a.dat, 1e400)", 14, "倍数“1e400”超出了实数的范围"},
      {"scale(a.dat, NaN)", 14, "倍数应为数"},
      {"scale(a.dat, fit(b.dat, 280, 280))", 30, "范围的两端相同"},
      {"scale(a.dat, fit(b.dat, 280))", 14, "fit 需要 3 个参数"},
      {"scale(a.dat, smooth(b.dat, 5, 2))", 14, "倍数应为数或 fit"},
      {"fit(a.dat, 1, 2)", 1, "只能作为 scale 的第二个参数"},
      {"smooth(fit(a.dat, 1, 2), 5, 2)", 8, "只能作为 scale 的第二个参数"},
      {"subtract-background(a.dat, smart, 1, 2)", 28, "这里是“smart”"},
      {"subtract-background(a.dat, shirley, 1)", 1, "需要 4 个参数"},
      {"difference(a.dat)", 1, "difference 需要 2 个参数"},
      {"difference(a.dat, b.dat, c.dat)", 1, "这里有 3 个"},
      {"sum(a.dat)", 1, "sum 至少需要 2 个谱，这里有 1 个"},
      {"mean()", 1, "mean 至少需要 2 个谱，这里有 0 个"},
      {"sum(a.dat, b.dat)x", 18, "后面多出了文字"},
      // 32 operations deep are taken, the 33rd is refused at its name: 1 + 32·7;
      // 10 000 deep is longer than any text taken.
      {Repeated("smooth(", 4000) + "a" + Repeated(", 5, 2)", 4000), 225, "运算嵌套超过了 32 层"},
      {Repeated("smooth(", 10000) + "a" + Repeated(", 5, 2)", 10000), 65537, "配方超过了 65536 字节"},
      {Repeated("(", 1000), 1, "左括号前缺少运算的名字"},
      {"sum(" + Repeated("a.dat, ", 150000) + "a.dat)", 65537, "配方超过了 65536 字节"},
  };
  for (const auto& c : cases) {
    const RecipeParse parse = ParseRecipe(c.text);
    const std::string shown = c.text.substr(0, 60);
    EXPECT_FALSE(parse.recipe) << shown;
    EXPECT_EQ(parse.error.column, c.column) << shown << ": " << parse.error.Text();
    EXPECT_NE(parse.error.message.find(c.message), std::string::npos) << shown << ": " << parse.error.Text();
    EXPECT_EQ(parse.error.Text().rfind("第 " + std::to_string(c.column) + " 列：", 0), 0U) << parse.error.Text();
  }
}

TEST(DeriveRecipe, TheDeepestAndLongestTextsThatAreTaken) {
  const std::string deepest = Repeated("smooth(", 32) + "a" + Repeated(", 5, 2)", 32);
  EXPECT_TRUE(ParseRecipe(deepest).recipe);
  std::string longest = "sum(a";
  while (longest.size() + 3 <= kLongestRecipe) longest += ", a";
  longest += ')';
  ASSERT_LE(longest.size(), kLongestRecipe);
  const RecipeParse parse = ParseRecipe(longest);
  ASSERT_TRUE(parse.recipe) << parse.error.Text();
  EXPECT_EQ(parse.recipe->inputs.size(), (kLongestRecipe - 2) / 3);
}

}  // namespace
}  // namespace qkt::analysis
