// Reading SpecsLab ".xy" files: regions, cycles and scans, the export
// settings, the real file in the shared reference data, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot/io/imported_spectrum.h"
#include "tests/plot/io/reference_files.h"

namespace qkt {
namespace {

ImportOutcome Read(const std::string& text) {
  return ReadSpecsXy(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QStringLiteral("/data/x.xy"));
}

// A Prodigy export with its scans apart: a region of two scans, then a
// region with the scans together and a transmission column.
const std::string kTwoRegions =
    "# Created by:        SpecsLab Prodigy, Version 4.100.1-r111001\n"
    "#\n"
    "# XY-Serializer Export Settings:\n"
    "#   Energy Axis:              Kinetic Energy\n"
    "#   Count Rate:               Counts\n"
    "#   Separate Scan Data:       yes\n"
    "#\n"
    "# Group:                        Sample 1\n"
    "#\n"
    "# Region:                       C1s\n"  // line 10
    "# Analysis Method:              XPS\n"
    "# Values/Curve:                 3\n"
    "# Dwell Time:                   0.2\n"
    "# Excitation Energy:            1253.6\n"
    "# Eff. Workfunction:            4.5\n"
    "# Source:                       Mg\n"
    "# Comment:                      as loaded\n"
    "\n"
    "# Cycle: 0\n"
    "#\n"
    "# Number of Scans: 2\n"
    "\n"
    "# Cycle: 0, Curve: 0, Scan: 0\n"  // line 23
    "# Acquisition Date:             01/02/24 10:00:00 UTC\n"
    "# ColumnLabels:                 energy counts\n"
    "960.0  100\n"
    "960.1  110\n"
    "960.2  120\n"
    "\n"
    "# Cycle: 0, Curve: 0, Scan: 1\n"  // line 30
    "# ColumnLabels:                 energy counts\n"
    "960.0  101\n"
    "960.1  111\n"
    "960.2  121\n"
    "\n"
    "# Region:                       O1s\n"  // line 36
    "# Values/Curve:                 2\n"
    "# Dwell Time:                   0.5\n"
    "#\n"
    "# Cycle: 0\n"
    "# Number of Scans: 4\n"
    "# Cycle: 0, Curve: 0\n"  // line 42
    "# ColumnLabels:                 energy counts transmission\n"
    "720.0\t5\t0.9\n"
    "720.1\t6\t0.8";

TEST(SpecsXyReader, ReadsEveryRegionAndScan) {
  for (const char* eol : {"\n", "\r\n"}) {
    std::string text;
    for (const char c : kTwoRegions) {
      if (c == '\n') {
        text += eol;
      } else {
        text += c;
      }
    }
    SCOPED_TRACE(eol);
    const ImportOutcome outcome = Read(text);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    ASSERT_EQ(outcome.blocks.size(), 3u);
    const ImportedBlock& scan0 = outcome.blocks[0];
    EXPECT_EQ(scan0.name, QStringLiteral("C1s（扫描 0）"));
    EXPECT_EQ(scan0.format, QStringLiteral("SPECS"));
    EXPECT_EQ(scan0.first_line, 23);
    EXPECT_EQ(scan0.abscissa, AbscissaKind::Kinetic);
    EXPECT_EQ(scan0.abscissa_label, QStringLiteral("Kinetic Energy"));
    EXPECT_EQ(scan0.energies, (std::vector<double>{960.0, 960.1, 960.2}));
    EXPECT_EQ(scan0.values, (std::vector<double>{100, 110, 120}));
    EXPECT_TRUE(scan0.transmission.empty());
    EXPECT_TRUE(scan0.values_are_counts);
    EXPECT_EQ(scan0.values_label, QStringLiteral("counts"));
    EXPECT_EQ(scan0.excitation_energy, 1253.6);
    EXPECT_EQ(scan0.work_function, 4.5);
    EXPECT_EQ(scan0.dwell_time, 0.2);
    EXPECT_EQ(scan0.scans, 1);  // a run of one scan
    EXPECT_DOUBLE_EQ(scan0.acquisition_time.value_or(0), 0.2);
    EXPECT_EQ(scan0.cycle, 0);
    EXPECT_EQ(scan0.scan, 0);
    EXPECT_EQ(scan0.technique, QStringLiteral("XPS"));
    EXPECT_EQ(scan0.source_label, QStringLiteral("Mg"));
    EXPECT_EQ(scan0.sample, QStringLiteral("Sample 1"));
    EXPECT_EQ(scan0.comment, QStringLiteral("as loaded"));
    EXPECT_EQ(scan0.acquired, QStringLiteral("01/02/24 10:00:00 UTC"));

    const ImportedBlock& scan1 = outcome.blocks[1];
    EXPECT_EQ(scan1.name, QStringLiteral("C1s（扫描 1）"));
    EXPECT_EQ(scan1.first_line, 30);
    EXPECT_EQ(scan1.values, (std::vector<double>{101, 111, 121}));
    EXPECT_TRUE(scan1.acquired.isEmpty());  // the first scan's date is its own

    const ImportedBlock& oxygen = outcome.blocks[2];
    EXPECT_EQ(oxygen.name, QStringLiteral("O1s"));  // the region's only run
    EXPECT_EQ(oxygen.first_line, 42);
    EXPECT_EQ(oxygen.energies, (std::vector<double>{720.0, 720.1}));
    EXPECT_EQ(oxygen.values, (std::vector<double>{5, 6}));
    EXPECT_EQ(oxygen.transmission, (std::vector<double>{0.9, 0.8}));
    EXPECT_EQ(oxygen.scans, 4);  // the cycle's scans together
    EXPECT_DOUBLE_EQ(oxygen.acquisition_time.value_or(0), 2.0);
    EXPECT_FALSE(oxygen.excitation_energy);  // named in the other region only
    EXPECT_EQ(oxygen.sample, QStringLiteral("Sample 1"));
  }
}

TEST(SpecsXyReader, TellsTheAxisAndTheValuesFromTheSettingsAndLabels) {
  struct Case {
    std::string head;
    AbscissaKind abscissa;
    bool counts;
  };
  const std::vector<Case> cases = {
      {"#   Energy Axis: Binding Energy\n#   Count Rate: Counts per Second\n", AbscissaKind::Binding, false},
      {"#   Energy Axis: Kinetic Energy\n# ColumnLabels: energy counts/s\n", AbscissaKind::Kinetic, false},
      {"#   Count Rate: Counts\n", AbscissaKind::Unknown, true},
      {"# values in binding energy\n# ColumnLabels: energy counts\n", AbscissaKind::Binding, true},
      {"", AbscissaKind::Unknown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    const ImportOutcome outcome = Read(c.head + "# Region: Au4f\n84.0 10\n84.1 12\n");
    ASSERT_EQ(outcome.blocks.size(), 1u) << outcome.error.toStdString();
    EXPECT_EQ(outcome.blocks[0].abscissa, c.abscissa);
    EXPECT_EQ(outcome.blocks[0].values_are_counts, c.counts);
    EXPECT_EQ(outcome.blocks[0].name, QStringLiteral("Au4f"));
  }
}

TEST(SpecsXyReader, NamesRunsWithoutRegions) {
  const ImportOutcome outcome = Read("1 2\n3 4\n\n5 6\n");
  ASSERT_EQ(outcome.blocks.size(), 2u) << outcome.error.toStdString();
  EXPECT_EQ(outcome.blocks[0].name, QStringLiteral("第 1 段数据"));
  EXPECT_EQ(outcome.blocks[1].name, QStringLiteral("第 2 段数据"));
  EXPECT_EQ(outcome.blocks[1].first_line, 4);
}

// SpecsLab Prodigy's export of a MgFe2O4 survey and an Fe 2p region (see the
// reference folder's README); each value below is read off the file's text.
TEST(SpecsXyReader, ReadsTheRealFile) {
  const QString path = test::ReferenceFile("specs_MgFe2O4_small.xy");
  EXPECT_EQ(ReadImportedFile(path).blocks.size(), 2u);  // sniffed from its first line
  const ImportOutcome outcome = ReadImportedFile(path, ImportedFormat::SpecsXy);
  ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
  ASSERT_EQ(outcome.blocks.size(), 2u);
  for (const ImportedBlock& b : outcome.blocks) {
    EXPECT_EQ(b.abscissa, AbscissaKind::Binding);           // line 6: "Energy Axis: Binding Energy"
    EXPECT_FALSE(b.values_are_counts);                      // line 7: "Count Rate: Counts per Second"
    EXPECT_EQ(b.values_label, QStringLiteral("counts/s"));  // "ColumnLabels: energy counts/s"
    EXPECT_EQ(b.excitation_energy, 1486.61);                // "Excitation Energy" (lines 29 and 1410)
    EXPECT_EQ(b.work_function, 4.1082);                     // "Eff. Workfunction" (lines 34 and 1415)
    EXPECT_EQ(b.technique, QStringLiteral("XPS"));
    EXPECT_EQ(b.source_label, QStringLiteral("XR 50"));
    EXPECT_EQ(b.sample, QStringLiteral("1 as-loaded"));  // line 16, the group
    EXPECT_EQ(b.scans, 1);                               // one scan a run ("Scan: 0")
  }
  const ImportedBlock& survey = outcome.blocks[0];
  EXPECT_EQ(survey.name, QStringLiteral("Survey"));  // line 18
  EXPECT_EQ(survey.first_line, 42);                  // "# Cycle: 0, Curve: 0, Scan: 0"
  ASSERT_EQ(survey.values.size(), 1351u);            // line 27: "Values/Curve: 1351"
  EXPECT_EQ(survey.energies.front(), 1350.0);        // line 47: "1350  15598.679"
  EXPECT_EQ(survey.values.front(), 15598.679);
  EXPECT_EQ(survey.values[1], 15867.872);  // line 48
  EXPECT_EQ(survey.energies.back(), 0.0);  // line 1397: "0  181.52882"
  EXPECT_EQ(survey.values.back(), 181.52882);
  EXPECT_EQ(survey.dwell_time, 0.1);  // line 28
  const auto top = std::max_element(survey.values.begin(), survey.values.end()) - survey.values.begin();
  EXPECT_EQ(survey.values[static_cast<std::size_t>(top)], 108366.48);  // line 1091: "306  108366.48"
  EXPECT_EQ(survey.energies[static_cast<std::size_t>(top)], 306.0);
  EXPECT_EQ(survey.acquired, QStringLiteral("08/24/23 14:19:47 UTC"));  // line 44
  const ImportedBlock& iron = outcome.blocks[1];
  EXPECT_EQ(iron.name, QStringLiteral("Fe2p"));  // line 1399
  ASSERT_EQ(iron.values.size(), 56u);            // line 1408: "Values/Curve: 56"
  EXPECT_EQ(iron.energies.front(), 750.0);       // line 1428: "750  5913.3234"
  EXPECT_EQ(iron.values.front(), 5913.3234);
  EXPECT_EQ(iron.energies.back(), 695.0);  // line 1483, without a line end: "695  4013.8297"
  EXPECT_EQ(iron.values.back(), 4013.8297);
  EXPECT_EQ(iron.dwell_time, 0.3);  // line 1409
}

TEST(SpecsXyReader, RefusesBrokenFilesNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    std::int64_t line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no data", "# Region: C1s\n#\n", 0, "没有数据行"},
      {"a word among the numbers", "# Region: C1s\n1 2\n3 x4\n", 3, "应为数，却是“x4”"},
      {"nan", "1 2\nnan 3\n", 2, "应为数，却是“nan”"},
      {"one column", "1 2\n3\n", 2, "应有 2 列数（能量和强度），只有 1 列"},
      {"a transmission column missing", "# ColumnLabels: energy counts transmission\n1 2 0.5\n3 4\n", 3, "应有 3 列数"},
      {"cut short", kTwoRegions.substr(0, kTwoRegions.rfind('\n')), 45,
       "文件在此结束：区域“O1s”应有 2 个点，只有 1 个"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportOutcome outcome = Read(c.text);
    EXPECT_TRUE(outcome.blocks.empty());
    EXPECT_EQ(outcome.error_line, c.line) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.message))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("/data/x.xy：")));
  }
}

}  // namespace
}  // namespace qkt
