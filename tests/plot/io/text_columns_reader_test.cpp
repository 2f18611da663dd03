// Reading two-column text (separators, header rows, the axis kind and the
// values' kind from the header), its refusals, and the sniffing of all three
// imported formats from a file's first bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/io/imported_spectrum.h"
#include "tests/plot/io/vamas_text.h"

namespace qkt {
namespace {

QByteArrayView View(const std::string& text) {
  return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

ImportOutcome Read(const std::string& text) { return ReadTwoColumnText(View(text), QStringLiteral("/data/c1s.csv")); }

TEST(TwoColumnText, ReadsEverySeparatorAndHeader) {
  struct Case {
    const char* what;
    std::string text;
    AbscissaKind abscissa;
    bool counts;
    const char* values_label;
    std::vector<double> energies;
    std::vector<double> values;
    std::int64_t first_line;
  };
  const std::vector<Case> cases = {
      {"commas and a header",
       "BE/eV,Counts\n285.0,100\n284.9,120\n",
       AbscissaKind::Binding,
       true,
       "Counts",
       {285.0, 284.9},
       {100, 120},
       2},
      {"comma and blank",
       "Binding Energy (eV), Intensity\n285.0, 100.5\n284.9, 120\n",
       AbscissaKind::Binding,
       false,
       "Intensity",
       {285.0, 284.9},
       {100.5, 120},
       2},
      {"semicolons, decimal commas, CR LF",
       "# exported\r\nKinetic Energy (eV);Intensity (cps)\r\n1200,5;10,25\r\n1200,6;11\r\n",
       AbscissaKind::Kinetic,
       false,
       "Intensity (cps)",
       {1200.5, 1200.6},
       {10.25, 11},
       3},
      {"tabs and labels with blanks",
       "Kinetic energy [eV]\tcounts per channel\n280\t1\n281\t2\n",
       AbscissaKind::Kinetic,
       true,
       "counts per channel",
       {280, 281},
       {1, 2},
       2},
      {"blanks, a comment header, exponents",
       "# KE counts\n  280.0   1e3 \n\n  281.0   2E+3\n",
       AbscissaKind::Kinetic,
       true,
       "counts",
       {280, 281},
       {1000, 2000},
       2},
      {"no header, whole values: counts", "280 1\n281 2\n", AbscissaKind::Unknown, true, "", {280, 281}, {1, 2}, 1},
      {"no header, fractions: not counts",
       "280 1.5\n281 2\n",
       AbscissaKind::Unknown,
       false,
       "",
       {280, 281},
       {1.5, 2},
       1},
      {"no header, negative: not counts", "280 -1\n281 2\n", AbscissaKind::Unknown, false, "", {280, 281}, {-1, 2}, 1},
      {"a header that does not split as the data",
       "Binding energy and counts\n1 2\n",
       AbscissaKind::Binding,
       true,
       "",
       {1},
       {2},
       2},
      {"E_kin and more columns, trailing separator",
       "E_kin,cps,fit,\n1,2,3,\n4,5,6,\n",
       AbscissaKind::Kinetic,
       false,
       "cps",
       {1, 4},
       {2, 5},
       2},
      {"comments among the data", "# a\n1 2\n# b\n3 4\n", AbscissaKind::Unknown, true, "", {1, 3}, {2, 4}, 2},
      {"a Chinese header in UTF-8", "结合能/eV,计数\n1,2\n", AbscissaKind::Binding, true, "计数", {1}, {2}, 2},
      {"both kinds named in a header read whole", "KE or BE\n1 2\n", AbscissaKind::Unknown, true, "", {1}, {2}, 2},
      {"the kinetic energy column before a column named BE",
       "KE BE\n1 2\n",
       AbscissaKind::Kinetic,
       false,
       "BE",
       {1},
       {2},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportOutcome outcome = Read(c.text);
    ASSERT_TRUE(outcome.error.isEmpty()) << outcome.error.toStdString();
    ASSERT_EQ(outcome.blocks.size(), 1u);
    const ImportedBlock& b = outcome.blocks[0];
    EXPECT_EQ(b.name, QStringLiteral("c1s"));
    EXPECT_EQ(b.format, QStringLiteral("text"));
    EXPECT_EQ(b.abscissa, c.abscissa);
    EXPECT_EQ(b.values_are_counts, c.counts);
    EXPECT_EQ(b.values_label, QString::fromUtf8(c.values_label));
    EXPECT_EQ(b.energies, c.energies);
    EXPECT_EQ(b.values, c.values);
    EXPECT_TRUE(b.transmission.empty());
    EXPECT_EQ(b.first_line, c.first_line);
  }
}

TEST(TwoColumnText, RefusesWhatIsNotTwoColumnsNamingTheLine) {
  struct Case {
    const char* what;
    std::string text;
    std::int64_t line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"an empty file", "", 0, "没有数据行"},
      {"a header and no data", "# x\nBE counts\n", 2, "没有数据行"},
      {"two header rows", "energy counts\nBE counts\n1 2\n", 2, "表头只能有一行，第 1 行已是表头"},
      {"a word after the data", "1 2\n3 4\nend\n", 3, "应为两列数（能量和强度），却是“end”"},
      {"one column", "1 2\n3\n", 2, "却是“3”"},
      {"a separator changing", "1,2\n3;4\n", 2, "却是“3;4”"},
      {"nan", "1 2\n3 nan\n", 2, "却是“3 nan”"},
      {"beyond the double range", "1 2\n3 1e999\n", 2, "却是“3 1e999”"},
      {"digit groups", "1 2\n3 1,000.5\n", 2, "却是“3 1,000.5”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportOutcome outcome = Read(c.text);
    EXPECT_TRUE(outcome.blocks.empty());
    EXPECT_EQ(outcome.error_line, c.line) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QString::fromUtf8(c.message))) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("/data/c1s.csv：")));
  }
}

TEST(ImportedFormatSniffing, TellsTheFormatFromTheFirstBytes) {
  const std::string vamas = test::WriteVamas(test::VamasFile{});
  std::string long_columns;
  while (long_columns.size() < static_cast<std::size_t>(kSniffBytes) + 100) long_columns += "280.125 12345\n";
  struct Case {
    const char* what;
    std::string bytes;
    ImportedFormat format;
  };
  const std::vector<Case> cases = {
      {"VAMAS", vamas, ImportedFormat::Vamas},
      {"VAMAS after blank lines and a byte-order mark", "\xEF\xBB\xBF\r\n\r\n" + vamas, ImportedFormat::Vamas},
      {"SpecsLab Prodigy", "# Created by:        SpecsLab Prodigy, Version 4.100\n#\n", ImportedFormat::SpecsXy},
      {"SpecsLab2", "# Created by:        SpecsLab2, Version 2.75\n", ImportedFormat::SpecsXy},
      {"a SPECS export without its first line", "# Region: C1s\n# ColumnLabels: energy counts\n1 2\n",
       ImportedFormat::SpecsXy},
      {"comma-separated", "BE/eV,Counts\n285.0,100\n284.9,120\n", ImportedFormat::TwoColumnText},
      {"columns cut off by the sniffed length", long_columns.substr(0, kSniffBytes), ImportedFormat::TwoColumnText},
      {"this program's own spectrum", " 7   -20.0   15.5    3.0\n44453\n44874\n", ImportedFormat::None},
      {"one column", "1\n2\n3\n", ImportedFormat::None},
      {"a NUL byte", std::string("1 2\n3 4\0", 8), ImportedFormat::None},
      {"prose", "Dear colleague,\nhere are the data.\n", ImportedFormat::None},
      {"nothing", "", ImportedFormat::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SniffImportedFormat(View(c.bytes)), c.format);
  }
}

}  // namespace
}  // namespace qkt
