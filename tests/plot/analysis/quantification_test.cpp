// Atomic percentages and their errors: examples worked by hand, the error
// against the percentages' own derivatives, the refusals, and the table as
// CSV and tab-separated text.
#include "plot/analysis/quantification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qkt::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Rows = std::vector<QuantificationRow>;

QuantificationRow Row(const char* line, double binding_energy, double area, std::optional<double> error, double rsf,
                      std::optional<double> transmission = std::nullopt) {
  return {line, binding_energy, area, error, rsf, transmission};
}

// Every number of every row is finite.
void ExpectFinite(const QuantificationOutcome& outcome) {
  for (const QuantifiedRow& q : outcome.rows) {
    for (const double v : {q.kinetic_energy, q.transmission, q.attenuation, q.corrected_area, q.atomic_percent}) {
      EXPECT_TRUE(std::isfinite(v)) << q.row.line;
    }
    if (q.atomic_percent_error) {
      EXPECT_TRUE(std::isfinite(*q.atomic_percent_error)) << q.row.line;
    }
  }
}

// hν = 1486.6 eV, m = 0.5, x = 0 (T = 1), so λ = √KE.
//   A: BE 586.6  → KE 900, λ 30; I = 3000 ± 60, S = 2: c = 3000/(2·30) = 50,  u = 60/60 = 1
//   B: BE 1086.6 → KE 400, λ 20; I = 3000 ± 80, S = 1: c = 3000/(1·20) = 150, u = 80/20 = 4
//   C = 200: x_A = 25 %, x_B = 75 %
//   σ(x_A) = (100/C)·√((1 − f_A)²·u_A² + f_A²·u_B²) = 0.5·√(0.75²·1 + 0.25²·16) = 0.5·√1.5625 = 0.625
//   σ(x_B) = 0.5·√(0.25²·16 + 0.75²·1) = 0.625 (two rows: x_B = 100 − x_A, the same error)
const std::vector<QuantificationRow> kTwo = {Row("A", 586.6, 3000.0, 60.0, 2.0), Row("B", 1086.6, 3000.0, 80.0, 1.0)};
const QuantificationSettings kTwoSettings{kAlKalpha, 0.0, 0.5};

TEST(Quantification, TwoElementsByHand) {
  const QuantificationOutcome outcome = Quantify(kTwo, kTwoSettings);
  ASSERT_EQ(outcome.refusal, "");
  ASSERT_EQ(outcome.rows.size(), 2u);
  const QuantifiedRow& a = outcome.rows[0];
  const QuantifiedRow& b = outcome.rows[1];
  EXPECT_NEAR(a.kinetic_energy, 900.0, 1e-9);
  EXPECT_NEAR(b.kinetic_energy, 400.0, 1e-9);
  EXPECT_EQ(a.transmission, 1.0);
  EXPECT_NEAR(a.attenuation, 30.0, 1e-9);
  EXPECT_NEAR(b.attenuation, 20.0, 1e-9);
  EXPECT_NEAR(a.corrected_area, 50.0, 1e-9);
  EXPECT_NEAR(b.corrected_area, 150.0, 1e-9);
  EXPECT_NEAR(a.atomic_percent, 25.0, 1e-9);
  EXPECT_NEAR(b.atomic_percent, 75.0, 1e-9);
  ASSERT_TRUE(a.atomic_percent_error && b.atomic_percent_error);
  EXPECT_NEAR(*a.atomic_percent_error, 0.625, 1e-9);
  EXPECT_NEAR(*b.atomic_percent_error, 0.625, 1e-9);
  EXPECT_EQ(a.row.line, "A");
}

// hν = 1486.6 eV, m = 0.5, x = 1: T·λ = KE^−1·KE^0.5 = 1/√KE where the row gives no T.
//   R1: BE 1086.6 → KE 400:  T = 1/400, λ = 20, S = 1:    S·T·λ = 1/20; I = 10 ± 0.5  → c = 200, u = 10
//   R2: BE 586.6  → KE 900:  T = 1/900, λ = 30, S = 3:    S·T·λ = 1/10; I = 30 ± 2    → c = 300, u = 20
//   R3: BE 462.6  → KE 1024: T = 0.5 from the file, λ = 32, S = 0.25: S·T·λ = 4; I = 2000 ± 160 → c = 500, u = 40
//   C = 1000: x = 20, 30, 50 %; 100/C = 0.1; Σu² = 100 + 400 + 1600 = 2100
//   σ1 = 0.1·√((0.8·10)² + 0.2²·(400 + 1600)) = 0.1·√(64 + 80)   = 1.2
//   σ2 = 0.1·√((0.7·20)² + 0.3²·(100 + 1600)) = 0.1·√(196 + 153) = 0.1·√349
//   σ3 = 0.1·√((0.5·40)² + 0.5²·(100 + 400))  = 0.1·√(400 + 125) = 0.1·√525
TEST(Quantification, ThreeElementsByHandWithAGivenTransmission) {
  const std::vector<QuantificationRow> rows = {Row("R1", 1086.6, 10.0, 0.5, 1.0), Row("R2", 586.6, 30.0, 2.0, 3.0),
                                               Row("R3", 462.6, 2000.0, 160.0, 0.25, 0.5)};
  const QuantificationOutcome outcome = Quantify(rows, {kAlKalpha, 1.0, 0.5});
  ASSERT_EQ(outcome.refusal, "");
  ASSERT_EQ(outcome.rows.size(), 3u);
  const double transmissions[] = {1.0 / 400.0, 1.0 / 900.0, 0.5};
  const double attenuations[] = {20.0, 30.0, 32.0};
  const double corrected[] = {200.0, 300.0, 500.0};
  const double percents[] = {20.0, 30.0, 50.0};
  const double errors[] = {1.2, 0.1 * std::sqrt(349.0), 0.1 * std::sqrt(525.0)};
  for (std::size_t i = 0; i < 3; ++i) {
    const QuantifiedRow& q = outcome.rows[i];
    SCOPED_TRACE(q.row.line);
    EXPECT_NEAR(q.transmission, transmissions[i], 1e-12);
    EXPECT_NEAR(q.attenuation, attenuations[i], 1e-9);
    EXPECT_NEAR(q.corrected_area, corrected[i], 1e-7);
    EXPECT_NEAR(q.atomic_percent, percents[i], 1e-9);
    ASSERT_TRUE(q.atomic_percent_error.has_value());
    EXPECT_NEAR(*q.atomic_percent_error, errors[i], 1e-9);
  }
}

// The example of docs/composition.md, worked with the default exponents (x = 0, m = 0.6) at Al Kα outside
// this code (Python, the formulas of the header): Cu 2p (932.7 eV, 25.39), O 1s (543.1, 2.93), C 1s (284.2, 1).
TEST(Quantification, DefaultsOfTheDocumentedExample) {
  const std::vector<QuantificationRow> rows = {Row("Cu 2p", 932.7, 60000.0, 500.0, 8.66 + 16.73),
                                               Row("O 1s", 543.1, 9000.0, 150.0, 2.93),
                                               Row("C 1s", 284.2, 2000.0, 80.0, 1.0)};
  const QuantificationOutcome outcome = Quantify(rows, QuantificationSettings{});
  ASSERT_EQ(outcome.refusal, "");
  const double percents[] = {40.38998844, 38.13939018, 21.47062138};
  const double errors[] = {0.4759167917, 0.5276278784, 0.691884861};
  const double attenuations[] = {44.26483188, 60.93195921, 70.47407439};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(outcome.rows[i].atomic_percent, percents[i], 1e-7);
    EXPECT_NEAR(*outcome.rows[i].atomic_percent_error, errors[i], 1e-8);
    EXPECT_NEAR(outcome.rows[i].attenuation, attenuations[i], 1e-7);
    EXPECT_EQ(outcome.rows[i].transmission, 1.0);
  }
}

// The error is the first-order propagation Σ_j (∂x_i/∂I_j·σ_j)²: checked against the percentages' own
// central differences in each area, on numbers that make no round sums.
TEST(Quantification, ErrorIsThePropagationThroughEveryArea) {
  const std::vector<QuantificationRow> rows = {Row("a", 932.7, 5123.0, 91.0, 25.39),
                                               Row("b", 531.0, 1877.0, 63.0, 2.93), Row("c", 284.8, 713.0, 41.0, 1.0),
                                               Row("d", 99.4, 120.0, 30.0, 0.817, 0.83)};
  const QuantificationSettings settings{kAlKalpha, 0.37, 0.71};
  const QuantificationOutcome outcome = Quantify(rows, settings);
  ASSERT_EQ(outcome.refusal, "");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double variance = 0.0;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      const double h = 1e-4 * rows[j].area;
      std::vector<QuantificationRow> up = rows, down = rows;
      up[j].area += h;
      down[j].area -= h;
      const double slope =
          (Quantify(up, settings).rows[i].atomic_percent - Quantify(down, settings).rows[i].atomic_percent) / (2 * h);
      variance += slope * slope * *rows[j].area_error * *rows[j].area_error;
    }
    EXPECT_NEAR(*outcome.rows[i].atomic_percent_error, std::sqrt(variance), 1e-6) << rows[i].line;
  }
  double sum = 0.0;
  for (const QuantifiedRow& q : outcome.rows) sum += q.atomic_percent;
  EXPECT_NEAR(sum, 100.0, 1e-12);
}

TEST(Quantification, EdgesThatStillQuantify) {
  // One row: all of it, without error.
  const QuantificationOutcome one = Quantify(Rows{Row("C 1s", 284.2, 10.0, 3.0, 1.0)}, {});
  ASSERT_EQ(one.refusal, "");
  EXPECT_EQ(one.rows[0].atomic_percent, 100.0);
  EXPECT_EQ(one.rows[0].atomic_percent_error, 0.0);

  // A row of zero area takes 0 %, its error that of its own area alone: 100·u/C = 100·(4/1)/100 = 4.
  const QuantificationOutcome zero =
      Quantify(Rows{Row("a", 486.6, 0.0, 4.0, 1.0), Row("b", 486.6, 100.0, 0.0, 1.0)}, {kAlKalpha, 0.0, 0.0});
  ASSERT_EQ(zero.refusal, "");
  EXPECT_EQ(zero.rows[0].atomic_percent, 0.0);
  EXPECT_NEAR(*zero.rows[0].atomic_percent_error, 4.0, 1e-12);
  EXPECT_NEAR(*zero.rows[1].atomic_percent_error, 4.0, 1e-12);

  // An area without an error leaves every percentage without one.
  std::vector<QuantificationRow> rows = kTwo;
  rows[1].area_error.reset();
  const QuantificationOutcome partial = Quantify(rows, kTwoSettings);
  ASSERT_EQ(partial.refusal, "");
  EXPECT_NEAR(partial.rows[0].atomic_percent, 25.0, 1e-9);
  EXPECT_FALSE(partial.rows[0].atomic_percent_error.has_value());
  EXPECT_FALSE(partial.rows[1].atomic_percent_error.has_value());

  // Tiny and huge areas alike: the percentages are ratios.
  const QuantificationOutcome tiny =
      Quantify(Rows{Row("a", 586.6, 3e-300, 6e-302, 2.0), Row("b", 1086.6, 3e-300, 8e-302, 1.0)}, kTwoSettings);
  ASSERT_EQ(tiny.refusal, "");
  EXPECT_NEAR(tiny.rows[0].atomic_percent, 25.0, 1e-9);
  EXPECT_NEAR(*tiny.rows[0].atomic_percent_error, 0.625, 1e-9);
  const QuantificationOutcome huge =
      Quantify(Rows{Row("a", 586.6, 3e300, 6e298, 2.0), Row("b", 1086.6, 3e300, 8e298, 1.0)}, kTwoSettings);
  ASSERT_EQ(huge.refusal, "");
  EXPECT_NEAR(*huge.rows[1].atomic_percent_error, 0.625, 1e-9);
}

TEST(Quantification, RefusalsNameTheRowOrTheSetting) {
  struct Case {
    const char* what;
    std::vector<QuantificationRow> rows;
    QuantificationSettings settings;
    std::string says;
  };
  const QuantificationRow good = Row("C 1s", 284.2, 100.0, 10.0, 1.0);
  const auto second = [&](QuantificationRow row) { return std::vector<QuantificationRow>{good, row}; };
  const std::vector<Case> cases = {
      {"no rows", {}, {}, "没有要定量的行"},
      {"RSF 0", second(Row("Au 4f", 84.0, 50.0, 5.0, 0.0)), {}, "第 2 行（Au 4f）：灵敏度因子 RSF 不是正数（现为 0）"},
      {"RSF negative",
       second(Row("Au 4f", 84.0, 50.0, 5.0, -17.12)),
       {},
       "第 2 行（Au 4f）：灵敏度因子 RSF 不是正数（现为 -17.12）"},
      {"RSF NaN", second(Row("Au 4f", 84.0, 50.0, 5.0, kNaN)), {}, "第 2 行（Au 4f）：灵敏度因子 RSF 不是正数，"},
      {"RSF infinite", second(Row("Au 4f", 84.0, 50.0, 5.0, kInf)), {}, "第 2 行（Au 4f）：灵敏度因子 RSF 不是正数，"},
      {"area NaN", second(Row("Au 4f", 84.0, kNaN, 5.0, 17.12)), {}, "第 2 行（Au 4f）：面积不是有限数"},
      {"area negative", second(Row("Au 4f", 84.0, -3.0, 5.0, 17.12)), {}, "第 2 行（Au 4f）：面积 -3 为负"},
      {"error negative", second(Row("Au 4f", 84.0, 3.0, -5.0, 17.12)), {}, "第 2 行（Au 4f）：面积误差"},
      {"error NaN", second(Row("Au 4f", 84.0, 3.0, kNaN, 17.12)), {}, "第 2 行（Au 4f）：面积误差"},
      {"area total zero",
       {Row("C 1s", 284.2, 0.0, 1.0, 1.0), Row("O 1s", 543.1, 0.0, 1.0, 2.93)},
       {},
       "各行面积都为零"},
      {"line above hν",
       second(Row("Al 1s", 1559.6, 5.0, 1.0, 0.2)),
       {},
       "第 2 行（Al 1s）：结合能 1559.6 eV 不低于激发能 1486.6 eV"},
      {"line at hν", second(Row("x", 1486.6, 5.0, 1.0, 0.2)), {}, "第 2 行（x）：结合能 1486.6 eV 不低于"},
      {"Mg Kα",
       {Row("Mg 1s", 1303.0, 5.0, 1.0, 11.18)},
       {kMgKalpha, 0.0, 0.6},
       "第 1 行（Mg 1s）：结合能 1303 eV 不低于激发能 1253.6 eV"},
      {"energy NaN", second(Row("x", kNaN, 5.0, 1.0, 0.2)), {}, "第 2 行（x）：结合能不是有限数"},
      {"row without a line", second(Row("", 84.0, 5.0, 1.0, 0.0)), {}, "第 2 行：灵敏度因子"},
      {"transmission 0", second(Row("Au 4f", 84.0, 5.0, 1.0, 17.12, 0.0)), {}, "第 2 行（Au 4f）：透射函数值"},
      {"transmission NaN", second(Row("Au 4f", 84.0, 5.0, 1.0, 17.12, kNaN)), {}, "第 2 行（Au 4f）：透射函数值"},
      {"hν 0", {good}, {0.0, 0.0, 0.6}, "激发能 hν 不是正的有限数"},
      {"hν NaN", {good}, {kNaN, 0.0, 0.6}, "激发能 hν 不是正的有限数"},
      {"x NaN", {good}, {kAlKalpha, kNaN, 0.6}, "透射函数的指数 x 不是有限数"},
      {"m infinite", {good}, {kAlKalpha, 0.0, kInf}, "衰减长度的指数 m 不是有限数"},
      {"T overflows",
       {good},
       {kAlKalpha, -400.0, 0.6},
       "第 1 行（C 1s）：动能 1202.4 eV 处的透射函数或衰减长度超出数值范围"},
      {"λ underflows",
       {good},
       {kAlKalpha, 0.0, -400.0},
       "第 1 行（C 1s）：动能 1202.4 eV 处的透射函数或衰减长度超出数值范围"},
      {"corrected area overflows",
       second(Row("Au 4f", 84.0, 1e308, 1.0, 1e-10)),
       {},
       "第 2 行（Au 4f）：换算后的面积超出数值范围"},
      {"total overflows",
       {Row("a", 284.2, 1.5e308, 1.0, 1.0), Row("b", 284.2, 1.5e308, 1.0, 1.0)},
       {kAlKalpha, 0.0, 0.0},
       "各行换算后的面积之和超出数值范围"},
      {"error overflows",
       {Row("a", 284.2, 1e-300, 1e300, 1.0), Row("b", 284.2, 1e-300, 1.0, 1.0)},
       {kAlKalpha, 0.0, 0.0},
       "第 1 行（a）：原子百分比的误差超出数值范围"},
  };
  for (const Case& c : cases) {
    const QuantificationOutcome outcome = Quantify(c.rows, c.settings);
    EXPECT_NE(outcome.refusal.find(c.says), std::string::npos) << c.what << ": " << outcome.refusal;
    EXPECT_TRUE(outcome.rows.empty()) << c.what;
  }
  // The first bad row is the one named.
  const QuantificationOutcome first =
      Quantify(Rows{good, Row("b", 84.0, -1.0, 1.0, 1.0), Row("c", 84.0, 1.0, 1.0, 0.0)}, {});
  EXPECT_NE(first.refusal.find("第 2 行（b）"), std::string::npos) << first.refusal;
}

TEST(Quantification, NothingQuantifiedHoldsNaNOrInfinity) {
  for (const double x : {-20.0, -1.0, 0.0, 0.5, 3.0, 20.0}) {
    for (const double m : {-20.0, -0.6, 0.0, 0.6, 20.0}) {
      const QuantificationOutcome outcome = Quantify(kTwo, {kAlKalpha, x, m});
      ExpectFinite(outcome);
      EXPECT_EQ(outcome.refusal.empty(), !outcome.rows.empty());
    }
  }
}

TEST(Quantification, RowForACountedLine) {
  const std::vector<CountedLine> copper = CountedLines(*FindElement("Cu"));
  const auto cu2p = std::find_if(copper.begin(), copper.end(), [](const CountedLine& l) { return l.name == "Cu 2p"; });
  ASSERT_NE(cu2p, copper.end());
  const QuantificationRow row = RowFor(*cu2p, 1234.0, 35.0);
  EXPECT_EQ(row.line, "Cu 2p");
  EXPECT_EQ(row.binding_energy, 932.7);
  EXPECT_NEAR(row.rsf, 25.39, 1e-12);
  EXPECT_EQ(row.area, 1234.0);
  EXPECT_EQ(row.area_error, 35.0);
  EXPECT_FALSE(row.transmission.has_value());

  // A line without an RSF asks for one.
  const QuantificationRow deep = RowFor(copper.front(), 10.0, std::nullopt);  // Cu 1s
  EXPECT_EQ(deep.rsf, 0.0);
  EXPECT_NE(Quantify(Rows{deep}, {}).refusal.find("第 1 行（Cu 1s）：灵敏度因子 RSF 不是正数"), std::string::npos);
}

TEST(Quantification, CsvAndTabSeparatedText) {
  const std::string header =
      "line,energy,area,area_error,rsf,transmission,attenuation,atomic_percent,atomic_percent_error";
  std::vector<std::string> columns;
  for (const std::string& column : QuantificationColumns()) columns.push_back(column);
  EXPECT_EQ(columns.size(), 9u);

  const QuantificationOutcome two = Quantify(kTwo, kTwoSettings);
  EXPECT_EQ(QuantificationCsv(two.rows), header +
                                             "\r\n"
                                             "A,586.6,3000,60,2,1,30,25,0.625\r\n"
                                             "B,1086.6,3000,80,1,1,20,75,0.625\r\n");

  // A line's name with a comma or a quote is quoted; missing errors are empty fields.
  std::vector<QuantificationRow> rows = kTwo;
  rows[0].line = "Cu 2p, \"sat\"";
  rows[1].area_error.reset();
  const QuantificationOutcome named = Quantify(rows, kTwoSettings);
  EXPECT_EQ(QuantificationCsv(named.rows), header +
                                               "\r\n"
                                               "\"Cu 2p, \"\"sat\"\"\",586.6,3000,60,2,1,30,25,\r\n"
                                               "B,1086.6,3000,,1,1,20,75,\r\n");
  EXPECT_EQ(QuantificationTabText(named.rows),
            "line\tenergy\tarea\tarea_error\trsf\ttransmission\tattenuation\tatomic_percent\tatomic_percent_error\n"
            "\"Cu 2p, \"\"sat\"\"\"\t586.6\t3000\t60\t2\t1\t30\t25\t\n"
            "B\t1086.6\t3000\t\t1\t1\t20\t75\t\n");
  rows[0].line = "Cu 2p, sat";  // a comma alone needs no quotes between tabs
  EXPECT_EQ(QuantificationFields(Quantify(rows, kTwoSettings).rows[0]).front(), "Cu 2p, sat");
  EXPECT_EQ(QuantificationTabText(Quantify(rows, kTwoSettings).rows).substr(header.size() + 1, 11), "Cu 2p, sat\t");

  // The header alone for no rows.
  EXPECT_EQ(QuantificationCsv({}), header + "\r\n");
}

}  // namespace
}  // namespace qkt::analysis
