// The record of what a picture shows: the rows each curve painted per column
// (against the picture's own pixels), the distance to a curve, the curve under
// the pointer, and the status line's text.
#include "plot/render/picture_pixels.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <map>

#include "platform/plot_surface.h"
#include "plot/axes/calibration.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;

// The rows of colour `c` per column of the canvas within rows [first_row, H),
// each checked to be one unbroken run (a curve's pixels in a column are one).
std::map<int, RowSpan> PaintedSpans(const Canvas& canvas, Colour c, int first_row = 0) {
  std::map<int, RowSpan> spans;
  std::map<int, int> counts;
  const QImage& bitmap = canvas.surface.Bitmap();
  for (int y = first_row; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) {
      if (canvas.At(x, y) != c) continue;
      auto [span, fresh] = spans.try_emplace(x, RowSpan{y, y});
      if (!fresh) span->second.bottom = y;
      ++counts[x];
    }
  }
  for (const auto& [x, span] : spans) {
    EXPECT_EQ(counts[x], span.bottom - span.top + 1) << "column " << x << " is broken";
  }
  return spans;
}

// The record's spans over the canvas's columns and a few beyond.
std::map<int, RowSpan> RecordedSpans(const CurvePixels& record, int width) {
  std::map<int, RowSpan> spans;
  for (int x = -3; x < width + 3; ++x) {
    const RowSpan span = record.Column(x);
    if (!span.Empty()) spans[x] = span;
  }
  return spans;
}

std::string Describe(const std::map<int, RowSpan>& spans) {
  std::string text;
  for (const auto& [x, span] : spans) {
    text += std::to_string(x) + ":" + std::to_string(span.top) + "-" + std::to_string(span.bottom) + " ";
  }
  return text;
}

TEST(CurvePixels, RunsOfAColumnMerge) {
  CurvePixels record(QStringLiteral("runs"));
  record.AddRun(5, 10, 19);
  EXPECT_EQ(record.Column(5), (RowSpan{10, 19}));
  record.AddRun(5, 25, 29);
  record.AddRun(5, 12, 14);
  EXPECT_EQ(record.Column(5), (RowSpan{10, 29}));
  record.AddRun(2, 0, 0);  // a curve drawn leftward grows at the front
  record.AddRun(8, 7, 7);
  EXPECT_EQ(record.Column(2), (RowSpan{0, 0}));
  EXPECT_EQ(record.Column(8), (RowSpan{7, 7}));
  EXPECT_EQ(record.Column(5), (RowSpan{10, 29}));
  for (const int x : {-1, 1, 3, 4, 6, 7, 9, INT_MIN, INT_MAX}) EXPECT_TRUE(record.Column(x).Empty()) << x;
}

TEST(CurvePixels, DistanceToTheNearestPaintedPixel) {
  CurvePixels record(QStringLiteral("flat"));
  for (int x = 5; x < 30; ++x) record.AddRun(x, 10, 10);  // columns 5 to 29 of row 10
  const struct {
    int x, y;
    std::optional<std::int64_t> distance;
  } cases[] = {{10, 10, 0},
               {10, 13, 9},
               {10, 7, 9},
               {10, 14, std::nullopt},
               {10, 6, std::nullopt},
               {32, 10, 9},
               {31, 12, 8},
               {32, 11, std::nullopt},
               {33, 10, std::nullopt},
               {2, 10, 9},
               {1, 10, std::nullopt},
               {3, 12, 8},
               {-1000, 10, std::nullopt},
               {INT_MAX, INT_MIN, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(record.DistanceSquared(c.x, c.y, kCurveHitRadius), c.distance) << c.x << "," << c.y;
  }
}

TEST(PicturePixels, TheNearestCurveAndOnATieTheOneOnTop) {
  Canvas canvas;
  PicturePixels record;
  CurvePixels& lower = record.CurveStarted(canvas.surface, "/a/lower.dat");
  for (int x = 5; x < 30; ++x) lower.AddRun(x, 10, 10);
  CurvePixels& upper = record.CurveStarted(canvas.surface, "/a/upper.dat");
  for (int x = 5; x < 30; ++x) upper.AddRun(x, 12, 12);
  EXPECT_EQ(record.CurveNear(10, 11), "/a/upper.dat");  // both 1 away: the later lies on top
  EXPECT_EQ(record.CurveNear(10, 9), "/a/lower.dat");
  EXPECT_EQ(record.CurveNear(10, 14), "/a/upper.dat");
  EXPECT_EQ(record.CurveNear(10, 16), "");
  EXPECT_EQ(record.CurveNear(10, 11, 0), "");
}

// Blanking, a frame and a curve keep the record of the surface drawn on; another surface starts afresh.
TEST(PicturePixels, FollowsTheSurfaceDrawnOn) {
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  test::ScratchDir dir;
  const QString path = dir.Write("flat.dat", "1 2 3 4\n1400\n1400\n1400\n");
  Canvas first;
  Canvas second;
  const PicturePixels& record = session.Pixels;
  NewPicture(session, first.surface);
  EXPECT_TRUE(record.Follows(first.surface));
  EXPECT_FALSE(record.Frame());
  PlotFrame(session, first.surface, {3, 2.0F, 4, 5.0F});
  ASSERT_TRUE(record.Frame());
  EXPECT_EQ(record.Frame()->Parameters(), (TViewParameters{3, 2.0F, 4, 5.0F}));
  EXPECT_EQ(record.Frame()->Height(), 645);
  PlotFile(session, first.surface, {3, 2.0F, 4, 5.0F}, path, 0);
  PlotFile(session, first.surface, {3, 2.0F, 4, 5.0F}, path, 1);
  EXPECT_EQ(record.Curves().size(), 2u);
  PlotFrame(session, first.surface, {});  // add-to-plot draws a frame over the curves: they stay
  EXPECT_EQ(record.Curves().size(), 2u);
  EXPECT_EQ(record.Frame()->Parameters(), TViewParameters{});

  PlotFile(session, second.surface, {}, path, 0);
  EXPECT_TRUE(record.Follows(second.surface));
  EXPECT_FALSE(record.Frame());
  EXPECT_EQ(record.Curves().size(), 1u);
  NewPicture(session, second.surface);
  EXPECT_TRUE(record.Curves().empty());
}

// PlotFile's record of a curve is the curve's pixels on the picture, column by column.
TEST(PicturePixels, PlotFileRecordsTheCurvesPixels) {
  const struct {
    const char* name;
    TViewParameters view;
  } views[] = {{"defaults", {}},
               {"zoomed", {-300, 7.0F, 40, 0.5F}},
               {"leftward", {790, -2.0F, 0, 1.0F}},
               {"beyond a pixel per channel", {0, 40.0F, 0, 1.0F}}};
  QByteArray text = "1 2 3 4\n";
  for (int k = 0; k < 3000; ++k) text += QByteArray::number((k * 7919) % 40000 + (k % 50 == 0 ? 20000 : 0)) + "\n";
  test::ScratchDir dir;
  const QString path = dir.Write("saw.dat", text);
  for (const auto& v : views) {
    test::FakeDesktop desktop;
    PlotDocument session_document;
    DrawingContext session(session_document, desktop);
    Canvas canvas;
    NewPicture(session, canvas.surface);
    PlotFile(session, canvas.surface, v.view, path, 0);
    ASSERT_EQ(session.Pixels.Curves().size(), 1u);
    // Below the legend, where only the curve is green.
    std::map<int, RowSpan> recorded;
    for (const auto& [x, span] : RecordedSpans(session.Pixels.Curves().front(), 913)) {
      if (span.bottom < 60) continue;
      recorded[x] = {std::max(span.top, 60), span.bottom};
    }
    const std::map<int, RowSpan> painted = PaintedSpans(canvas, colours::kGreen, 60);
    EXPECT_FALSE(painted.empty()) << v.name;
    EXPECT_EQ(recorded, painted) << v.name << "\nrecorded " << Describe(recorded) << "\npainted " << Describe(painted);
  }
}

// A flat line of 1400 at row 615 across columns 10 to 35 (the fixture of the window tests).
QString FlatSpectrum(const test::ScratchDir& dir) {
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += "1400\n";
  return dir.Write("flat.dat", text);
}

// Near a curve the file's count at the column's channel follows it; past the
// curve's last channel (and before channel 0) there is none.
TEST(PointerStatusText, ChannelCountAndTheFileWithinThreePixels) {
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  test::ScratchDir dir;
  const QString path = FlatSpectrum(dir);
  Canvas canvas;
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 615), "");  // nothing drawn yet
  NewPicture(session, canvas.surface);
  PlotFrame(session, canvas.surface, {});
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 615), QStringLiteral("能量：115  电子数：1400"));
  PlotFile(session, canvas.surface, {}, path, 0);
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      {20, 615, "能量：115  电子数：1400  文件：flat.dat  计数：1400"},
      {20, 612, "能量：115  电子数：1820  文件：flat.dat  计数：1400"},
      {20, 611, "能量：115  电子数：1960"},
      {20, 618, "能量：115  电子数：980  文件：flat.dat  计数：1400"},
      {20, 619, "能量：115  电子数：840"},
      {38, 615, "能量：322  电子数：1400  文件：flat.dat"},
      {39, 615, "能量：334  电子数：1400"},
      {37, 617, "能量：311  电子数：1120  文件：flat.dat"},
      {7, 600, "能量：-34  电子数：3500  文件：flat.dat"},
      {6, 600, "能量：-46  电子数：3500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointerStatusText(session.Pixels, c.x, c.y), QString::fromUtf8(c.text)) << c.x << "," << c.y;
  }
}

// The status line reads as the tooltip does: a calibrated line, with the
// file and its count when the pointer is near a curve; the log axis's count.
TEST(PointerStatusText, CalibratedAndLog) {
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  test::ScratchDir dir;
  const QString path = FlatSpectrum(dir);
  Calibration calibration{100.0, 0.5, 0.0};
  Canvas canvas;
  NewPicture(session, canvas.surface);
  PlotFrame(session, canvas.surface, {});
  PlotFile(session, canvas.surface, {}, path, 0);
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 615, &calibration),
            QStringLiteral("能量：157.5 eV  道：115  电子数：1400  文件：flat.dat  计数：1400"));
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 615),
            QStringLiteral("能量：115  电子数：1400  文件：flat.dat  计数：1400"));
  EXPECT_EQ(PointerStatusText(session.Pixels, 39, 615, &calibration),
            QStringLiteral("能量：267.0 eV  道：334  电子数：1400"));
  TViewParameters log_view;
  log_view.YLog = true;
  // A log frame (no curve: the rows of a log curve are the drawing's own matter).
  NewPicture(session, canvas.surface);
  PlotFrame(session, canvas.surface, log_view);
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 425), QStringLiteral("能量：115  电子数：100"));
  EXPECT_EQ(PointerStatusText(session.Pixels, 20, 425, &calibration),
            QStringLiteral("能量：157.5 eV  道：115  电子数：100"));
}

// The count near a curve is the file's count at ChannelAt(x), read from the
// record, whatever the pointer's height: a ramp (count 10 * channel) at the
// default zoom (about twelve channels a column) and zoomed in (46: columns
// between channels give the next channel).
TEST(PointerStatusText, TheCountFollowsTheCurve) {
  test::FakeDesktop desktop;
  PlotDocument session_document;
  DrawingContext session(session_document, desktop);
  test::ScratchDir dir;
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += QByteArray::number(10 * i) + "\n";
  const QString path = dir.Write("ramp.dat", text);
  for (const float zoom : {1.0F, 46.0F}) {
    const TViewParameters view{0, zoom, 0, 5.0F};
    Canvas canvas;
    NewPicture(session, canvas.surface);
    PlotFrame(session, canvas.surface, view);
    PlotFile(session, canvas.surface, view, path, 0);
    const PlotMapping& mapping = *session.Pixels.Frame();
    const CurvePixels& curve = session.Pixels.Curves().front();
    int checked = 0;
    for (int x = 11; x < 913; ++x) {
      const RowSpan span = curve.Column(x);
      const std::int64_t channel = mapping.ChannelAt(x);
      if (span.Empty() || channel >= 300) continue;
      const QString status = PointerStatusText(session.Pixels, x, span.top - 2);
      EXPECT_TRUE(status.endsWith(QStringLiteral("  文件：ramp.dat  计数：") + QString::number(10 * channel)))
          << zoom << " " << x << " " << status.toStdString();
      ++checked;
    }
    EXPECT_GT(checked, 20) << zoom;
    // Away from the curve, no count.
    EXPECT_FALSE(PointerStatusText(session.Pixels, 500, 5).contains(QStringLiteral("计数")));
  }
}

}  // namespace
}  // namespace qkt
