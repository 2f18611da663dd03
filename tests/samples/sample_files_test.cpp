// The shipped sample spectra read, plot and show their geometry as the README
// describes them: five clean files that fill the default picture well, and one
// whose count "40,648" stops the curve with the data-format message.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

struct SampleCase {
  const char* file;
  std::int32_t f;
  float x;
  float z;
  float r;
  std::int64_t counts;         // counts delivered before the run ends
  std::int64_t error_ordinal;  // 0: the run ends at the end of the file
  bool crlf;                   // CR LF line ends, else LF
};

const SampleCase kSamples[] = {
    {"survey_wide.dat", 1, 0.0F, 0.0F, 10.0F, 8000, 0, true},
    {"c1s_narrow.dat", 3, 12.5F, -4.0F, 6.25F, 2000, 0, true},
    {"auger_group.dat", 7, -20.0F, 15.5F, 3.0F, 4000, 0, true},
    {"doublet_2p.dat", 12, 24.5F, -21.0F, 1.5F, 3000, 0, false},
    {"weak_lines.dat", 5, -8.75F, -16.0F, 12.0F, 5000, 0, true},
    // Channel 1736 (line 1738 of the file) reads as 40, then the comma stops the run.
    {"bad_count.dat", 2, -3.5F, 9.0F, 5.5F, 1737, 1738, true},
};
constexpr int kSampleCount = static_cast<int>(std::size(kSamples));

// The plot window's picture at its initial size, and the geometry view's.
constexpr int kPlotWidth = 913;
constexpr int kPlotHeight = 645;
constexpr int kGeometryWidth = 391;
constexpr int kGeometryHeight = 307;
constexpr double kGeometryScale = 5.0;

QString SamplePath(const char* file) { return QStringLiteral(QKT_SAMPLES_DIR "/") + QString::fromUtf8(file); }

struct ReadRun {
  QByteArray header;
  std::vector<std::int32_t> counts;
  SampleResult last;
};

ReadRun ReadCounts(const QString& path) {
  ReadRun run;
  SpectrumReader reader;
  reader.Open(path);
  reader.TakeHeaderLine(run.header);
  for (;;) {
    const SampleResult sample = reader.NextSample(static_cast<std::int64_t>(run.counts.size()) + 1);
    if (sample.kind != SampleResult::Kind::Sample) {
      run.last = sample;
      break;
    }
    run.counts.push_back(sample.value);
  }
  reader.Close();
  return run;
}

class SampleFileTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleFileTest, ReadsItsHeaderAndCounts) {
  const SampleCase& sample = GetParam();
  const QString path = SamplePath(sample.file);
  const QByteArray bytes = test::ReadAll(path);
  ASSERT_FALSE(bytes.isEmpty()) << "cannot read " << path.toStdString();

  // One line end throughout, and the header line arrives without it.
  const auto lines = bytes.count('\n');
  EXPECT_EQ(bytes.count("\r\n"), sample.crlf ? lines : 0);
  EXPECT_EQ(bytes.count('\r'), sample.crlf ? lines : 0);
  const ReadRun run = ReadCounts(path);
  const QByteArray first_line = bytes.left(bytes.indexOf(sample.crlf ? "\r\n" : "\n"));
  EXPECT_EQ(run.header, first_line);
  EXPECT_LE(first_line.size(), kHeaderLineCapacity);

  SpectrumReader reader;
  reader.Open(path);
  const HeaderNumbers header = reader.ReadHeaderNumbers();
  reader.Close();
  EXPECT_EQ(header.numbers_read, 4);
  EXPECT_EQ(header.f, sample.f);
  EXPECT_EQ(header.x, sample.x);
  EXPECT_EQ(header.z, sample.z);
  EXPECT_EQ(header.r, sample.r);

  EXPECT_EQ(static_cast<std::int64_t>(run.counts.size()), sample.counts);
  if (sample.error_ordinal == 0) {
    EXPECT_EQ(run.last.kind, SampleResult::Kind::End);
  } else {
    EXPECT_EQ(run.last.kind, SampleResult::Kind::FormatError);
    EXPECT_EQ(run.last.ordinal, sample.error_ordinal);
  }
  EXPECT_TRUE(std::all_of(run.counts.begin(), run.counts.end(), [](std::int32_t c) { return c >= 0; }));
}

TEST_P(SampleFileTest, CurveFillsTheDefaultPictureBelowTheLegend) {
  const SampleCase& sample = GetParam();
  const ReadRun run = ReadCounts(SamplePath(sample.file));
  ASSERT_FALSE(run.counts.empty());
  const PlotMapping mapping(TViewParameters{}, kPlotWidth, kPlotHeight);
  const std::int32_t highest = *std::max_element(run.counts.begin(), run.counts.end());

  // The tallest line stands at least 20000 counts high, yet its top stays
  // under the legend entries of all the samples plotted together.
  EXPECT_LE(mapping.MapY(highest), mapping.MapY(20000));
  const int legend_bottom = mapping.LegendSlot(kSampleCount - 1).y() + 15;
  EXPECT_GE(mapping.MapY(highest), legend_bottom) << highest << " counts";
  // The last channel is still inside the picture at zoom 1.
  EXPECT_LT(mapping.MapX(static_cast<std::int64_t>(run.counts.size()) - 1), kPlotWidth);
}

TEST_P(SampleFileTest, DiscFitsTheGeometryPicture) {
  const SampleCase& sample = GetParam();
  const double half_width = kGeometryWidth / 2;
  const double half_height = kGeometryHeight / 2;
  const double x = sample.x;
  const double z = sample.z;
  const double r = sample.r;
  EXPECT_GE(r, 1.0);
  EXPECT_GE(std::trunc(half_width + (x - r) * kGeometryScale), 0.0);
  EXPECT_LE(std::trunc(half_width + (x + r) * kGeometryScale), kGeometryWidth);
  EXPECT_GE(std::trunc(half_height + (z - r) * kGeometryScale), 0.0);
  EXPECT_LE(std::trunc(half_height + (z + r) * kGeometryScale), kGeometryHeight);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& param_info) {
                           std::string name = param_info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(SampleFiles, PlottingThemAllShowsTheFormatMessageForTheBadFileOnly) {
  test::FakeDesktop desktop;  // answers Cancel, so nothing is opened
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  PlotSurface surface([] { return QSize(kPlotWidth, kPlotHeight); });
  const TViewParameters parameters;
  ClearSurface(session, surface);
  PlotFrame(session, surface, parameters);
  for (int n = 0; n < kSampleCount; ++n) PlotFile(session, surface, parameters, SamplePath(kSamples[n].file), n);

  ASSERT_EQ(desktop.messages.size(), 1U);
  EXPECT_EQ(desktop.messages[0].caption, QStringLiteral("数据格式错误"));
  EXPECT_EQ(desktop.messages[0].text, FormatErrorMessage(SamplePath("bad_count.dat"), 1738));
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace
}  // namespace qkt
