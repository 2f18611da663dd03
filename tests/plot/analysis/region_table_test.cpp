// The CSV text of region analyses: the header, the columns in their order,
// numbers as %.10g in the C locale, empty fields, RFC 4180 quoting.
#include "plot/analysis/region_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace qkt::analysis {
namespace {

// The fit's fwhm and fwhm_error have no column: both are the sigma columns times 2√(2 ln 2). A
// column added or moved here must change in the expected rows below too, since they are compared
// as whole strings.
TEST(RegionTable, Header) {
  EXPECT_EQ(RegionTableHeader(),
            "file,from,to,gross,background,net,net_error,centroid,centroid_error,fwhm,fit_centroid,"
            "fit_centroid_error,fit_sigma,fit_sigma_error,fit_area,fit_area_error,fit_chi2_ndf,background_kind,"
            "fit_status");
}

TEST(RegionTable, NumbersAsPrintfWritesThem) {
  struct Case {
    double value;
    const char* text;
  };
  // Ten significant digits: 1234567890 just fits and stays plain, while 12345678901 has eleven,
  // rounds to 1.234567890e+10 and loses its trailing zero.
  const std::vector<Case> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {114.0, "114"},
      {-45.0, "-45"},
      {0.1, "0.1"},
      {2.0 / 3.0, "0.6666666667"},
      {14.0 + 15.0 / 78.0, "14.19230769"},
      {9.797958971132712, "9.797958971"},
      {1234567890.0, "1234567890"},
      {12345678901.0, "1.23456789e+10"},
      {1e-5, "1e-05"},
      {-2.5e-12, "-2.5e-12"},
      {2147483647000.0, "2.147483647e+12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value), c.text);
    char printed[64];
    // −0.0 == 0.0 holds, so the conditional hands printf a positive zero; printf itself would
    // write "-0" where the table has "0".
    std::snprintf(printed, sizeof printed, "%.10g", c.value == 0.0 ? 0.0 : c.value);
    // snprintf follows the process's locale, so this comparison needs the C locale a program
    // starts in: another could print a decimal comma.
    EXPECT_EQ(FormatNumber(c.value), printed) << "printf in the C locale";
  }
}

TEST(RegionTable, QuotingByRfc4180) {
  EXPECT_EQ(CsvField("spectra/a.dat"), "spectra/a.dat");
  EXPECT_EQ(CsvField("a,b.dat"), "\"a,b.dat\"");
  EXPECT_EQ(CsvField("say \"hi\".dat"), "\"say \"\"hi\"\".dat\"");
  EXPECT_EQ(CsvField("two\nlines.dat"), "\"two\nlines.dat\"");
  EXPECT_EQ(CsvField("cr\r.dat"), "\"cr\r.dat\"");
  // Neither a space nor bytes outside ASCII call for quotes.
  EXPECT_EQ(CsvField("谱 1.dat"), "谱 1.dat");
  EXPECT_EQ(CsvField(""), "");
}

TEST(RegionTable, RowOfTheSmallTable) {
  // The small table of the analysis tests (channels 10..18, linear: gross 114, background 36, net 78 ± √96,
  // centroid 14 + 15/78 ± √198162/2028, FWHM 3 − 58/83 − 7/61); nine channels hold no fit of five parameters
  // that this row should pin down, so the fit's fields are set by hand here.
  RegionAnalysis analysis;
  // background_kind is left alone, so the "linear" in the expected row also pins the default.
  analysis.region = {10, 18};
  analysis.gross = 114.0;
  analysis.background = 36.0;
  analysis.net = 78.0;
  analysis.net_error = std::sqrt(96.0);
  analysis.centroid = 14.0 + 15.0 / 78.0;
  analysis.centroid_error = std::sqrt(198162.0) / 2028.0;
  analysis.fwhm = 3.0 - 58.0 / 83.0 - 7.0 / 61.0;
  analysis.fit.status = FitStatus::Ok;
  // Each fit value is different, so two swapped columns would show; all are exact in binary and
  // print short.
  analysis.fit.centroid = 14.25;
  analysis.fit.centroid_error = 0.125;
  analysis.fit.sigma = 1.5;
  analysis.fit.sigma_error = 0.0625;
  analysis.fit.area = 80.0;
  analysis.fit.area_error = 9.5;
  analysis.fit.chi2_ndf = 1.75;
  EXPECT_EQ(RegionTableRow("a,b.dat", analysis),
            "\"a,b.dat\",10,18,114,36,78,9.797958971,14.19230769,0.2195038984,2.186450721,"
            "14.25,0.125,1.5,0.0625,80,9.5,1.75,linear,ok");
}

TEST(RegionTable, RowsOfBadRegionsHoldTheValuesThatExist) {
  const std::vector<std::int32_t> counts = {1, 2, 3, 40, 5, 6, 7, 8};
  // Channel 9 lies past the last count, at 7, so all fourteen columns from gross to fit_chi2_ndf
  // are empty.
  EXPECT_EQ(RegionTableRow("x.dat", AnalyseRegion({counts, 0}, {5, 9}, BackgroundKind::Linear)),
            "x.dat,5,9,,,,,,,,,,,,,,,linear,none");
  // Six channels still have a sum, 2 + 3 + 40 + 5 + 6 + 7 = 63, but no background or anything
  // built on it.
  EXPECT_EQ(RegionTableRow("x.dat", AnalyseRegion({counts, 0}, {1, 6}, BackgroundKind::Shirley)),
            "x.dat,1,6,63,,,,,,,,,,,,,,shirley,none");
  const std::vector<std::int32_t> zeros(9, 0);
  EXPECT_EQ(RegionTableRow("z.dat", AnalyseRegion({zeros, 100}, {100, 108}, BackgroundKind::Linear)),
            "z.dat,100,108,0,0,0,0,,,,,,,,,,,linear,none");
  // The bound must come out digit for digit, not as %.10g, and 3 − kFar overflows 64 bits.
  constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(RegionTableRow("far.dat", AnalyseRegion({counts, 0}, {kFar, 3}, BackgroundKind::Linear)),
            "far.dat,-9223372036854775808,3,,,,,,,,,,,,,,,linear,none");
}

TEST(RegionTable, NoConvergenceLeavesTheFitsFieldsEmpty) {
  // Filled by hand, so the row is tested without depending on a fit that fails.
  RegionAnalysis analysis;
  analysis.region = {0, 9};
  analysis.background_kind = BackgroundKind::Shirley;
  analysis.gross = 10.0;
  analysis.fit.status = FitStatus::NoConvergence;
  EXPECT_EQ(RegionTableRow("n.dat", analysis), "n.dat,0,9,10,,,,,,,,,,,,,,shirley,no-convergence");
}

}  // namespace
}  // namespace qkt::analysis
