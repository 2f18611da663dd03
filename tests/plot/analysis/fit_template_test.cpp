// The fit template file: the documented example read as it means, every
// model written and read back the same, and each thing the schema does not
// have refused with the file and the place named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plot/analysis/fit_template.h"

namespace qkt::analysis {
namespace {

constexpr const char* kExample = R"({"from": 280, "to": 295, "background": {"kind": "shirley-active"},
 "weights": "poisson", "components": [
  {"name": "C-C", "shape": "voigt", "position": 284.8, "fwhm": 1.2},
  {"name": "C-O", "shape": "gl-product", "mix": 0.3, "position": {"value": 286.4, "link": "C-C", "offset": 1.6},
   "fwhm": {"link": "C-C"}},
  {"name": "Au 4f", "shape": "voigt", "doublet": {"splitting": 3.67, "ratio": 0.75}, "position": 84.0,
   "area": {"value": 1e5, "min": 0}}]})";

TEST(FitTemplate, ReadsTheExample) {
  const FitTemplateReading reading = ReadFitTemplate(kExample, "MODEL.json");
  ASSERT_TRUE(reading.model) << reading.error;
  const FitModel& m = *reading.model;
  EXPECT_EQ(m.from, 280.0);
  EXPECT_EQ(m.to, 295.0);
  EXPECT_EQ(m.background.kind, FitBackgroundKind::ShirleyActive);
  EXPECT_FALSE(m.background.offset);  // guessed at the fit
  EXPECT_EQ(m.weights, FitWeights::Poisson);
  ASSERT_EQ(m.components.size(), 3u);
  const FitComponent& cc = m.components[0];
  EXPECT_EQ(cc.shape, LineShape::Voigt);
  EXPECT_EQ(cc.position, FreeParameter(284.8));
  EXPECT_EQ(cc.fwhm, FreeParameter(1.2));
  EXPECT_TRUE(cc.area.guess);
  EXPECT_TRUE(cc.mix.guess);
  const FitComponent& co = m.components[1];
  EXPECT_EQ(co.shape, LineShape::GlProduct);
  EXPECT_EQ(co.mix, FreeParameter(0.3));
  EXPECT_EQ(co.position.link, "C-C");
  EXPECT_EQ(co.position.offset, 1.6);
  EXPECT_EQ(co.position.value, 286.4);
  EXPECT_EQ(co.fwhm.link, "C-C");
  EXPECT_FALSE(co.fwhm.guess);
  const FitComponent& au = m.components[2];
  ASSERT_TRUE(au.doublet);
  EXPECT_EQ(au.doublet->splitting, FreeParameter(3.67));
  EXPECT_EQ(au.doublet->ratio, FreeParameter(0.75));
  EXPECT_EQ(au.area.value, 1e5);
  EXPECT_EQ(au.area.min, 0.0);
  EXPECT_FALSE(au.area.guess);
}

TEST(FitTemplate, WritesWhatItReadsBack) {
  std::vector<FitModel> models;
  models.push_back(*ReadFitTemplate(kExample, "MODEL.json").model);
  FitModel all;
  all.from = -1.5e-7;
  all.to = 0.1 + 0.2;  // a double that no short decimal writes exactly
  all.weights = FitWeights::None;
  all.background.kind = FitBackgroundKind::Tougaard;
  all.background.offset = FixedParameter(12.25);
  all.background.scale = FreeParameter(2866.0);
  all.background.tougaard_c = 144.506;
  all.background.tougaard_c_prime = 0.281;
  all.background.tougaard_d = 268.598;
  FitComponent ds;
  ds.name = "Fe 2p 金属";
  ds.shape = LineShape::DoniachSunjic;
  ds.position = FreeParameter(706.7);
  ds.fwhm = FitParameter{1.0 / 3.0, false, 0.2, 3.0, "", std::nullopt, std::nullopt, false};
  ds.area = GuessedParameter();
  ds.area.min = 0.0;
  ds.mix = FixedParameter(0.4);
  ds.asymmetry = FitParameter{0.12, false, std::nullopt, 0.3, "", std::nullopt, std::nullopt, false};
  ds.doublet = FitDoublet{FixedParameter(13.1), FixedParameter(0.5)};
  FitComponent linked;
  linked.name = "Fe 2p ox";
  linked.shape = LineShape::DoniachSunjic;
  linked.position = FitParameter{0.0, false, std::nullopt, std::nullopt, "Fe 2p 金属", 2.1, std::nullopt, false};
  linked.fwhm = FitParameter{0.0, false, std::nullopt, std::nullopt, "Fe 2p 金属", std::nullopt, 1.5, false};
  linked.area = FitParameter{0.0, false, std::nullopt, std::nullopt, "Fe 2p 金属", std::nullopt, 0.25, false};
  linked.mix = FitParameter{0.0, false, std::nullopt, std::nullopt, "Fe 2p 金属", std::nullopt, std::nullopt, false};
  linked.asymmetry = GuessedParameter();
  all.components = {ds, linked};
  models.push_back(all);
  FitModel linear;
  linear.background.kind = FitBackgroundKind::Linear;
  linear.background.level = FixedParameter(3.0);
  linear.background.slope = FreeParameter(-0.5);
  models.push_back(linear);
  for (const FitModel& model : models) {
    const std::string text = WriteFitTemplate(model);
    const FitTemplateReading again = ReadFitTemplate(text, "back.json");
    ASSERT_TRUE(again.model) << again.error << "\n" << text;
    EXPECT_EQ(*again.model, model) << text;
    EXPECT_EQ(WriteFitTemplate(*again.model), text);
  }
}

TEST(FitTemplate, AFittedModelWritesWhatItReadsBack) {
  // Guesses, links, a held linear background: the fitted model is a template again.
  const FitTemplateReading reading = ReadFitTemplate(R"({"from": 0, "to": 40, "background": {"kind": "linear"},
    "components": [{"name": "A", "shape": "gaussian"},
                   {"name": "B", "shape": "gl-sum", "position": {"link": "A", "offset": 12}, "fwhm": {"link": "A"}}]})",
                                                     "M.json");
  ASSERT_TRUE(reading.model) << reading.error;
  std::vector<double> x, y;
  for (int i = 0; i <= 200; ++i) {
    x.push_back(0.2 * i);
    const double a = (x.back() - 14.0) / 1.2;
    const double b = (x.back() - 26.0) / 1.2;
    y.push_back(30.0 + 500.0 * std::exp(-0.5 * a * a) + 200.0 * std::exp(-0.5 * b * b));
  }
  const FitResult result = FitSpectrum(*reading.model, {x, y, XScale::Channels});
  ASSERT_TRUE(result.ok) << result.message;
  const FitTemplateReading again = ReadFitTemplate(WriteFitTemplate(result.model), "again.json");
  ASSERT_TRUE(again.model) << again.error;
  EXPECT_EQ(*again.model, result.model) << WriteFitTemplate(result.model);
}

TEST(FitTemplate, RefusesWhatTheSchemaHasNot) {
  struct Case {
    std::string text;
    std::string message;  // after "M.json"
  };
  const std::string c = R"("components": [{"name": "A", "shape": "gaussian", )";
  const std::vector<Case> cases = {
      {"{\"from\": 1, \"to\": 2,\n \"colour\": 3}", ": 模型: 未知的键 \"colour\""},
      {"{\"from\": 1}", ": 模型: 缺少 \"to\""},
      {"{\"from\": \"1\", \"to\": 2}", ": \"from\": 应为数"},
      {"{\"from\": 1, \"to\": 2,\n\n \"weights\": poisson}", " 第 3 行"},
      {"[1, 2]", ": 应为一个 JSON 对象"},
      {"{\"from\": 1, \"to\": 2, \"weights\": \"sqrt\"}", ": \"weights\": 应为 \"poisson\" 或 \"none\""},
      {"{\"from\": 1, \"to\": 2, \"background\": {\"kind\": \"spline\"}}", "未知的本底 \"spline\""},
      {"{\"from\": 1, \"to\": 2, \"background\": {\"kind\": \"shirley\", \"scale\": 1}}", "未知的键 \"scale\""},
      {"{\"from\": 1, \"to\": 2, \"background\": {\"kind\": \"linear\", \"c\": 1}}", "未知的键 \"c\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"position\": {\"value\": 1, \"ofset\": 2}}]}",
       ": 成分 \"A\" 的 \"position\": 未知的键 \"ofset\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"heigth\": 2}]}", ": 成分 \"A\": 未知的键 \"heigth\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"mix\": 0.3}]}", "线形 gaussian 没有参数 \"mix\""},
      {"{\"from\": 1, \"to\": 2, \"components\": [{\"name\": \"A\", \"shape\": \"pearson\"}]}",
       "未知的线形 \"pearson\""},
      {"{\"from\": 1, \"to\": 2, \"components\": [{\"shape\": \"gaussian\"}]}", "第 1 个成分: 缺少 \"name\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"area\": {\"fixed\": true}}]}", "fixed 需要 value"},
      {"{\"from\": 1, \"to\": 2, " + c + "\"area\": {\"value\": 1, \"ratio\": 2}}]}", "offset 和 ratio 需要 link"},
      {"{\"from\": 1, \"to\": 2, " + c + "\"area\": {\"value\": 1, \"min\": 2, \"max\": 1}}]}", "min 大于 max"},
      {"{\"from\": 1, \"to\": 2, " + c + "\"area\": 1e999}]}", " 第 1 行第 85 列"},
      {"{\"from\": 1, \"to\": 2, " + c + "\"doublet\": {\"ratio\": 0.5}}]}", "\"doublet\": 缺少 \"splitting\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"doublet\": {\"splitting\": 1}}]}", "缺少 \"ratio\" 或 \"orbital\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"doublet\": {\"splitting\": 1, \"orbital\": \"g\"}}]}",
       "应为 \"p\"、\"d\" 或 \"f\""},
      // A quantification's line: a counted line of the table, a doublet by its level.
      {"{\"from\": 1, \"to\": 2, " + c + "\"line\": \"C 9s\"}]}", ": 成分 \"A\" 的 \"line\": 未知的谱线 \"C 9s\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"line\": \"Au 4f7/2\"}]}", "未知的谱线 \"Au 4f7/2\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"line\": \"Xx 1s\"}]}", "未知的谱线 \"Xx 1s\""},
      {"{\"from\": 1, \"to\": 2, " + c + "\"line\": 6}]}", "成分 \"A\" 的 \"line\": 应为字符串"},
      {"{\"from\": 1, \"to\": 2, \"line\": \"c 1s\"}", ": 模型 的 \"line\": 未知的谱线 \"c 1s\""},
      {"{\"from\": 1, \"to\": 2, \"line\": \"C 1s\", " + c + "\"line\": \"C 1s\"}]}",
       "模型的 \"line\": 有成分的模型由各成分的 \"line\" 指定谱线"},
  };
  for (const Case& test : cases) {
    const FitTemplateReading reading = ReadFitTemplate(test.text, "M.json");
    EXPECT_FALSE(reading.model) << test.text;
    EXPECT_EQ(reading.error.rfind("M.json", 0), 0u) << reading.error;
    EXPECT_NE(reading.error.find(test.message), std::string::npos) << test.text << "\n" << reading.error;
  }
}

TEST(FitTemplate, LinesForAQuantificationReadAndWriteBack) {
  const FitTemplateReading reading = ReadFitTemplate(
      R"({"from": 80, "to": 92, "components": [{"name": "Au", "shape": "voigt", "line": "Au 4f",
          "doublet": {"splitting": 3.67, "orbital": "f"}}, {"name": "x", "shape": "gaussian"}]})",
      "M.json");
  ASSERT_TRUE(reading.model) << reading.error;
  EXPECT_EQ(reading.model->components[0].line, "Au 4f");
  EXPECT_EQ(reading.model->components[1].line, "");
  EXPECT_EQ(reading.model->line, "");
  const FitTemplateReading again = ReadFitTemplate(WriteFitTemplate(*reading.model), "again.json");
  ASSERT_TRUE(again.model) << again.error;
  EXPECT_EQ(*again.model, *reading.model);

  // A region without components names the line of its net area.
  const FitTemplateReading net =
      ReadFitTemplate(R"({"from": 525, "to": 540, "background": {"kind": "shirley"}, "line": "O 1s"})", "N.json");
  ASSERT_TRUE(net.model) << net.error;
  EXPECT_EQ(net.model->line, "O 1s");
  const FitTemplateReading net_again = ReadFitTemplate(WriteFitTemplate(*net.model), "again.json");
  ASSERT_TRUE(net_again.model) << net_again.error;
  EXPECT_EQ(*net_again.model, *net.model);
}

TEST(FitTemplate, AnOrbitalGivesTheBranchingRatioFixed) {
  for (const auto& [orbital, ratio] : {std::pair{"p", 0.5}, std::pair{"d", 2.0 / 3.0}, std::pair{"f", 0.75}}) {
    const std::string text = std::string(R"({"from": 80, "to": 95, "components": [{"name": "X", "shape": "voigt",
      "doublet": {"splitting": 3.67, "orbital": ")") +
                             orbital + "\"}}]}";
    const FitTemplateReading reading = ReadFitTemplate(text, "M.json");
    ASSERT_TRUE(reading.model) << reading.error;
    EXPECT_EQ(reading.model->components[0].doublet->ratio, FixedParameter(ratio));
  }
}

}  // namespace
}  // namespace qkt::analysis
