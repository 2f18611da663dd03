// The record of what a picture shows: the rows each curve painted per column
// (against the surface's own pixels), the distance to a curve, the curve under
// the pointer, and the status line's text.
#include "plot/picture_trace.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <map>

#include "platform/plot_surface.h"
#include "plot/plot_rendering.h"
#include "plot/plot_state.h"
#include "tests/support/canvas.h"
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

// The trace's spans over the canvas's columns and a few beyond.
std::map<int, RowSpan> TracedSpans(const CurveTrace& trace, int width) {
  std::map<int, RowSpan> spans;
  for (int x = -3; x < width + 3; ++x) {
    const RowSpan span = trace.Column(x);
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

// Lines of every slope and direction, inside, across and far beyond a small
// bitmap: the trace holds exactly the rows the surface paints in each column.
TEST(CurveTrace, LinesCoverTheRowsTheSurfacePaints) {
  Canvas canvas(QSize(40, 30));
  std::vector<std::array<int, 4>> lines = {
      {5, 10, 30, 10},   {30, 10, 5, 10},   {7, 2, 7, 25},     {7, 25, 7, 2},       {0, 0, 39, 29},
      {39, 29, 0, 0},    {3, 27, 36, 1},    {10, 0, 12, 29},   {12, 29, 10, 0},     {-20, 15, 60, 16},
      {20, -50, 21, 80}, {-5, -5, 45, 35},  {20, 5, 21, 5},    {20, 5, 20, 6},      {20, 5, 21, 6},
      {INT_MIN, 5, INT_MAX, 20},           {20, INT_MIN, 21, INT_MAX},             {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {INT_MAX, 3, -3, 12},                {15, INT_MAX, 25, -100000},             {-1000000, 20, 39, 21}};
  // And a fixed spread of short lines around the bitmap (a linear congruential sequence).
  std::uint32_t state = 12345;
  const auto next = [&state](int low, int high) {
    state = state * 1664525u + 1013904223u;
    return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  for (int i = 0; i < 3000; ++i) lines.push_back({next(-20, 60), next(-20, 50), next(-20, 60), next(-20, 50)});

  for (const auto& [x0, y0, x1, y1] : lines) {
    canvas.surface.SetBrushColour(colours::kWhite);
    canvas.surface.FillRect(0, 0, 40, 30);
    canvas.surface.SetPenColour(colours::kRed);
    canvas.surface.MoveTo(x0, y0);
    canvas.surface.LineTo(x1, y1);
    CurveTrace trace(QStringLiteral("line"));
    trace.AddLine(x0, y0, x1, y1, 40, 30);
    const std::map<int, RowSpan> painted = PaintedSpans(canvas, colours::kRed);
    const std::map<int, RowSpan> traced = TracedSpans(trace, 40);
    ASSERT_EQ(traced, painted) << "line " << x0 << "," << y0 << " - " << x1 << "," << y1 << "\ntraced  " << Describe(traced)
                               << "\npainted " << Describe(painted);
  }
}

// Polylines that run rightward as curves do (a column at a time, now and then
// several), through and beyond a small bitmap: the trace of all their lines
// is the rows the surface paints, column by column.
TEST(CurveTrace, PolylinesCoverTheRowsTheSurfacePaints) {
  std::uint32_t state = 54321;
  const auto next = [&state](int low, int high) {
    state = state * 1664525u + 1013904223u;
    return low + static_cast<int>((state >> 8) % static_cast<std::uint32_t>(high - low + 1));
  };
  Canvas canvas(QSize(40, 30));
  for (int polyline = 0; polyline < 300; ++polyline) {
    canvas.surface.SetBrushColour(colours::kWhite);
    canvas.surface.FillRect(0, 0, 40, 30);
    canvas.surface.SetPenColour(colours::kRed);
    CurveTrace trace(QStringLiteral("polyline"));
    int x = next(-10, 10);
    int y = next(-20, 50);
    canvas.surface.MoveTo(x, y);
    for (int point = 0; point < 200; ++point) {
      const int step = next(0, 9);
      const int x1 = x + (step < 6 ? 0 : step < 9 ? 1 : next(2, 5));
      const int y1 = next(0, 3) == 0 ? next(-40, 70) : std::clamp(y + next(-4, 4), -40, 70);
      canvas.surface.LineTo(x1, y1);
      trace.AddLine(x, y, x1, y1, 40, 30);
      x = x1;
      y = y1;
    }
    const std::map<int, RowSpan> painted = PaintedSpans(canvas, colours::kRed);
    const std::map<int, RowSpan> traced = TracedSpans(trace, 40);
    ASSERT_EQ(traced, painted) << "polyline " << polyline << "\ntraced  " << Describe(traced) << "\npainted "
                               << Describe(painted);
  }
}

TEST(CurveTrace, LinesBesideTheBitmapLeaveTheColumnAlone) {
  CurveTrace trace(QStringLiteral("column"));
  trace.AddLine(5, 10, 5, 20, 40, 30);
  trace.AddLine(5, -50, 5, -10, 40, 30);  // wholly above
  trace.AddLine(5, 31, 5, 80, 40, 30);    // wholly below
  trace.AddLine(5, 12, 5, 12, 40, 30);    // no pixel
  EXPECT_EQ(trace.Column(5), (RowSpan{10, 19}));
  trace.AddLine(5, 25, 5, 100, 40, 30);  // partly inside
  EXPECT_EQ(trace.Column(5), (RowSpan{10, 29}));
  trace.AddLine(-3, 5, -3, 6, 40, 30);  // left of it
  trace.AddLine(40, 5, 40, 6, 40, 30);  // right of it
  EXPECT_EQ(trace.Column(5), (RowSpan{10, 29}));
  EXPECT_TRUE(trace.Column(-3).Empty());
  EXPECT_TRUE(trace.Column(40).Empty());
}

TEST(CurveTrace, DistanceToTheNearestPaintedPixel) {
  CurveTrace trace(QStringLiteral("flat"));
  trace.AddLine(5, 10, 30, 10, 100, 100);  // columns 5 to 29 of row 10
  const struct {
    int x, y;
    std::optional<std::int64_t> distance;
  } cases[] = {{10, 10, 0},          {10, 13, 9},  {10, 7, 9},          {10, 14, std::nullopt}, {10, 6, std::nullopt},
               {32, 10, 9},          {31, 12, 8},  {32, 11, std::nullopt}, {33, 10, std::nullopt}, {2, 10, 9},
               {1, 10, std::nullopt}, {3, 12, 8}, {-1000, 10, std::nullopt}, {INT_MAX, INT_MIN, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(trace.DistanceSquared(c.x, c.y, kCurveHitRadius), c.distance) << c.x << "," << c.y;
  }
}

TEST(PictureTrace, TheNearestCurveAndOnATieTheOneOnTop) {
  Canvas canvas;
  PictureTrace trace;
  trace.CurveStarted(canvas.surface, "/a/lower.dat").AddLine(5, 10, 30, 10, 913, 645);
  trace.CurveStarted(canvas.surface, "/a/upper.dat").AddLine(5, 12, 30, 12, 913, 645);
  EXPECT_EQ(trace.CurveNear(10, 11), "/a/upper.dat");  // both 1 away: the later lies on top
  EXPECT_EQ(trace.CurveNear(10, 9), "/a/lower.dat");
  EXPECT_EQ(trace.CurveNear(10, 14), "/a/upper.dat");
  EXPECT_EQ(trace.CurveNear(10, 16), "");
  EXPECT_EQ(trace.CurveNear(10, 11, 0), "");
}

// Blanking, a frame and a curve keep the record of the surface drawn on; another surface starts afresh.
TEST(PictureTrace, FollowsTheSurfaceDrawnOn) {
  ResetSharedState();
  test::ScratchDir dir;
  const QString path = dir.Write("flat.dat", "1 2 3 4\n1400\n1400\n1400\n");
  Canvas first;
  Canvas second;
  const PictureTrace& trace = SharedState().Trace;
  ClearSurface(first.surface);
  EXPECT_TRUE(trace.Follows(first.surface));
  EXPECT_FALSE(trace.Frame());
  PlotFrame(first.surface, {3, 2.0F, 4, 5.0F});
  ASSERT_TRUE(trace.Frame());
  EXPECT_EQ(trace.Frame()->Parameters(), (TViewParameters{3, 2.0F, 4, 5.0F}));
  EXPECT_EQ(trace.Frame()->Height(), 645);
  PlotFile(first.surface, {3, 2.0F, 4, 5.0F}, path, 0);
  PlotFile(first.surface, {3, 2.0F, 4, 5.0F}, path, 1);
  EXPECT_EQ(trace.Curves().size(), 2u);
  PlotFrame(first.surface, {});  // add-to-plot draws a frame over the curves: they stay
  EXPECT_EQ(trace.Curves().size(), 2u);
  EXPECT_EQ(trace.Frame()->Parameters(), TViewParameters{});

  PlotFile(second.surface, {}, path, 0);
  EXPECT_TRUE(trace.Follows(second.surface));
  EXPECT_FALSE(trace.Frame());
  EXPECT_EQ(trace.Curves().size(), 1u);
  ClearSurface(second.surface);
  EXPECT_TRUE(trace.Curves().empty());
}

// PlotFile's record of a curve is the curve's pixels on the picture, column by column.
TEST(PictureTrace, PlotFileRecordsTheCurvesPixels) {
  const struct {
    const char* name;
    TViewParameters view;
  } views[] = {{"defaults", {}}, {"zoomed", {-300, 7.0F, 40, 0.5F}}, {"leftward", {790, -2.0F, 0, 1.0F}},
               {"beyond a pixel per channel", {0, 40.0F, 0, 1.0F}}};
  QByteArray text = "1 2 3 4\n";
  for (int k = 0; k < 3000; ++k) text += QByteArray::number((k * 7919) % 40000 + (k % 50 == 0 ? 20000 : 0)) + "\n";
  test::ScratchDir dir;
  const QString path = dir.Write("saw.dat", text);
  for (const auto& v : views) {
    ResetSharedState();
    Canvas canvas;
    ClearSurface(canvas.surface);
    PlotFile(canvas.surface, v.view, path, 0);
    ASSERT_EQ(SharedState().Trace.Curves().size(), 1u);
    // Below the legend, where only the curve is green.
    std::map<int, RowSpan> traced;
    for (const auto& [x, span] : TracedSpans(SharedState().Trace.Curves().front(), 913)) {
      if (span.bottom < 60) continue;
      traced[x] = {std::max(span.top, 60), span.bottom};
    }
    const std::map<int, RowSpan> painted = PaintedSpans(canvas, colours::kGreen, 60);
    EXPECT_FALSE(painted.empty()) << v.name;
    EXPECT_EQ(traced, painted) << v.name << "\ntraced  " << Describe(traced) << "\npainted " << Describe(painted);
  }
}

// A flat line of 1400 at row 615 across columns 10 to 35 (the fixture of the window tests).
TEST(PointerStatusText, ChannelCountAndTheFileWithinThreePixels) {
  ResetSharedState();
  test::ScratchDir dir;
  QByteArray text = "100 10 -5 4\n";
  for (int i = 0; i < 300; ++i) text += "1400\n";
  const QString path = dir.Write("flat.dat", text);
  Canvas canvas;
  EXPECT_EQ(PointerStatusText(SharedState().Trace, 20, 615), "");  // nothing drawn yet
  ClearSurface(canvas.surface);
  PlotFrame(canvas.surface, {});
  EXPECT_EQ(PointerStatusText(SharedState().Trace, 20, 615), QStringLiteral("能量：115  电子数：1400"));
  PlotFile(canvas.surface, {}, path, 0);
  const struct {
    int x, y;
    const char* text;
  } cases[] = {
      {20, 615, "能量：115  电子数：1400  文件：flat.dat"}, {20, 612, "能量：115  电子数：1820  文件：flat.dat"},
      {20, 611, "能量：115  电子数：1960"},                {20, 618, "能量：115  电子数：980  文件：flat.dat"},
      {20, 619, "能量：115  电子数：840"},                 {38, 615, "能量：322  电子数：1400  文件：flat.dat"},
      {39, 615, "能量：334  电子数：1400"},                {37, 617, "能量：311  电子数：1120  文件：flat.dat"},
      {7, 600, "能量：-34  电子数：3500  文件：flat.dat"}, {6, 600, "能量：-46  电子数：3500"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointerStatusText(SharedState().Trace, c.x, c.y), QString::fromUtf8(c.text)) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace qkt
