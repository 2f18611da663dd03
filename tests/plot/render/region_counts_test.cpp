// The regions' counts gathered while the curves are drawn: the numbers equal
// those of the whole file analysed on its own, whatever part of the curve the
// picture shows (a region before the picture, beyond it, after the curve has
// left it for good, past the file's end); the curves worked out ahead gather
// the same; the band lies behind the curves and leaves everything else as it
// was; and a live update analyses again only the curves whose counts changed.
#include "plot/render/region_counts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <array>
#include <string>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/analysis/region_table.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "plot/render/prepared_curve.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using analysis::BackgroundKind;
using analysis::Region;

// A peak on a sloping background with some scatter, `n` channels, one count a line.
std::vector<std::int32_t> PeakCounts(int n, int centre, int seed) {
  std::vector<std::int32_t> counts;
  for (int k = 0; k < n; ++k) {
    const int d = k - centre;
    counts.push_back(300 + k / 4 + 40000 * 64 / (64 + d * d) + (k * 7919 + seed * 104729) % 97);
  }
  return counts;
}

QByteArray SpectrumText(const std::vector<std::int32_t>& counts, const char* header = "100 10 -5 4") {
  QByteArray text = QByteArray(header) + "\r\n";
  for (const std::int32_t count : counts) text += QByteArray::number(count) + "\r\n";
  return text;
}

// The CSV row of `region` over all of `counts`, analysed without any gathering.
std::string WholeFileRow(const QString& path, const std::vector<std::int32_t>& counts, const RegionOfInterest& region) {
  return analysis::RegionTableRow(path.toStdString(),
                                  analysis::AnalyseRegion({counts, 0}, region.channels, region.background));
}

std::vector<std::string> RowTexts(const std::vector<RegionRow>& rows) {
  std::vector<std::string> texts;
  for (const RegionRow& row : rows) texts.push_back(analysis::RegionTableRow(row.path.toStdString(), row.analysis));
  return texts;
}

class RegionCountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first_counts_ = PeakCounts(3000, 1200, 1);
    last_counts_ = PeakCounts(2500, 1900, 2);
    first_ = dir_.Write("first.dat", SpectrumText(first_counts_));
    last_ = dir_.Write("last.dat", SpectrumText(last_counts_));
  }
  void PlotAllOf(const QStringList& paths) {
    for (const QString& path : paths) host_.AddRow(path);
    PlotAll(session_, host_);
  }
  // The rows expected for the test's two files, in region order, then plot order.
  std::vector<std::string> Expected(const std::vector<RegionOfInterest>& regions) const {
    std::vector<std::string> rows;
    for (const RegionOfInterest& region : regions) {
      rows.push_back(WholeFileRow(first_, first_counts_, region));
      rows.push_back(WholeFileRow(last_, last_counts_, region));
    }
    return rows;
  }

  test::ScratchDir dir_;
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  test::FakeHost host_;
  std::vector<std::int32_t> first_counts_, last_counts_;
  QString first_, last_;
};

const std::vector<RegionOfInterest> kRegions = {
    {{1150, 1250}, BackgroundKind::Linear},   // the first file's peak
    {{1850, 1960}, BackgroundKind::Shirley},  // the last file's peak
    {{1200, 1900}, BackgroundKind::Linear},   // overlapping both
    {{0, 6}, BackgroundKind::Linear},         // the first channels, seven of them
    {{2450, 2700}, BackgroundKind::Linear},   // past the last file's end
    {{10, 14}, BackgroundKind::Linear},       // too short for a background
};

struct ViewCase {
  const char* name;
  std::array<const char*, 4> texts;
};

class GatheringViews : public RegionCountsTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(GatheringViews, GiveTheNumbersOfTheWholeFile) {
  for (std::size_t i = 0; i < 4; ++i) host_.texts[i] = QString::fromLatin1(GetParam().texts[i]);
  session_.Document().SetRegions(kRegions);
  PlotAllOf({first_, last_});
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(kRegions)), Expected(kRegions));
  // The same from curves worked out ahead.
  TViewParameters parameters;
  TakeViewParameters(parameters, host_.texts[0], host_.texts[1], host_.texts[2], host_.texts[3]);
  const PreparedCurve prepared =
      PrepareCurve(first_, parameters, host_.picture_size, host_.picture_size, RegionRanges(kRegions));
  ASSERT_TRUE(prepared.gathered.has_value());
  for (const RegionOfInterest& region : kRegions) {
    EXPECT_EQ(analysis::RegionTableRow(first_.toStdString(),
                                       analysis::AnalyseRegion(prepared.gathered->CountsFor(region.channels),
                                                               region.channels, region.background)),
              WholeFileRow(first_, first_counts_, region));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, GatheringViews,
    ::testing::Values(ViewCase{"WholeCurveShown", {"0", "1.0", "0", "1.0"}},
                      // The curve leaves the picture at about channel 280: every region lies beyond.
                      ViewCase{"CurveLeavesEarly", {"0", "40", "0", "1.0"}},
                      // The first 1500 channels lie left of the picture.
                      ViewCase{"CurveStartsBeforeThePicture", {"-1300", "10", "0", "1.0"}},
                      ViewCase{"ColumnsRunLeftward", {"900", "-1.0", "0", "1.0"}},
                      ViewCase{"ManyChannelsAColumn", {"0", "0.01", "0", "1.0"}},
                      // Every channel in one column, beyond the picture (the frame allows a zero zoom only there).
                      ViewCase{"AllInOneColumnBeyond", {"913", "0", "0", "1.0"}}),
    [](const ::testing::TestParamInfo<ViewCase>& param_info) { return std::string(param_info.param.name); });

TEST_F(RegionCountsTest, WithoutRegionsNothingIsKept) {
  PlotAllOf({first_, last_});
  EXPECT_FALSE(session_.RegionCounts.HasCurves());
  EXPECT_TRUE(session_.RegionCounts.Rows({}).empty());
}

TEST_F(RegionCountsTest, TheBandLiesBehindTheCurvesAndChangesNothingElse) {
  PlotAllOf({first_, last_});
  const QImage plain = host_.surface.Bitmap().copy();
  const RegionOfInterest region{{1150, 1250}, BackgroundKind::Linear};
  session_.Document().SetRegions({region});
  RedrawPlot(session_, host_);
  const QImage banded = host_.surface.Bitmap().copy();
  ASSERT_EQ(banded.size(), plain.size());
  // At zoom 1: columns trunc(10 + k / 11.5).
  const int left = 10 + 1150 * 2 / 23;
  const int right = static_cast<int>(10 + 1250 / 11.5);
  ASSERT_EQ(left, 110);
  ASSERT_EQ(right, 118);
  int tinted = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb before = plain.pixel(x, y);
      const QRgb after = banded.pixel(x, y);
      if (x >= left && x <= right && before == colours::kWhite.Argb()) {
        // The band, or the white box of a text drawn over it (a tick label).
        if (after == kRegionBandColour.Argb()) {
          ++tinted;
        } else {
          EXPECT_EQ(after, before) << x << "," << y;
        }
      } else {
        EXPECT_EQ(after, before) << x << "," << y;
      }
    }
  }
  EXPECT_GT(tinted, 9 * 500);
}

TEST_F(RegionCountsTest, AddedCurvesStayInFrontOfTheBand) {
  session_.Document().SetRegions({{{1150, 1250}, BackgroundKind::Linear}});
  PlotAllOf({first_});
  // Add to plot: the kept picture's frame is drawn again, band first.
  host_.AddRow(last_);
  host_.Select(1);
  host_.on_click = [this] { PlotSelected(session_, host_, host_); };
  AddToPlot(session_, host_);
  const QImage picture = host_.surface.Bitmap().copy();
  // The first curve's pixels in the band's columns are still its colour.
  const CurvePixels& curve = session_.Pixels.Curves().front();
  for (int x = 110; x <= 118; ++x) {
    const RowSpan span = curve.Column(x);
    ASSERT_FALSE(span.Empty());
    EXPECT_EQ(picture.pixel(x, span.top), CurveColourFor(0).Argb()) << x;
  }
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(session_.Document().Regions())),
            Expected(session_.Document().Regions()));
}

void Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(RegionCountsTest, ALiveUpdateAnalysesOnlyTheCurvesThatChanged) {
  const std::vector<RegionOfInterest> regions = {{{2450, 2600}, BackgroundKind::Linear},
                                                 {{1150, 1250}, BackgroundKind::Shirley}};
  session_.Document().SetRegions(regions);
  PlotAllOf({first_, last_});
  RedrawPlot(session_, host_);  // as live view does when switched on
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(regions)), Expected(regions));
  const std::int64_t analysed = session_.RegionCounts.CurvesAnalysed();
  EXPECT_EQ(analysed, 2);

  // Counts appended to the last file: its curve is drawn on, and only it analysed again.
  std::vector<std::int32_t> more = PeakCounts(2600, 2520, 3);
  more.erase(more.begin(), more.begin() + 2500);
  Append(last_, SpectrumText(more).mid(13));  // without the header line
  last_counts_.insert(last_counts_.end(), more.begin(), more.end());
  ASSERT_EQ(UpdateLivePlot(session_, host_, {last_}), LiveUpdate::Continued);
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(regions)), Expected(regions));
  EXPECT_EQ(session_.RegionCounts.CurvesAnalysed(), analysed + 1);

  // The first file rewritten: the whole picture is drawn again, the last
  // curve's counts are the same and keep their analyses.
  first_counts_ = PeakCounts(3000, 1210, 4);
  QFile file(first_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(SpectrumText(first_counts_));
  file.close();
  ASSERT_EQ(UpdateLivePlot(session_, host_, {first_}), LiveUpdate::Redrawn);
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(regions)), Expected(regions));
  EXPECT_EQ(session_.RegionCounts.CurvesAnalysed(), analysed + 2);

  // A background changed: every curve is analysed again, without reading a file.
  std::vector<RegionOfInterest> shirley = regions;
  shirley[0].background = BackgroundKind::Shirley;
  EXPECT_EQ(RowTexts(session_.RegionCounts.Rows(shirley)), Expected(shirley));
  EXPECT_EQ(session_.RegionCounts.CurvesAnalysed(), analysed + 4);
}

TEST_F(RegionCountsTest, ChangedRangesAskForANewDrawing) {
  const std::vector<RegionOfInterest> regions = {{{1150, 1250}, BackgroundKind::Linear}};
  session_.Document().SetRegions(regions);
  PlotAllOf({first_, last_});
  EXPECT_TRUE(session_.RegionCounts.GatheredFor(regions));
  std::vector<RegionOfInterest> kind_only = regions;
  kind_only[0].background = BackgroundKind::Shirley;
  EXPECT_TRUE(session_.RegionCounts.GatheredFor(kind_only));
  EXPECT_FALSE(session_.RegionCounts.GatheredFor({{{1100, 1250}, BackgroundKind::Linear}}));
}

TEST_F(RegionCountsTest, TheModelSaysWhenCountsWereGathered) {
  int changes = 0;
  QObject::connect(&session_, &DrawingContext::RegionCountsChanged, [&changes] { ++changes; });
  PlotAllOf({first_, last_});
  EXPECT_EQ(changes, 0);  // no region: nothing gathered
  session_.Document().SetRegions({{{1150, 1250}, BackgroundKind::Linear}});
  RedrawPlot(session_, host_);
  EXPECT_EQ(changes, 2);  // one per curve
  ClearPlot(session_, host_, host_);
  EXPECT_EQ(changes, 3);  // the curves are gone
  EXPECT_TRUE(session_.RegionCounts.Rows(session_.Document().Regions()).empty());
}

}  // namespace
}  // namespace qkt
