// Reading VAMAS files: the shapes real writers make, the real survey in the
// shared reference data, and the refusals of broken and hostile files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "plot/io/imported_spectrum.h"
#include "tests/plot/io/reference_files.h"
#include "tests/plot/io/vamas_text.h"

namespace qkt {
namespace {

using test::ReferenceFile;
using test::VamasBlock;
using test::VamasFile;
using test::WriteVamas;

ImportOutcome Read(const std::string& text) {
  return ReadVamas(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QStringLiteral("/data/x.vms"));
}

struct ExpectedBlock {
  const char* name;
  ImportedAxis abscissa;
  std::vector<double> energies;
  std::vector<double> values;
  std::vector<double> transmission;
  std::int64_t dropped = 0;
};

struct Shape {
  const char* what;
  std::function<void(VamasFile&)> change;
  std::vector<ExpectedBlock> blocks;
};

const ExpectedBlock kPlain{"C 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {10, 20, 30}, {1, 1.1, 1.2}};

// A second block that leaves out what the list names, so that the reading
// must take those parameters from the first block to find its values.
VamasBlock Later(std::string name) {
  VamasBlock block;
  block.name = std::move(name);
  block.values = {"7", "0.5", "8", "0.6", "9", "0.7"};
  return block;
}

TEST(VamasReader, ReadsTheShapesWritersMake) {
  const std::vector<Shape> shapes = {
      {"REGULAR, counts and transmission", [](VamasFile&) {}, {kPlain}},
      {"CR LF line ends", [](VamasFile& f) { f.eol = "\r\n"; }, {kPlain}},
      {"lone CR line ends", [](VamasFile& f) { f.eol = "\r"; }, {kPlain}},
      {"blank lines and a byte-order mark before the identifier",
       [](VamasFile& f) { f.lead = "\xEF\xBB\xBF\n  \n\n"; },
       {kPlain}},
      {"blanks and tabs around values",
       [](VamasFile& f) { f.blocks[0].values = {" 10\t", "1 ", "\t20", "1.1", "+30", " 1.2 "}; },
       {kPlain}},
      {"a binding-energy abscissa falling",
       [](VamasFile& f) {
         f.blocks[0].abscissa_label = "Binding Energy";
         f.blocks[0].start = "290";
         f.blocks[0].step = "-0.5";
       },
       {{"C 1s", ImportedAxis::Binding, {290, 289.5, 289}, {10, 20, 30}, {1, 1.1, 1.2}}}},
      {"an abscissa that names no energy kind",
       [](VamasFile& f) { f.blocks[0].abscissa_label = "Energy"; },
       {{"C 1s", ImportedAxis::Unknown, {280, 280.5, 281}, {10, 20, 30}, {1, 1.1, 1.2}}}},
      {"1e37 marks missing values: their points are dropped",
       [](VamasFile& f) { f.blocks[0].values = {"10", "1", "1e+37", "1.1", "30", "1e+037"}; },
       {{"C 1s", ImportedAxis::Kinetic, {280}, {10}, {1}, 2}}},
      {"future-upgrade entries of the experiment and of each block",
       [](VamasFile& f) {
         f.future_experiment_entries = 2;
         f.future_block_entries = 3;
         f.blocks.push_back(Later("O 1s"));
       },
       {kPlain, {"O 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {7, 8, 9}, {0.5, 0.6, 0.7}}}},
      {"IRREGULAR: the abscissa is the first corresponding variable",
       [](VamasFile& f) {
         f.scan = "IRREGULAR";
         f.blocks[0].variables = {"Kinetic Energy", "Intensity", "transmission"};
         f.blocks[0].values = {"280", "10", "1", "280.5", "20", "1.1", "281.7", "30", "1.2"};
       },
       {{"C 1s", ImportedAxis::Kinetic, {280, 280.5, 281.7}, {10, 20, 30}, {1, 1.1, 1.2}}}},
      {"IRREGULAR with a missing abscissa",
       [](VamasFile& f) {
         f.scan = "IRREGULAR";
         f.blocks[0].variables = {"Binding Energy", "counts"};
         f.blocks[0].values = {"290", "10", "1e37", "20", "289", "30"};
       },
       {{"C 1s", ImportedAxis::Binding, {290, 289}, {10, 30}, {}, 1}}},
      {"the counts alone",
       [](VamasFile& f) {
         f.blocks[0].variables = {"counts"};
         f.blocks[0].values = {"10", "20", "30"};
       },
       {{"C 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {10, 20, 30}, {}}}},
      {"transmission before the counts, and a third variable",
       [](VamasFile& f) {
         f.blocks[0].variables = {"Transmission", "counts", "background"};
         f.blocks[0].values = {"1", "10", "0", "1.1", "20", "0", "1.2", "30", "0"};
       },
       {kPlain}},
      {"three blocks",
       [](VamasFile& f) {
         f.blocks.push_back(Later("O 1s"));
         f.blocks.push_back(Later("Fe 2p"));
       },
       {kPlain,
        {"O 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {7, 8, 9}, {0.5, 0.6, 0.7}},
        {"Fe 2p", ImportedAxis::Kinetic, {280, 280.5, 281}, {7, 8, 9}, {0.5, 0.6, 0.7}}}},
      {"an exclusion list: the second block takes hν, abscissa and variables from the first",
       [](VamasFile& f) {
         f.list = {-8, -9, -14, -31, -32, -40};
         f.blocks.push_back(Later("O 1s"));
       },
       {kPlain, {"O 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {7, 8, 9}, {0.5, 0.6, 0.7}}}},
      {"an inclusion list: the second block holds only the date, labels and values' variables",
       [](VamasFile& f) {
         f.list = {1, 2, 3, 4, 5, 6, 7, 29, 30, 32};
         f.blocks.push_back(Later("O 1s"));
       },
       {kPlain, {"O 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {7, 8, 9}, {0.5, 0.6, 0.7}}}},
      {"MAP: the map's header numbers, coordinates and field of view", [](VamasFile& f) { f.mode = "MAP"; }, {kPlain}},
      {"MAPSV: field of view and linescan", [](VamasFile& f) { f.mode = "MAPSV"; }, {kPlain}},
      {"SDP with XPS: the sputtering ion and the sputtering source",
       [](VamasFile& f) {
         f.mode = "SDP";
         f.experiment_variables = 2;
       },
       {kPlain}},
      {"SIMS in NORM: the sputtering ion only",
       [](VamasFile& f) {
         f.blocks[0].technique = "SIMS";
         f.blocks[0].abscissa_label = "mass";
       },
       {{"C 1s", ImportedAxis::Unknown, {280, 280.5, 281}, {10, 20, 30}, {1, 1.1, 1.2}}}},
      {"a SIMS energy spectrum in NORM: the sputtering ion too",
       [](VamasFile& f) {
         // The format's name: the technique, " energy " and "spectrum" cut to four letters.
         f.blocks[0].technique = "SIMS energy " + std::string("spectrum").substr(0, 4);
         f.blocks[0].abscissa_label = "mass";
       },
       {{"C 1s", ImportedAxis::Unknown, {280, 280.5, 281}, {10, 20, 30}, {1, 1.1, 1.2}}}},
      {"AES diff: the differential width", [](VamasFile& f) { f.blocks[0].technique = "AES diff"; }, {kPlain}},
      {"no experimental variables", [](VamasFile& f) { f.experiment_variables = 0; }, {kPlain}},
      {"no terminator", [](VamasFile& f) { f.terminator = false; }, {kPlain}},
      {"an empty block identifier: species and transition name it",
       [](VamasFile& f) { f.blocks[0].name = ""; },
       {{"C 1s", ImportedAxis::Kinetic, {280, 280.5, 281}, {10, 20, 30}, {1, 1.1, 1.2}}}},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    VamasFile file;
    shape.change(file);
    const ImportOutcome outcome = Read(WriteVamas(file));
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    ASSERT_EQ(outcome.blocks.size(), shape.blocks.size());
    for (std::size_t b = 0; b < shape.blocks.size(); ++b) {
      const ImportedBlock& got = outcome.blocks[b];
      const ExpectedBlock& want = shape.blocks[b];
      EXPECT_EQ(got.name.toStdString(), want.name);
      EXPECT_EQ(got.format, QStringLiteral("VAMAS"));
      EXPECT_EQ(got.abscissa, want.abscissa);
      EXPECT_EQ(got.energies, want.energies);
      EXPECT_EQ(got.values, want.values);
      EXPECT_EQ(got.transmission, want.transmission);
      EXPECT_EQ(got.dropped_points, want.dropped);
      EXPECT_EQ(got.excitation_energy, 1486.61);
      EXPECT_EQ(got.work_function, 4.5);
      EXPECT_EQ(got.dwell_time, 0.1);
      EXPECT_EQ(got.scans, 3);
      EXPECT_DOUBLE_EQ(got.acquisition_time.value_or(0), 0.3);
      EXPECT_EQ(got.sample, QStringLiteral("Sample A"));
      EXPECT_EQ(got.file_comment, QStringLiteral("experiment comment"));
      EXPECT_EQ(got.comment, QStringLiteral("block comment"));
      EXPECT_EQ(got.acquired, QStringLiteral("2023-08-24 14:19:47"));
    }
  }
}

TEST(VamasReader, TellsCountsFromRatesAndOtherValues) {
  struct Case {
    std::vector<std::string> variables;
    std::string unit;
    bool counts;
  };
  const std::vector<Case> cases = {
      {{"counts", "Transmission"}, "d", true},    {{"Counts", "Transmission"}, "c", true},
      {{"Intensity", "Transmission"}, "c", true}, {{"Intensity", "Transmission"}, "d", false},
      {{"counts", "Transmission"}, "c/s", false}, {{"CPS", "Transmission"}, "d", false},
      {{"Counts per Second", "T"}, "d", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables.front() + " in " + c.unit);
    VamasFile file;
    file.blocks[0].variables = c.variables;
    file.blocks[0].variable_unit = c.unit;
    const ImportOutcome outcome = Read(WriteVamas(file));
    ASSERT_EQ(outcome.blocks.size(), 1u) << outcome.error.toStdString();
    EXPECT_EQ(outcome.blocks[0].values_are_counts, c.counts);
    EXPECT_EQ(outcome.blocks[0].values_label.toStdString(), c.variables.front());
  }
}

TEST(VamasReader, MissingHeaderNumbersAreLeftOut) {
  VamasFile file;
  file.blocks[0].source_energy = "1e+037";
  file.blocks[0].work_function = "1e37";
  const ImportOutcome outcome = Read(WriteVamas(file));
  ASSERT_EQ(outcome.blocks.size(), 1u) << outcome.error.toStdString();
  EXPECT_FALSE(outcome.blocks[0].excitation_energy);
  EXPECT_FALSE(outcome.blocks[0].work_function);
}

// A SpecsLab Prodigy survey that CasaXPS wrote as VAMAS (see the reference
// folder's README); each value below is read off the file's text.
TEST(VamasReader, ReadsTheRealSurvey) {
  const ImportOutcome outcome = ReadImportedFile(ReferenceFile("vamas_regular_survey.vms"));
  ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
  ASSERT_EQ(outcome.blocks.size(), 1u);  // line 22: 1 block
  const ImportedBlock& b = outcome.blocks[0];
  EXPECT_EQ(b.name, QStringLiteral("Survey"));  // line 23, the block identifier
  EXPECT_EQ(b.first_line, 23);
  EXPECT_EQ(b.sample, QStringLiteral("1 as-loaded"));            // line 24
  EXPECT_EQ(b.acquired, QStringLiteral("2023-08-24 14:19:47"));  // lines 25 to 30
  EXPECT_EQ(b.technique, QStringLiteral("XPS"));                 // line 47
  EXPECT_EQ(b.source_label, QStringLiteral("Al"));               // line 49
  EXPECT_EQ(b.excitation_energy, 1486.61);                       // line 50
  EXPECT_EQ(b.work_function, 4.1082);                            // line 60
  EXPECT_EQ(b.abscissa, ImportedAxis::Kinetic);
  EXPECT_EQ(b.abscissa_label, QStringLiteral("kinetic energy"));  // line 68
  EXPECT_EQ(b.abscissa_unit, QStringLiteral("eV"));               // line 69
  ASSERT_EQ(b.energies.size(), 1351u);                            // line 91: 2702 values of 2 variables
  EXPECT_EQ(b.energies.front(), 136.61);                          // line 70, the start, in steps of 1 (line 71)
  EXPECT_EQ(b.energies[1], 137.61);
  EXPECT_DOUBLE_EQ(b.energies.back(), 1486.61);         // 136.61 + 1350 * 1
  EXPECT_EQ(b.values_label, QStringLiteral("counts"));  // line 73, then "Transmission" on line 75
  EXPECT_TRUE(b.values_are_counts);
  EXPECT_EQ(b.values[0], 1559.87);            // line 96, after the minima and maxima on lines 92 to 95
  EXPECT_EQ(b.transmission[0], 78.8103);      // line 97
  EXPECT_EQ(b.values[1], 1586.79);            // line 98
  EXPECT_EQ(b.values.back(), 18.1529);        // line 2796
  EXPECT_EQ(b.transmission.back(), 23.5611);  // line 2797, before "end of experiment"
  // The file's own least and greatest values of each variable, lines 92 to 95.
  EXPECT_EQ(*std::min_element(b.values.begin(), b.values.end()), 18.1529);
  EXPECT_EQ(*std::max_element(b.values.begin(), b.values.end()), 10836.6);
  EXPECT_EQ(*std::min_element(b.transmission.begin(), b.transmission.end()), 23.5611);
  EXPECT_EQ(*std::max_element(b.transmission.begin(), b.transmission.end()), 78.8103);
  // The greatest count stands at 1180.61 eV kinetic, 1486.61 - 306 eV binding:
  // where the same survey's SpecsLab export has its greatest rate, 108366.48 c/s
  // over 0.1 s (specs_MgFe2O4_small.xy, line 1091).
  const auto top = std::max_element(b.values.begin(), b.values.end()) - b.values.begin();
  EXPECT_DOUBLE_EQ(b.energies[static_cast<std::size_t>(top)], 1180.61);
  EXPECT_DOUBLE_EQ(*b.excitation_energy - b.energies[static_cast<std::size_t>(top)], 306.0);
  EXPECT_EQ(b.dwell_time, 0.1);  // line 79
  EXPECT_EQ(b.scans, 1);         // line 80
  EXPECT_EQ(b.dropped_points, 0);
  EXPECT_TRUE(b.comment.startsWith(QStringLiteral("Casa Info Follows")));    // line 32 of its 14 (line 31)
  EXPECT_TRUE(b.file_comment.contains(QStringLiteral("SpecsLab Prodigy")));  // line 9
}

struct Refused {
  const char* what;
  std::function<std::string()> text;
  std::int64_t line;
  const char* message;
};

std::string Changed(const std::function<void(VamasFile&)>& change) {
  VamasFile file;
  change(file);
  return WriteVamas(file);
}

TEST(VamasReader, RefusesBrokenAndHostileFilesNamingTheLine) {
  const std::string plain = WriteVamas(VamasFile{});
  // In the plain file the values' number stands on line 71 and the first value on line 76.
  const std::vector<Refused> cases = {
      {"an empty file", [] { return std::string(); }, 0, "文件是空的"},
      {"another file", [] { return std::string("\n1 2.0 3.0 4.0\n5\n"); }, 2, "不是 VAMAS 文件"},
      {"cut within the values", [&] { return plain.substr(0, plain.find("\n1.1\n") + 5); }, 80,
       "应有 6 个纵坐标值，只有 4 个"},
      {"cut within the header", [&] { return plain.substr(0, plain.find("FAT")); }, 39, "文件在此结束，缺少分析器方式"},
      {"more blocks than the file holds", [] { return Changed([](VamasFile& f) { f.block_count = "3"; }); }, 82,
       "实验在第 2 块之前结束，而实验头说有 3 块"},
      {"more blocks and no terminator",
       [] {
         return Changed([](VamasFile& f) {
           f.block_count = "2";
           f.terminator = false;
         });
       },
       82, "文件在此结束，缺少第 2 块"},
      {"no blocks", [] { return Changed([](VamasFile& f) { f.block_count = "0"; }); }, 18, "没有数据块"},
      {"a value that is no number", [] { return Changed([](VamasFile& f) { f.blocks[0].values[2] = "2O"; }); }, 78,
       "纵坐标值应为数，却是“2O”"},
      {"nan", [] { return Changed([](VamasFile& f) { f.blocks[0].values[0] = "nan"; }); }, 76, "纵坐标值应为数"},
      {"infinity", [] { return Changed([](VamasFile& f) { f.blocks[0].values[0] = "inf"; }); }, 76, "纵坐标值应为数"},
      {"beyond the double range", [] { return Changed([](VamasFile& f) { f.blocks[0].values[0] = "1e400"; }); }, 76,
       "纵坐标值应为数"},
      {"an absurd number of values",
       [] { return Changed([](VamasFile& f) { f.blocks[0].value_count = "1000000000000000000"; }); }, 71,
       "纵坐标值的个数 1000000000000000000 多于文件余下的部分所能容纳的"},
      {"a number of values beyond 64 bits",
       [] { return Changed([](VamasFile& f) { f.blocks[0].value_count = "99999999999999999999"; }); }, 71,
       "纵坐标值的个数应为整数"},
      {"a number of values written as a real",
       [] { return Changed([](VamasFile& f) { f.blocks[0].value_count = "1e18"; }); }, 71, "纵坐标值的个数应为整数"},
      {"values not a multiple of the variables",
       [] { return Changed([](VamasFile& f) { f.blocks[0].value_count = "5"; }); }, 71, "不是对应变量数 2 的整数倍"},
      {"no variables", [] { return Changed([](VamasFile& f) { f.blocks[0].variables = {}; }); }, 55,
       "对应变量数为 0，应在 1 至 ∞ 之间"},
      {"a negative number of variables",
       [&] {
         std::string text = plain;
         return text.replace(text.find("\n2\ncounts\n"), 3, "\n-2\n");
       },
       55, "对应变量数为 -2"},
      {"IRREGULAR with one variable",
       [] {
         return Changed([](VamasFile& f) {
           f.scan = "IRREGULAR";
           f.blocks[0].variables = {"Kinetic Energy"};
         });
       },
       51, "对应变量数为 1，应在 2 至 ∞ 之间"},
      {"transmission only",
       [] { return Changed([](VamasFile& f) {
              f.blocks[0].variables = {"Transmission", "transmission"};
            }); }, 71,
       "没有计数变量"},
      {"an inclusion list naming parameter 41", [] { return Changed([](VamasFile& f) { f.list = {41}; }); }, 15,
       "包含表或排除表中的参数编号为 41，应在 1 至 40 之间"},
      {"an exclusion list longer than 40",
       [] { return Changed([](VamasFile& f) { f.list = std::vector<int>(41, -3); }); }, 14, "项数为 -41"},
      {"an unknown experiment mode", [] { return Changed([](VamasFile& f) { f.mode = "NORMAL"; }); }, 8,
       "实验方式“NORMAL”不是"},
      {"a MAPPING scan", [] { return Changed([](VamasFile& f) { f.scan = "MAPPING"; }); }, 9, "MAPPING"},
      {"an unknown scan mode", [] { return Changed([](VamasFile& f) { f.scan = "REG"; }); }, 9, "扫描方式“REG”"},
      {"a step of 0", [] { return Changed([](VamasFile& f) { f.blocks[0].step = "0"; }); }, 54, "横坐标增量为 0"},
      {"a missing start", [] { return Changed([](VamasFile& f) { f.blocks[0].start = "1e37"; }); }, 53,
       "起点或增量缺失"},
      {"a huge comment count",
       [&] {
         std::string text = plain;
         return text.replace(text.find("\n1\nexperiment comment"), 3, "\n2000000000\n");
       },
       83, "文件在此结束，缺少注释行"},
      {"experimental variables beyond what any file holds",
       [&] {
         std::string text = plain;
         return text.replace(text.find("\n1\nExp Variable"), 3, "\n9223372036854775807\n");
       },
       11, "实验变量数为 9223372036854775807，应在 0 至 4611686018427387903 之间"},
      {"a negative comment count",
       [&] {
         std::string text = plain;
         return text.replace(text.find("\n1\nexperiment comment"), 3, "\n-1\n");
       },
       6, "实验注释的行数为 -1"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportOutcome outcome = Read(c.text());
    EXPECT_TRUE(outcome.blocks.empty());
    EXPECT_EQ(outcome.error_line, c.line) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("/data/x.vms：")));
    if (c.line > 0) {
      EXPECT_TRUE(outcome.error.contains(QStringLiteral("第 %1 行：").arg(c.line)));
    }
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.message))) << outcome.error.toStdString();
  }
}

}  // namespace
}  // namespace qkt
