// The fit to the data: the four edit texts for a spectrum with one huge peak
// (expected texts worked out in decimal arithmetic, rounded down to 7
// significant digits: Python's decimal module, ROUND_DOWN), on both count
// axes; an empty file and no curves; the legend's lowest line and the counts
// kept under it; and, over many sizes, data and legends, that every channel
// lies across the picture and the highest count in the top tenth of the
// curve area under the legend.
#include "plot/axes/view_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/number_conversion.h"
#include "plot/axes/axis_mapping.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/native_spectrum.h"
#include "tests/plot/printers.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using Texts = std::array<QString, 4>;

CurveExtent Measured(const QString& path, SampleResult* end = nullptr) {
  NativeSpectrum reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  return MeasureCurve(reader, end);
}

// A spectrum with one huge peak, read as the fit reads it: bulk keys and the
// one-by-one reading (long counts, a sign) both count, the largest wins.
TEST(MeasureCurve, LengthAndHighestCount) {
  test::ScratchDir dir;
  QByteArray text = "1 0.0 0.0 10.0\r\n";
  std::int32_t expected_highest = 0;
  for (int k = 0; k < 8192; ++k) {
    const int count = k == 4000 ? 987654 : 20 + (k * 7919) % 300;
    expected_highest = std::max(expected_highest, count);
    text += QByteArray::number(count) + "\r\n";
  }
  const CurveExtent extent = Measured(dir.Write("peak.dat", text));
  EXPECT_EQ(extent.channels, 8192);
  EXPECT_EQ(extent.highest, expected_highest);
  EXPECT_EQ(extent.highest, 987654);
  // A count of 8 digits goes the one-by-one way.
  EXPECT_EQ(Measured(dir.Write("long.dat", "h\n5\n123456789\n-7\n")).highest, 123456789);
  EXPECT_EQ(Measured(dir.Write("negative.dat", "h\n-5\n-3\n")).highest, -3);
  EXPECT_EQ(Measured(dir.Write("negative.dat", "h\n-5\n-3\n")).channels, 2);
}

TEST(MeasureCurve, EmptyFileAndDataError) {
  test::ScratchDir dir;
  SampleResult end;
  const CurveExtent empty = Measured(dir.Write("empty.dat", ""), &end);
  EXPECT_EQ(empty.channels, 0);
  EXPECT_EQ(end.kind, SampleResult::Kind::End);
  const CurveExtent header_only = Measured(dir.Write("header.dat", "1 2 3 4\r\n"));
  EXPECT_EQ(header_only.channels, 0);
  // The counts before an error are the curve's: the reader takes the "40"
  // of "40,648" and stops at the comma, the fourth count asked for.
  const CurveExtent broken = Measured(dir.Write("bad.dat", "h\n10\n30\n40,648\n99999\n"), &end);
  EXPECT_EQ(broken.channels, 3);
  EXPECT_EQ(broken.highest, 40);
  EXPECT_EQ(end.kind, SampleResult::Kind::FormatError);
  EXPECT_EQ(end.ordinal, 4);
  // An empty file fits as no file does.
  const std::vector<CurveExtent> curves = {empty};
  EXPECT_EQ(FitView(curves, 913, 645, CountAxis::Linear, LegendLines{}).texts, (Texts{"0", "1.0", "0", "1.0"}));
  const std::vector<CurveExtent> missing = {Measured(dir.Path("missing.dat"))};
  EXPECT_EQ(missing[0].channels, 0);
  EXPECT_EQ(FitView(missing, 913, 645, CountAxis::Log, LegendLines{}).texts, (Texts{"0", "1.0", "0", "1.0"}));
}

// 8192 channels with a peak of 987654 counts, beside a short weak curve:
// X 902 × 11.5 / 8191 = 1.26638994..., Y 0.95 × 625 × 140 / 987654 = 0.0841640898...
TEST(FitView, OneHugePeak) {
  const std::vector<CurveExtent> curves = {{8192, 987654}, {3000, 500}};
  const FittedView fitted = FitView(curves, 913, 645, CountAxis::Linear, LegendLines{});
  EXPECT_EQ(fitted.texts, (Texts{"0", "1.266389", "0", "0.08416408"}));
  EXPECT_EQ(fitted.view, (TViewParameters{0, 1.266389F, 0, 0.08416408F}));
  // Nothing to fit keeps the initial zoom, written with the same separator.
  EXPECT_EQ(FitView({}, 913, 645, CountAxis::Linear, LegendLines{}, u',').texts, (Texts{"0", "1,0", "0", "1,0"}));
  const PlotMapping mapping(fitted.view, 913, 645);
  EXPECT_EQ(mapping.MapX(8191), 911);   // 10 + 901.9999: the last column but one
  EXPECT_EQ(mapping.MapY(987654), 31);  // 5 % of 625 rows below the top
}

// On the log axis the six decades up to 10^6 fill the curve area: 625 / 600.
TEST(FitView, OneHugePeakOnTheLogAxis) {
  const std::vector<CurveExtent> curves = {{8192, 987654}};
  const FittedView fitted = FitView(curves, 913, 645, CountAxis::Log, LegendLines{});
  EXPECT_EQ(fitted.texts, (Texts{"0", "1.266389", "0", "1.041666"}));
  const CountScale scale(PlotMapping(fitted.view, 913, 645), CountAxis::Log);
  EXPECT_EQ(scale.RowOfValue(1e6), 0);
  EXPECT_EQ(scale.Row(1), 625);
}

// The legend's lowest line and its pitch of 15 rows: slot n at row 25 +
// (15 n mod (H − 100)), in the column 200 + 150 (15 n div (H − 100)); only
// the columns inside the picture count.
TEST(FitView, TheRowBelowTheLegend) {
  const struct {
    std::int32_t lines;
    int width, height;
    int below;
    const char* why;
  } cases[] = {
      {0, 913, 645, 0, "no legend"},
      {1, 913, 645, 40, "slot 0 at row 25"},
      {5, 913, 645, 100, "slots at 25, 40, 55, 70, 85"},
      {37, 913, 645, 580, "the first column full: 25 + 540"},
      {40, 913, 645, 580, "the second column at 10, 25, 40: the first is lower"},
      {40, 300, 645, 580, "the second column beside the picture"},
      {2, 913, 160, 55, "H − 100 = 60: slots at 25 and 40"},
      {9, 913, 160, 85, "four a column, at 25 + 0, 15, 30, 45"},
      {5, 200, 645, 0, "the first column beside the picture"},
      {5, 913, 100, 0, "H = 100 has no slots"},
      {5, 913, 60, 0, "nor a picture lower than that"},
      {80, 913, 651, 584, "H − 100 = 551: the second column's lines 4 rows lower, its lowest at 25 + 544"},
      {80, 300, 651, 580, "that column beside the picture"},
      {2147483647, 913, 645, 580, "every slot"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowBelowLegend(LegendLines{c.lines}, c.width, c.height), c.below) << c.why;
  }
}

// Five curves' legend lines (rows 25 to 99): the counts fit under them, the
// highest 5 % of the 525 rows from row 100 to the baseline below row 100:
// 0.95 × 525 × 140 / 987654 = 0.0706978354..., its row
// trunc(625 − 987654 × 0.07069783 / 140) = 126. On the log axis the six
// decades fill the 525 rows: 525 / 600 = 0.875, 10^6 at row 100.
TEST(FitView, TheCountsStayUnderTheLegend) {
  const std::vector<CurveExtent> curves = {{8192, 987654}, {3000, 500}, {10, 4}, {10, 4}, {10, 4}};
  const FittedView fitted = FitView(curves, 913, 645, CountAxis::Linear, LegendLines{5});
  EXPECT_EQ(fitted.texts, (Texts{"0", "1.266389", "0", "0.07069783"}));
  EXPECT_EQ(PlotMapping(fitted.view, 913, 645).MapY(987654), 126);
  const FittedView log = FitView(curves, 913, 645, CountAxis::Log, LegendLines{5});
  EXPECT_EQ(log.texts[3], QStringLiteral("0.875"));
  const CountScale scale(PlotMapping(log.view, 913, 645), CountAxis::Log);
  EXPECT_EQ(scale.RowOfValue(1e6), 100);
  // The plot window's fixture: 5086 counts under one legend line (row 40 on): 0.95 × 585 × 140 / 5086.
  const std::vector<CurveExtent> one = {{300, 5086}};
  const FittedView window = FitView(one, 913, 645, CountAxis::Linear, LegendLines{1});
  EXPECT_EQ(window.texts[3], QStringLiteral("15.29787"));
  EXPECT_EQ(PlotMapping(window.view, 913, 645).MapY(5086), 69);
}

TEST(FitView, NothingToFitKeepsTheInitialZooms) {
  const Texts initial{"0", "1.0", "0", "1.0"};
  EXPECT_EQ(FitView({}, 913, 645, CountAxis::Linear, LegendLines{}).texts, initial);
  const std::vector<CurveExtent> empty_file = {{0, 0}};
  EXPECT_EQ(FitView(empty_file, 913, 645, CountAxis::Linear, LegendLines{}).texts, initial);
  EXPECT_EQ(FitView(empty_file, 913, 645, CountAxis::Log, LegendLines{}).texts, initial);
  EXPECT_EQ(FitView(empty_file, 913, 645, CountAxis::Linear, LegendLines{}).view, (TViewParameters{0, 1.0F, 0, 1.0F}));
  // A picture without room beside or above the origin.
  const std::vector<CurveExtent> curve = {{100, 100}};
  EXPECT_EQ(FitView(curve, 11, 20, CountAxis::Linear, LegendLines{}).texts, initial);
  EXPECT_EQ(FitView(curve, 0, 0, CountAxis::Log, LegendLines{}).texts, initial);
  EXPECT_EQ(FitView(curve, -5, -5, CountAxis::Linear, LegendLines{}).texts, initial);
}

TEST(FitView, EdgeCasesOfTheData) {
  // One channel: nothing to spread across; 0.95 × 625 × 140 / 50 = 1662.5.
  const std::vector<CurveExtent> single = {{1, 50}};
  EXPECT_EQ(FitView(single, 913, 645, CountAxis::Linear, LegendLines{}).texts, (Texts{"0", "1.0", "0", "1662.5"}));
  // Two channels: the second at the last column, 902 × 11.5 / 1.
  const std::vector<CurveExtent> two = {{2, 1}};
  EXPECT_EQ(FitView(two, 913, 645, CountAxis::Linear, LegendLines{}).texts, (Texts{"0", "10373", "0", "83125"}));
  // Only zeros, or only negative counts: the linear zoom stays; the log axis shows one decade.
  const std::vector<CurveExtent> zeros = {{4000, 0}, {100, -7}};
  EXPECT_EQ(FitView(zeros, 913, 645, CountAxis::Linear, LegendLines{}).texts[3], QStringLiteral("1.0"));
  EXPECT_EQ(FitView(zeros, 913, 645, CountAxis::Log, LegendLines{}).texts[3], QStringLiteral("6.25"));
  // The highest count of all curves, also where the longest is not the highest.
  const std::vector<CurveExtent> mixed = {{10, 2147483647}, {8000, -3}};
  const FittedView fitted = FitView(mixed, 913, 645, CountAxis::Log, LegendLines{});
  EXPECT_EQ(fitted.texts[3], QStringLiteral("0.625"));  // 10 decades
  EXPECT_EQ(CountScale(PlotMapping(fitted.view, 913, 645), CountAxis::Log).Row(2147483647), 41);
}

TEST(FitView, TextsUseTheLocaleSeparator) {
  const std::vector<CurveExtent> curves = {{8192, 987654}};
  const FittedView fitted = FitView(curves, 913, 645, CountAxis::Linear, LegendLines{}, u',');
  EXPECT_EQ(fitted.texts, (Texts{"0", "1,266389", "0", "0,08416408"}));
  EXPECT_EQ(fitted.view, (TViewParameters{0, 1.266389F, 0, 0.08416408F}));
}

TEST(FitView, RoundedDownTexts) {
  EXPECT_EQ(RoundedDownText(1.26638994, 7), QStringLiteral("1.266389"));
  EXPECT_EQ(RoundedDownText(12345678.9, 7), QStringLiteral("12345670"));
  EXPECT_EQ(RoundedDownText(0.000123456789, 7), QStringLiteral("0.0001234567"));
  EXPECT_EQ(RoundedDownText(25.0, 7), QStringLiteral("25"));
  EXPECT_EQ(RoundedDownText(1000.0, 7), QStringLiteral("1000"));
  EXPECT_EQ(RoundedDownText(0.001, 7), QStringLiteral("0.001"));
  EXPECT_EQ(RoundedDownText(9.9999999999, 7), QStringLiteral("9.999999"));
  EXPECT_EQ(RoundedDownText(1662.5, 7), QStringLiteral("1662.5"));
  // The double nearest 3e-7 lies just below it, and is rounded down as it is.
  EXPECT_EQ(RoundedDownText(3e-7, 7), QStringLiteral("0.0000002999999"));
  EXPECT_EQ(RoundedDownText(1.0 / 1024 / 1024, 7), QStringLiteral("0.0000009536743"));  // 9.5367431640625e-7
}

// Across sizes, data and legends: every channel of the longest curve in the
// picture, reaching within a few columns of its right edge, and the highest
// count under the legend, in the top tenth of the curve area below it; at
// most 7 significant digits.
TEST(FitView, AlwaysInsideAndTight) {
  const auto significant = [](const QString& text) {
    QString digits = text;
    digits.remove(u'.');
    while (digits.startsWith(u'0')) digits.remove(0, 1);
    while (digits.endsWith(u'0')) digits.chop(1);
    return digits.size();
  };
  for (const int width : {120, 913, 1920, 4000}) {
    for (const int height : {150, 645, 1200}) {
      for (const std::int64_t channels : {2LL, 17LL, 1000LL, 8192LL, 14000000LL}) {
        for (const std::int32_t highest : {1, 3, 137, 65535, 987654, 2147483647}) {
          const std::vector<CurveExtent> curves = {{channels, highest}};
          for (const CountAxis axis : {CountAxis::Linear, CountAxis::Log}) {
            for (const std::int32_t lines : {0, 1, 7, 60}) {
              const int below = RowBelowLegend(LegendLines{lines}, width, height);
              const FittedView fitted = FitView(curves, width, height, axis, LegendLines{lines});
              const PlotMapping mapping(fitted.view, width, height);
              const CountScale scale(mapping, axis);
              const int last = mapping.MapX(channels - 1);
              EXPECT_LE(last, width - 1) << width << " " << channels;
              EXPECT_GE(last, width - 3) << width << " " << channels;
              EXPECT_LE(significant(fitted.texts[1]), 7) << fitted.texts[1].toStdString();
              EXPECT_LE(significant(fitted.texts[3]), 7) << fitted.texts[3].toStdString();
              const int row = scale.Row(highest);
              EXPECT_GE(row, below) << height << " " << highest << " " << lines;
              if (axis == CountAxis::Linear || highest == 1000000000) {
                EXPECT_LE(row, below + (height - 20 - below) / 10) << height << " " << highest << " " << lines;
              }
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qkt
