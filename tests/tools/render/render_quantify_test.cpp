// The renderer's --quantify: the atomic percentages of a hand-worked example
// of two and of three elements, the net areas and the fitted components'
// areas counted for their lines, the reference survey's regions at its own
// energies against net areas worked from its values, and the refusals naming the place.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cmath>

#include "tests/support/test_files.h"
#include "tests/tools/render/render_program_run.h"

namespace qkt::render {
namespace {

// A region of 13 channels, three empty ones at each end (so that the straight
// background is 0 and the net area is the sum of the middle, its error √sum
// exactly: middle + (13/6 − 1)²·0), the peak's counts in the seven between.
QByteArray PeakFile(const std::vector<int>& middle) {
  QByteArray text = " 1 2 3 4\n0\n0\n0\n";
  for (const int count : middle) text += QByteArray::number(count) + "\n";
  return text + "0\n0\n0\n";
}

const char kHeader[] = "line,energy,area,area_error,rsf,transmission,attenuation,atomic_percent,atomic_percent_error";

// With E = channel and hν = 1486.6 eV, the binding energies of channels 0..12 are 1486.6..1474.6.
const QStringList kAxis = {"--calibration", "0,1", "--binding-energy", "1486.6"};

QByteArray NetRegion(const char* line) {
  return QByteArray(R"({"from": 1474, "to": 1487, "background": {"kind": "linear"}, "line": ")") + line + "\"}";
}

class RenderQuantify : public testing::Test {
 protected:
  void SetUp() override {
    // Areas 1000 (C), 2930 (O) and 1800 (N): each over its line's RSF (1, 2.93, 1.8) is 1000.
    carbon_ = dir_.Write("c.dat", PeakFile({50, 100, 200, 300, 200, 100, 50}));
    oxygen_ = dir_.Write("o.dat", PeakFile({146, 293, 586, 880, 586, 293, 146}));
    nitrogen_ = dir_.Write("n.dat", PeakFile({90, 180, 360, 540, 360, 180, 90}));
  }
  test::RenderProgramRun Run(const QByteArray& model, const QStringList& files, const QStringList& more = {}) {
    return test::RunRenderProgram(kAxis + more + QStringList{"--quantify", dir_.Write("model.json", model)} + files);
  }
  static QList<QStringList> Rows(const QString& out) {
    QStringList lines = out.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeFirst(), QLatin1String(kHeader));
    EXPECT_EQ(lines.takeLast(), "");  // every line ends in CR LF
    QList<QStringList> rows;
    for (const QString& line : lines) rows.append(line.split(u','));
    return rows;
  }

  test::ScratchDir dir_;
  QString carbon_, oxygen_, nitrogen_;
};

TEST_F(RenderQuantify, TwoElementsByHand) {
  // C 1s: I = 1000 ± √1000, S = 1 (Scofield's C 1s), BE 284.2 eV; O 1s: I = 2930 ± √2930, S = 2.93, BE 543.1 eV.
  // With x = 0 and m = 0, T = λ = 1: c_C = 1000, c_O = 2930/2.93 = 1000, C = 2000, f = 1/2 each: 50 % each.
  // The errors of c: u_C² = 1000, u_O² = 2930/2.93² = 341.297; σ(x_C)² = (100/2000)²·(¼·1000 + ¼·341.297),
  // σ = 0.05·½·√1341.297 = 0.025·36.6238 = 0.915593, the same for O (x_O = 100 − x_C).
  const QByteArray model = "[" + NetRegion("C 1s") + "," + NetRegion("O 1s") + "]";
  const test::RenderProgramRun run =
      Run(model, {carbon_, oxygen_}, {"--transmission-exponent", "0", "--attenuation-exponent", "0"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QList<QStringList> rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (QStringList{"C 1s", "284.2", "1000", "31.6227766", "1", "1", "1", "50", "0.9155930211"}));
  EXPECT_EQ(rows[1], (QStringList{"O 1s", "543.1", "2930", "54.12947441", "2.93", "1", "1", "50", "0.9155930211"}));

  // m = 0.6 (the default): λ = KE^0.6 with KE_C = 1486.6 − 284.2 = 1202.4, KE_O = 943.5 eV; the c's are 1000/λ,
  // so f_C = λ_O/(λ_O + λ_C) = 1/(1 + r), r = (1202.4/943.5)^0.6 = 1.274404^0.6 = 1.156603: x_C = 46.36922 %,
  // x_O = 53.63078 %. In units of 1/λ_C: C = 1000·(1 + r), u_C² = 1000, u_O² = 341.297·r²;
  // σ = 100/(1000·(1 + r))·√((1 − f_C)²·1000 + f_C²·341.297·r²) = 0.0463692·√(287.6282 + 98.2143) = 0.910765.
  const test::RenderProgramRun attenuated = Run(model, {carbon_, oxygen_});
  ASSERT_EQ(attenuated.exit_code, 0) << attenuated.err.toStdString();
  const QList<QStringList> with_lambda = Rows(attenuated.out);
  ASSERT_EQ(with_lambda.size(), 2);
  EXPECT_NEAR(with_lambda[0][6].toDouble(), std::pow(1202.4, 0.6), 1e-6);
  EXPECT_NEAR(with_lambda[0][7].toDouble(), 46.36922, 1e-5);
  EXPECT_NEAR(with_lambda[1][7].toDouble(), 53.63078, 1e-5);
  EXPECT_NEAR(with_lambda[0][8].toDouble(), 0.910765, 1e-6);
  EXPECT_NEAR(with_lambda[1][8].toDouble(), 0.910765, 1e-6);
}

TEST_F(RenderQuantify, ThreeElementsByHand) {
  // With N 1s (I = 1800 ± √1800, S = 1.8, BE 409.9) the three c's are 1000 each, C = 3000: 33.3333 % each.
  // u_C² = 1000, u_O² = 341.297, u_N² = 1800/1.8² = 555.556; f = ⅓, so (1 − f)² = 4/9, f² = 1/9 and
  // σ(x_i)² = (100/3000)²·(4/9·u_i² + 1/9·Σ_{j≠i} u_j²):
  //   C: (444.444 + 99.650)/900 = 0.604549, σ 0.777528
  //   O: (151.688 + 172.840)/900 = 0.360586, σ 0.600488
  //   N: (246.914 + 149.033)/900 = 0.439941, σ 0.663280
  // One FILE per region, in the template's order.
  const QByteArray model = "[" + NetRegion("C 1s") + "," + NetRegion("O 1s") + "," + NetRegion("N 1s") + "]";
  const test::RenderProgramRun run = Run(model, {carbon_, oxygen_, nitrogen_}, {"--attenuation-exponent", "0"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QList<QStringList> rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 3);
  const double expected[3][2] = {{33.333333, 0.777528}, {33.333333, 0.600488}, {33.333333, 0.663280}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(rows[i][7].toDouble(), expected[i][0], 1e-6) << i;
    EXPECT_NEAR(rows[i][8].toDouble(), expected[i][1], 1e-6) << i;
  }
  EXPECT_EQ(rows[2][0], "N 1s");
  EXPECT_EQ(rows[2][4], "1.8");
}

TEST_F(RenderQuantify, FittedComponentsCountForTheirLines) {
  // A fitted component counts with the area and error --fit gives it (a doublet's: both lines).
  const QByteArray fit = R"({"from": 1474, "to": 1487, "components": [
      {"name": "C-C", "shape": "gaussian", "line": "C 1s"}]})";
  const test::RenderProgramRun fitted = test::RunRenderProgram(
      kAxis + QStringList{"--fit", dir_.Write("fit.json", fit), "-o", dir_.Path("o.png"), carbon_});
  ASSERT_EQ(fitted.exit_code, 0) << fitted.err.toStdString();
  const QStringList fit_row = fitted.out.split(QStringLiteral("\r\n"))[1].split(u',');
  const test::RenderProgramRun run =
      Run("[" + fit + "," + NetRegion("O 1s") + "]", {carbon_, oxygen_}, {"--attenuation-exponent", "0"});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const QList<QStringList> rows = Rows(run.out);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0], "C 1s");
  EXPECT_EQ(rows[0][2], fit_row[9]);   // area
  EXPECT_EQ(rows[0][3], fit_row[10]);  // area_error
  EXPECT_NEAR(rows[0][7].toDouble() + rows[1][7].toDouble(), 100.0, 1e-9);
}

// The atomic percentages of docs/composition.md worked here from the areas:
// c = I/(S·T·λ), λ = KE^0.6, x = 100·c/Σc, σ(x_i) = (100/Σc)·√((1 − f_i)²·u_i² + f_i²·Σ_{j≠i} u_j²), u = σ_I/(S·T·λ).
struct Expected {
  double area, error, rsf, transmission, binding_energy;
};
std::vector<std::pair<double, double>> PercentsOf(const std::vector<Expected>& rows, double photon_energy) {
  std::vector<double> c, u;
  for (const Expected& row : rows) {
    const double factor = row.rsf * row.transmission * std::pow(photon_energy - row.binding_energy, 0.6);
    c.push_back(row.area / factor);
    u.push_back(row.error / factor);
  }
  double total = 0.0;
  for (const double value : c) total += value;
  std::vector<std::pair<double, double>> percents;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double f = c[i] / total;
    double variance = (1.0 - f) * (1.0 - f) * u[i] * u[i];
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (j != i) variance += f * f * u[j] * u[j];
    }
    percents.emplace_back(100.0 * f, 100.0 / total * std::sqrt(variance));
  }
  return percents;
}

// The reference survey of MgFe2O4 (Al Kα, 1486.61 eV) as VAMAS (kinetic energies 136.61 + i eV, counts) and as
// SpecsLab's export (binding energies 1350 − i eV, counts per second), charge-corrected by −1 eV, its regions
// over Mg 1s, Fe 2p, O 1s and C 1s in binding energy with straight backgrounds. Each area is the region table's
// net area over the points whose shifted binding energy lies in the range: gross − n·(first three + last
// three)/6, with error √(middle + (n/6 − 1)²·ends), the VAMAS values rounded to whole counts as the table
// gathers them. Worked outside the program by a Python script reading the files' values (the VAMAS block's
// 2702 interleaved counts and transmissions after its "2702" line; the .xy's first block):
//   VAMAS  Mg 1s 16 points 4308.333333 ± 212.8053362, T 67.711;  Fe 2p 36 points 22950 ± 729.2119034, T 32.5722;
//          O 1s 15 points 20156.5 ± 269.3329724, T 29.59838 (between the points at KE 943 and 944 eV);
//          C 1s 9 points 1502 ± 75.51158851, T 26.2066; percentages 4.400949055, 13.93301286, 67.31433044,
//          14.35170764
//   .xy    Mg 1s 43092.38767, Fe 2p 229535.8680, O 1s 201557.4270, C 1s 15017.80230 (counts per second: no
//          error), T 1; percentages 9.552044370, 14.54653316, 63.84966981, 12.05175266
// Before, the regions were taken over the channel numbers of the file's values (or a calibration's), not their
// energies.
TEST_F(RenderQuantify, ReferenceSurveyNetAreasByHand) {
  const QString vamas = QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms");
  const QString specs = QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy");
  const QString model = dir_.Write("survey.json", R"([{"from": 1295.5, "to": 1311.5, "line": "Mg 1s"},
      {"from": 702.5, "to": 738.5, "line": "Fe 2p"}, {"from": 524.5, "to": 539.5, "line": "O 1s"},
      {"from": 280.5, "to": 289.5, "line": "C 1s"}])");
  const double binding[] = {1303, 706.8, 543.1, 284.2};  // the table's lines
  const double rsfs[] = {11.18, 16.42, 2.93, 1};
  struct Case {
    QStringList arguments;
    std::vector<Expected> rows;
  };
  const std::vector<Case> cases = {
      // The VAMAS file on a binding-energy axis of its channels: its points at their own energies.
      {{"--calibration", "136.61,1", "--binding-energy", "1486.61", "--energy-shift", "1=-1", vamas},
       {{4308.333333333, 212.8053362, 0, 67.711, 0},
        {22950, 729.2119034, 0, 32.5722, 0},
        {20156.5, 269.3329724, 0, 29.59838, 0},
        {1502, 75.51158851, 0, 26.2066, 0}}},
      // The SpecsLab export on its own axis, the shift given to its file (both its blocks).
      {{"--energy-shift", specs + "=-1", specs},
       {{43092.38767, 0, 0, 1, 0}, {229535.8680, 0, 0, 1, 0}, {201557.4270, 0, 0, 1, 0}, {15017.80230, 0, 0, 1, 0}}},
  };
  for (const Case& test : cases) {
    const test::RenderProgramRun run = test::RunRenderProgram(QStringList{"--quantify", model} + test.arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QList<QStringList> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 4);
    std::vector<Expected> expected = test.rows;
    for (std::size_t i = 0; i < 4; ++i) {
      expected[i].rsf = rsfs[i];
      expected[i].binding_energy = binding[i];
    }
    const std::vector<std::pair<double, double>> percents = PercentsOf(expected, 1486.61);
    const bool counts = expected[0].error > 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
      const QStringList& row = rows[static_cast<qsizetype>(i)];
      const std::string where = (test.arguments.last() + " " + row[0]).toStdString();
      EXPECT_NEAR(row[2].toDouble(), expected[i].area, 1e-8 * expected[i].area) << where;
      EXPECT_NEAR(row[5].toDouble(), expected[i].transmission, 1e-9) << where;
      EXPECT_NEAR(row[7].toDouble(), percents[i].first, 1e-7) << where;
      if (counts) {
        EXPECT_NEAR(row[3].toDouble(), expected[i].error, 1e-7) << where;
        EXPECT_NEAR(row[8].toDouble(), percents[i].second, 1e-8) << where;
      } else {
        // Counts per second have no Poisson error, nor then do the percentages.
        EXPECT_EQ(row[3], "") << where;
        EXPECT_EQ(row[8], "") << where;
      }
    }
  }
}

// A fitted region of a file with energies of its own counts with the area --fit gives it over the same points:
// its own energies, its charge shift in, weights none over counts per second with the same note.
TEST_F(RenderQuantify, ReferenceFitsAreThoseOfFit) {
  const QString vamas = QStringLiteral(QKT_REFERENCE_DIR "/vamas_regular_survey.vms");
  const QString specs = QStringLiteral(QKT_REFERENCE_DIR "/specs_MgFe2O4_small.xy");
  const QByteArray magnesium = R"({"from": 1295.5, "to": 1311.5, "background": {"kind": "shirley"},
      "components": [{"name": "Mg", "shape": "gaussian", "line": "Mg 1s"}]})";
  const QByteArray oxygen = R"({"from": 524.5, "to": 539.5, "background": {"kind": "shirley"},
      "components": [{"name": "O", "shape": "gaussian", "line": "O 1s"}]})";
  const QString model = dir_.Write("fits.json", "[" + magnesium + "," + oxygen + "]");
  for (const QStringList& arguments :
       {QStringList{"--calibration", "136.61,1", "--binding-energy", "1486.61", "--energy-shift", "1=-1", vamas},
        QStringList{"--energy-shift", "1=-1", specs}}) {
    const test::RenderProgramRun run = test::RunRenderProgram(QStringList{"--quantify", model} + arguments);
    ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
    const QList<QStringList> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), 2);
    const bool counts = arguments.last() == vamas;
    EXPECT_EQ(run.err.contains("region 1: the values are not counts: fitted with weights none, not poisson"), !counts)
        << run.err.toStdString();
    const QByteArray fits[] = {magnesium, oxygen};
    for (int i = 0; i < 2; ++i) {
      const test::RenderProgramRun fitted = test::RunRenderProgram(
          QStringList{"--fit", dir_.Write("one.json", fits[i]), "-o", dir_.Path("fit.png")} + arguments);
      // The first entry's row: the .xy's survey block (its Fe2p block holds none of these ranges, refused, status 2).
      EXPECT_EQ(fitted.exit_code, counts ? 0 : 2) << fitted.err.toStdString();
      const QStringList fit_row = fitted.out.split(QStringLiteral("\r\n"))[1].split(u',');
      EXPECT_EQ(fit_row.last(), "ok");
      EXPECT_EQ(rows[i][2], fit_row[9]) << arguments.last().toStdString();
      EXPECT_EQ(rows[i][3], fit_row[10]) << arguments.last().toStdString();
    }
  }
}

TEST_F(RenderQuantify, RefusalsNameThePlace) {
  struct Case {
    QByteArray model;
    QStringList files;
    QStringList more;
    QString message;
  };
  const std::vector<Case> cases = {
      {R"({"from": 1474, "to": 1487})", {carbon_}, {}, "region 1: a region without components needs its \"line\""},
      {"[" + NetRegion("C 1s") + "," + NetRegion("C 9s") + "]",
       {carbon_},
       {},
       "第 2 个区域: 模型 的 \"line\": 未知的谱线 \"C 9s\""},
      {"[" + NetRegion("C 1s") + "," + NetRegion("O 1s") + "]",
       {carbon_, oxygen_, nitrogen_},
       {},
       "2 regions need one FILE for all, or one FILE per region; 3 given"},
      {R"({"from": 1474, "to": 1487, "components": [{"name": "A", "shape": "gaussian"}]})",
       {carbon_},
       {},
       "region 1: none of its components has a \"line\""},
      {R"({"from": 0, "to": 10, "line": "C 1s"})", {carbon_}, {}, "region 1: no channel of the file lies in its range"},
  };
  for (const Case& test : cases) {
    const test::RenderProgramRun run = Run(test.model, test.files, test.more);
    EXPECT_EQ(run.exit_code, 2) << test.model.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.startsWith("qktplot-render: --quantify: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(test.message)) << run.err.toStdString();
  }
  // Without a binding-energy axis, a .dat file gives no hν.
  const test::RenderProgramRun no_hv =
      test::RunRenderProgram({"--quantify", dir_.Write("m.json", NetRegion("C 1s")), carbon_});
  EXPECT_EQ(no_hv.exit_code, 2);
  EXPECT_TRUE(no_hv.err.contains("no photon energy")) << no_hv.err.toStdString();
}

TEST_F(RenderQuantify, UsageErrors) {
  const QString model = dir_.Write("m.json", NetRegion("C 1s"));
  for (const auto& [arguments, message] : std::vector<std::pair<QStringList, QString>>{
           {{"--quantify", model}, "--quantify needs a data file"},
           {{"--quantify", model, "-o", "x.png", carbon_}, "not -o"},
           {{"--attenuation-exponent", "1", carbon_}, "the exponents go with --quantify"},
           {{"--quantify", model, "--attenuation-exponent", "x", carbon_},
            "--attenuation-exponent 'x' is not a number"},
           {{"--quantify", model, "--quantify", model, carbon_}, "--quantify is given more than once"},
           {{"--quantify", model, "--energy-shift", "2=-1", carbon_}, "--energy-shift 2: no such entry"},
       }) {
    const test::RenderProgramRun run = test::RunRenderProgram(arguments);
    EXPECT_EQ(run.exit_code, 2) << arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(message)) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace qkt::render
