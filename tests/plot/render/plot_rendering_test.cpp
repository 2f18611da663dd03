// Drawing the picture: blanking, the frame, and files as curves with legend
// entries, with data-format errors reported through the desktop.
#include "plot/render/plot_rendering.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "plot/io/memory_spectrum.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/drawing_context.h"
#include "plot/render/region_counts.h"
#include "tests/plot/printers.h"
#include "tests/support/canvas.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/platform_error.h"
#include "tests/support/printers.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::Canvas;
using test::ErrorOf;
using test::Pixel;
using test::ScratchDir;

// How many file descriptors the process has open.
int OpenDescriptors() {
  return static_cast<int>(
      std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// The pixels (x, first) .. (x, last).
std::vector<std::string> Column(int x, int first, int last) {
  std::vector<std::string> pixels;
  for (int y = first; y <= last; ++y) pixels.push_back(Pixel(x, y));
  return pixels;
}

// Below the legend column: where the curves of these tests run.
const QRect kCurveArea(0, 300, 913, 345);

class PlotRendering : public testing::Test {
 protected:
  void SetUp() override {
    // The descriptors open while each message shows: the file must be closed by then.
    desktop_.during_message = [this] { descriptors_at_message_.push_back(OpenDescriptors()); };
  }

  QString File(const QByteArray& bytes) { return dir_.Write(QStringLiteral("f%1.dat").arg(files_++), bytes); }

  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  std::vector<int> descriptors_at_message_;
  ScratchDir dir_;
  const TViewParameters defaults_{};

 private:
  int files_ = 0;
};

// A spectrum given as arrays (MemorySpectrum) is drawn as a ".dat" file of
// the same header and integer values: the same legend, curve and pixels,
// point i at channel i, in the default view and with every value in view and
// regions gathering counts; the same outcome, and the same counts kept for
// the status line.
TEST_F(PlotRendering, ASpectrumInMemoryDrawsAsTheSameDatFile) {
  const std::vector<double> values = {0, 12, 480, 3100, 9000, 3050, 470, 15, 3, 0, -40, 2147483647, 7, 7, 7};
  auto block = std::make_shared<SpectrumBlock>();
  block->header = "12 0.5 -1.25 3 memory";
  block->values = values;
  block->counts = true;
  block->abscissa = {AbscissaKind::KineticEnergy, std::vector<double>(values.size(), 100.0), std::nullopt};
  QByteArray text = block->header + "\n";
  for (const double v : values) text += QByteArray::number(static_cast<std::int64_t>(v)) + "\n";
  const QString file = File(text);
  TViewParameters all_in_view;
  all_in_view.XZoom = 600.0F;
  all_in_view.YZoom = 0.05F;
  for (const TViewParameters& view : {defaults_, all_in_view}) {
    session_document_.SetRegions({RegionOfInterest{{2, 6}}});
    // What the drawing kept of the curve: the counts for the status line, the regions' rows.
    const auto kept = [this] {
      std::vector<std::optional<std::int32_t>> counts;
      for (std::int64_t channel = 0; channel < 20; ++channel) {
        counts.push_back(session_.Pixels.Curves().back().CountOf(channel));
      }
      // The last row: the region over the curve just drawn (the path and its numbers).
      const QList<QByteArray> rows =
          RegionCsvText(session_.RegionCounts.Rows(session_document_.Regions()), std::nullopt).trimmed().split('\n');
      return std::make_pair(counts, rows.back());
    };
    Canvas from_file;
    Canvas from_memory;
    PlotFrame(session_, from_file.surface, view);
    const CurveOutcome expected = DrawFileCurve(session_, from_file.surface, view, file, 0);
    const auto file_kept = kept();
    PlotFrame(session_, from_memory.surface, view);
    MemorySpectrum spectrum(block);
    spectrum.Open(file);
    const CurveOutcome outcome = DrawCurve(session_, from_memory.surface, view, spectrum, file, 0);
    EXPECT_EQ(outcome.stop.kind, expected.stop.kind);
    EXPECT_EQ(outcome.counts, expected.counts);
    EXPECT_EQ(outcome.counts, static_cast<std::int64_t>(values.size()));
    EXPECT_EQ(kept(), file_kept);
    EXPECT_EQ(test::FirstDifference(from_file.surface.Bitmap(), from_memory.surface.Bitmap()), "");
    EXPECT_GT(from_memory.CountOf(CurveColourFor(0)), 10);
  }
}

// Blanking covers the picture, at the size its bitmap has, whatever the
// control's size is now.
TEST_F(PlotRendering, ClearSurfaceBlanksThePictureAtItsSize) {
  for (const QSize control : {QSize(60, 50), QSize(300, 200)}) {
    SCOPED_TRACE(testing::Message() << control.width() << "x" << control.height());
    Canvas canvas({100, 80});
    canvas.surface.SetBrushColour(colours::kRed);
    canvas.surface.FillRect(0, 0, 100, 80);
    canvas.size = control;
    ClearSurface(session_, canvas.surface);
    EXPECT_EQ(canvas.surface.BrushColour(), colours::kWhite);
    EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(100, 80));
    EXPECT_EQ(canvas.CountOf(colours::kWhite), 100 * 80);
  }
}

TEST_F(PlotRendering, NewPictureTakesTheControlSizeOfTheMoment) {
  Canvas canvas;
  PlotFrame(session_, canvas.surface, defaults_);
  canvas.surface.SetBrushColour(colours::kRed);
  canvas.size = {1200, 800};
  NewPicture(session_, canvas.surface);
  EXPECT_EQ(canvas.surface.Bitmap().size(), QSize(1200, 800));
  EXPECT_EQ(canvas.surface.BrushColour(), colours::kWhite);
  EXPECT_TRUE(canvas.InkBox().isEmpty());  // all white
}

// After the control changed size, drawing onto the picture that is kept
// (add-to-plot) maps with the picture's own size: the frame, its tick labels
// and the curves land exactly where they would had the control never changed,
// labels as far right as the curves, beyond the control's width too.
TEST_F(PlotRendering, AKeptPictureMapsWithItsOwnSize) {
  QByteArray counts = "100 10 -5 4\n";
  for (int k = 0; k < 12000; ++k) counts += QByteArray::number(1400 + (k % 50) * 140) + "\n";
  const QString file = File(counts);
  Canvas unchanged;
  PlotFrame(session_, unchanged.surface, defaults_);
  PlotFile(session_, unchanged.surface, defaults_, file, 0);
  PlotFrame(session_, unchanged.surface, defaults_);
  PlotFile(session_, unchanged.surface, defaults_, file, 1);
  for (const QSize control : {QSize(600, 400), QSize(1500, 900)}) {
    SCOPED_TRACE(testing::Message() << control.width() << "x" << control.height());
    Canvas canvas;
    PlotFrame(session_, canvas.surface, defaults_);
    PlotFile(session_, canvas.surface, defaults_, file, 0);
    canvas.size = control;
    PlotFrame(session_, canvas.surface, defaults_);
    PlotFile(session_, canvas.surface, defaults_, file, 1);
    ASSERT_EQ(canvas.surface.Bitmap().size(), QSize(913, 645));
    EXPECT_TRUE(canvas.surface.Bitmap() == unchanged.surface.Bitmap());
    // The last tick label, "10000" at column 879, and the curve beyond column 600.
    EXPECT_FALSE(canvas.InkBox({879, 627, 30, 18}).isEmpty());
    EXPECT_FALSE(canvas.PixelsOf(colours::kOlive, {700, 300, 213, 345}).empty());
  }
}

TEST_F(PlotRendering, FrameWithTheDefaults) {
  Canvas canvas;
  canvas.surface.SetPenColour(colours::kRed);
  canvas.surface.SetFontColour(colours::kBlue);
  PlotFrame(session_, canvas.surface, defaults_);
  EXPECT_EQ(canvas.surface.PenColour(), colours::kBlack);
  EXPECT_EQ(canvas.surface.FontColour(), colours::kBlack);
  // The baseline from the origin column to the right edge.
  std::vector<std::string> baseline;
  for (int x = 10; x < 913; ++x) baseline.push_back(Pixel(x, 625));
  EXPECT_EQ(canvas.PixelsOf(colours::kBlack, {0, 625, 913, 1}), baseline);
  EXPECT_EQ(canvas.InkBox({0, 600, 913, 26}), QRect(10, 625, 903, 1));
  // The column caption, written from (200, 10).
  const QRect caption = canvas.InkBox({0, 0, 913, 600});
  EXPECT_GE(caption.left(), 200);
  EXPECT_LT(caption.right(), 400);
  EXPECT_GE(caption.top(), 10);
  EXPECT_LT(caption.bottom(), 30);
  // Tick labels "0" to "10000" from row 627.
  const int columns[] = {10, 96, 183, 270, 357, 444, 531, 618, 705, 792, 879};
  for (const int column : columns) {
    const QRect label = canvas.InkBox({column, 627, 30, 18});
    EXPECT_FALSE(label.isEmpty()) << column;
    EXPECT_GE(label.left(), column);
    EXPECT_GE(label.top(), 627);
    EXPECT_TRUE(canvas.InkBox({column - 6, 627, 6, 18}).isEmpty() || column == 10) << column;
  }
}

TEST_F(PlotRendering, FrameWithZoomZeroStopsBeforeTheLabels) {
  Canvas canvas;
  EXPECT_EQ(ErrorOf([&] {
              PlotFrame(session_, canvas.surface, {0, 0.0F, 0, 1.0F});
            }),
            "Floating point division by zero");
  EXPECT_EQ(canvas.InkBox({0, 625, 913, 1}), QRect(10, 625, 903, 1));
  EXPECT_FALSE(canvas.InkBox({0, 0, 913, 600}).isEmpty());
  EXPECT_TRUE(canvas.InkBox({0, 626, 913, 19}).isEmpty());
}

TEST_F(PlotRendering, FrameFollowsTheShifts) {
  Canvas canvas;
  PlotFrame(session_, canvas.surface, {100, 1.0F, 20, 1.0F});
  EXPECT_EQ(canvas.InkBox({0, 580, 913, 26}), QRect(110, 605, 803, 1));
  EXPECT_FALSE(canvas.InkBox({110, 607, 30, 18}).isEmpty());
}

TEST_F(PlotRendering, SingleCountIsAVerticalSegmentAtTheOriginColumn) {
  Canvas canvas;
  PlotFile(session_, canvas.surface, defaults_, File("1 2 3 4\r\n1400\r\n"), 0);
  // From the curve start (10, 595) to (10, 615), the end point unpainted.
  EXPECT_EQ(canvas.PixelsOf(colours::kGreen, kCurveArea), Column(10, 595, 614));
  EXPECT_EQ(canvas.InkBox(kCurveArea), QRect(10, 595, 1, 20));
  EXPECT_EQ(canvas.surface.PenPosition(), QPoint(10, 615));
  EXPECT_EQ(session_.HeaderLine, "1 2 3 4");
  EXPECT_TRUE(desktop_.messages.empty());
}

TEST_F(PlotRendering, CurveThroughEveryCount) {
  Canvas canvas;
  QByteArray counts = "h\r\n";
  for (int k = 0; k < 20; ++k) counts += "0\r\n";
  PlotFile(session_, canvas.surface, defaults_, File(counts), 0);
  // Down to the baseline at channel 0, then along it: channel 12 reaches column 11.
  EXPECT_EQ(canvas.PixelsOf(colours::kGreen, kCurveArea), Column(10, 595, 625));
  EXPECT_EQ(canvas.surface.PenPosition(), QPoint(11, 625));
}

TEST_F(PlotRendering, CurveFollowsTheViewParameters) {
  Canvas canvas;
  PlotFile(session_, canvas.surface, {100, 2.5F, -5, 2.0F}, File("h\n0\n1400\n"), 0);
  // Start (110, 600); channel 0 count 0 at (110, 630); channel 1 count 1400 at (110, 610).
  EXPECT_EQ(canvas.PixelsOf(colours::kGreen, kCurveArea), Column(110, 600, 630));
  EXPECT_EQ(canvas.surface.PenPosition(), QPoint(110, 610));
}

TEST_F(PlotRendering, ColourCycle) {
  const struct {
    std::int32_t n;
    Colour colour;
  } cases[] = {{0, colours::kGreen},  {1, colours::kOlive},  {2, colours::kPurple},     {3, colours::kNavy},
               {4, colours::kRed},    {5, colours::kBlue},   {6, colours::kBlack},      {7, colours::kGreen},
               {13, colours::kBlack}, {14, colours::kGreen}, {INT_MAX, colours::kOlive}};
  const QString path = File("h\r\n1400\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(CurveColourFor(c.n), c.colour);
    Canvas canvas;
    PlotFile(session_, canvas.surface, defaults_, path, c.n);
    EXPECT_EQ(session_.CurveColour, c.colour);
    EXPECT_EQ(canvas.surface.PenColour(), c.colour);
    EXPECT_EQ(canvas.surface.FontColour(), c.colour);
    EXPECT_EQ(canvas.PixelsOf(c.colour, kCurveArea), Column(10, 595, 614));
  }
}

// The picture of a legend entry alone: `text` in `colour` at `slot` on a blank surface.
QImage LegendAlone(const QString& text, Colour colour, QPoint slot) {
  Canvas canvas;
  canvas.surface.SetFontColour(colour);
  canvas.surface.TextOut(slot.x(), slot.y(), text);
  return canvas.surface.Bitmap();
}

TEST_F(PlotRendering, LegendEntriesWithoutCounts) {
  const struct {
    std::int32_t n;
    QPoint slot;
  } cases[] = {{0, {200, 25}}, {1, {200, 40}}, {2, {200, 55}}, {37, {350, 35}}};
  const QString path = File("100 10 -5 4\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    Canvas canvas;
    PlotFile(session_, canvas.surface, defaults_, path, c.n);
    EXPECT_EQ(canvas.surface.Bitmap(), LegendAlone("100 10 -5 4", CurveColourFor(c.n), c.slot));
  }
  EXPECT_TRUE(desktop_.messages.empty());
}

// With file names in the legend, each line starts with its file's name
// without the folder; a file without a header line shows its name alone.
TEST_F(PlotRendering, LegendNamesStartEachLineWithTheFileName) {
  TViewParameters named;
  named.LegendNames = true;
  const struct {
    std::int32_t n;
    QPoint slot;
    QByteArray header;
    QString line;
  } cases[] = {{0, {200, 25}, "100 10 -5 4\r\n", "f0.dat  100 10 -5 4"},
               {1, {200, 40}, "100 10 -5 4\r\n", "f1.dat  100 10 -5 4"},
               {2, {200, 55}, "\r\n", "f2.dat"},
               {37, {350, 35}, "\xCA\xFD\xBE\xDD\r\n", QStringLiteral("f3.dat  数据")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const QString path = File(c.header);
    Canvas canvas;
    PlotFile(session_, canvas.surface, named, path, c.n);
    EXPECT_EQ(test::FirstDifference(LegendAlone(c.line, CurveColourFor(c.n), c.slot), canvas.surface.Bitmap()), "");
  }
  EXPECT_TRUE(desktop_.messages.empty());
}

// A legend column is as wide as its longest line and a gap of 10 pixels
// (never narrower than the usual 150), so the next column starts past it;
// a new picture starts with the usual widths again. A picture 160 pixels
// high holds four lines a column (slots 25, 40, 55, 70).
TEST_F(PlotRendering, LegendColumnsWidenToTheirLongestLine) {
  TViewParameters named;
  named.LegendNames = true;
  const QSize size(913, 160);
  const QStringList names = {
      "a.dat", "a_rather_long_name_for_a_spectrum_of_the_night_run.dat", "c.dat", "d.dat", "e.dat", "f.dat"};
  Canvas canvas(size);
  ClearSurface(session_, canvas.surface);
  Canvas expected(size);
  int widest = 0;
  for (int n = 0; n < 4; ++n) widest = std::max(widest, expected.surface.TextWidth(names[n] + "  100 10 -5 4"));
  const int second = 200 + std::max(150, widest + 10);
  ASSERT_GT(second, 350);
  for (int n = 0; n < 6; ++n) {
    const QString path = dir_.Write(names[n], "100 10 -5 4\r\n");
    PlotFile(session_, canvas.surface, named, path, n);
    expected.surface.SetFontColour(CurveColourFor(n));
    expected.surface.TextOut(n < 4 ? 200 : second, 25 + 15 * (n % 4), names[n] + "  100 10 -5 4");
  }
  EXPECT_EQ(test::FirstDifference(expected.surface.Bitmap(), canvas.surface.Bitmap()), "");
  // Nothing overprints: the long line keeps every pixel of its own.
  const QString long_line = names[1] + "  100 10 -5 4";
  Canvas alone_canvas(size);
  alone_canvas.surface.SetFontColour(colours::kOlive);
  alone_canvas.surface.TextOut(200, 40, long_line);
  EXPECT_EQ(canvas.PixelsOf(colours::kOlive), alone_canvas.PixelsOf(colours::kOlive));

  // A new picture: the fifth line goes to the usual second column.
  ClearSurface(session_, canvas.surface);
  PlotFile(session_, canvas.surface, named, dir_.Path(names[4]), 4);
  Canvas fresh(size);
  fresh.surface.SetFontColour(colours::kRed);
  fresh.surface.TextOut(350, 25, names[4] + "  100 10 -5 4");
  EXPECT_EQ(test::FirstDifference(fresh.surface.Bitmap(), canvas.surface.Bitmap()), "");
}

TEST_F(PlotRendering, LegendTextIsDecodedAndEndsAtANul) {
  Canvas gbk;
  PlotFile(session_, gbk.surface, defaults_, File("\xCA\xFD\xBE\xDD 1 2 3\r\n"), 0);
  EXPECT_EQ(gbk.surface.Bitmap(), LegendAlone(QStringLiteral("数据 1 2 3"), colours::kGreen, {200, 25}));
  Canvas nul;
  PlotFile(session_, nul.surface, defaults_, File(QByteArray("ab\0cd\r\n", 7)), 0);
  EXPECT_EQ(nul.surface.Bitmap(), LegendAlone("ab", colours::kGreen, {200, 25}));
}

TEST_F(PlotRendering, EmptyFileDrawsNothing) {
  Canvas canvas;
  session_.HeaderLine = "previous";
  PlotFile(session_, canvas.surface, defaults_, File(""), 0);
  EXPECT_EQ(session_.HeaderLine, "");
  EXPECT_TRUE(canvas.InkBox(canvas.surface.Bitmap().rect()).isEmpty());
  EXPECT_TRUE(desktop_.messages.empty());
}

TEST_F(PlotRendering, FormatErrorMessageText) {
  EXPECT_EQ(FormatErrorMessage(QStringLiteral("C:/数据/a.dat"), 2),
            QStringLiteral("出错文件为：C:/数据/a.dat，位置在第2行\n是否在继续进行的同时还查看这个文件?"));
  EXPECT_EQ(FormatErrorMessage(QStringLiteral("/x"), 2147483648),
            QStringLiteral("出错文件为：/x，位置在第2147483648行\n是否在继续进行的同时还查看这个文件?"));
}

TEST_F(PlotRendering, FormatErrorKeepsThePointsDrawn) {
  Canvas canvas;
  const QString path = File("h\r\n12.5\r\n7\r\n");
  const int descriptors = OpenDescriptors();
  PlotFile(session_, canvas.surface, defaults_, path, 0);
  // The segment to the first count, 12 (row 624), stays.
  EXPECT_EQ(canvas.PixelsOf(colours::kGreen, kCurveArea), Column(10, 595, 623));
  ASSERT_EQ(desktop_.messages.size(), 1U);
  const MessageRequest& message = desktop_.messages[0];
  EXPECT_EQ(message.text, FormatErrorMessage(path, 2));
  EXPECT_EQ(message.caption, QStringLiteral("数据格式错误"));
  EXPECT_EQ(message.buttons, MessageButtons::OkCancel);
  EXPECT_EQ(message.icon, MessageIcon::None);
  EXPECT_EQ(message.default_answer, MessageAnswer::Ok);
  EXPECT_TRUE(desktop_.opened.empty());  // answered Cancel
  // The file is closed before the user is asked, and stays closed.
  EXPECT_EQ(descriptors_at_message_[0], descriptors);
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(PlotRendering, AnsweringOkOpensTheFile) {
  desktop_.default_answer = MessageAnswer::Ok;
  Canvas canvas;
  const QString path = File("h\r\n1,000\r\n");
  PlotFile(session_, canvas.surface, defaults_, path, 3);
  ASSERT_EQ(desktop_.messages.size(), 1U);
  EXPECT_EQ(desktop_.messages[0].text, FormatErrorMessage(path, 2));
  EXPECT_EQ(desktop_.opened, QStringList{path});
}

TEST_F(PlotRendering, UnreadableFileDrawsThePreviousHeader) {
  const QString fifo = dir_.Path("pipe.dat");  // exists, but cannot be read as a file
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString paths[] = {fifo, dir_.Path("vanished.dat"), dir_.Root()};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    desktop_.messages.clear();
    Canvas canvas;
    Canvas expected;
    const QString good = File("PREV 1 2 3\r\n");
    PlotFile(session_, canvas.surface, defaults_, good, 0);
    PlotFile(session_, expected.surface, defaults_, good, 0);
    PlotFile(session_, canvas.surface, defaults_, path, 1);
    expected.surface.SetFontColour(colours::kOlive);
    expected.surface.TextOut(200, 40, QStringLiteral("PREV 1 2 3"));
    EXPECT_EQ(canvas.surface.Bitmap(), expected.surface.Bitmap());
    EXPECT_EQ(canvas.surface.PenColour(), colours::kOlive);
    ASSERT_EQ(desktop_.messages.size(), 1U);
    EXPECT_EQ(desktop_.messages[0].text, FormatErrorMessage(path, 1));
  }
}

TEST_F(PlotRendering, LongHeaderLineReportsOrdinalOne) {
  Canvas canvas;
  const QByteArray header(120, 'h');
  const QString path = File(header + "\r\n5\r\n");
  PlotFile(session_, canvas.surface, defaults_, path, 0);
  EXPECT_EQ(session_.HeaderLine, header.first(99));
  EXPECT_EQ(canvas.surface.Bitmap(), LegendAlone(QString(99, u'h'), colours::kGreen, {200, 25}));
  ASSERT_EQ(desktop_.messages.size(), 1U);
  EXPECT_EQ(desktop_.messages[0].text, FormatErrorMessage(path, 1));
}

TEST_F(PlotRendering, HeightHundredFailsBeforeTheLegend) {
  Canvas canvas({913, 100});
  ClearSurface(session_, canvas.surface);
  const int descriptors = OpenDescriptors();
  EXPECT_EQ(ErrorOf([&] { PlotFile(session_, canvas.surface, defaults_, File("header\r\n5\r\n"), 2); }),
            "Division by zero");
  EXPECT_EQ(session_.HeaderLine, "header");  // read before the failure
  EXPECT_EQ(canvas.surface.FontColour(), colours::kPurple);
  EXPECT_TRUE(canvas.InkBox(canvas.surface.Bitmap().rect()).isEmpty());
  EXPECT_TRUE(desktop_.messages.empty());
  EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(PlotRendering, FrameAfterACurveIsBlackAgain) {
  Canvas canvas;
  PlotFile(session_, canvas.surface, defaults_, File("h\r\n1400\r\n"), 0);
  PlotFrame(session_, canvas.surface, defaults_);
  EXPECT_EQ(canvas.surface.PenColour(), colours::kBlack);
  EXPECT_EQ(canvas.surface.FontColour(), colours::kBlack);
  EXPECT_EQ(canvas.At(500, 625), colours::kBlack);
  EXPECT_EQ(canvas.At(10, 600), colours::kGreen);
}

// PlotFile skips work for points beside the picture; what it draws, and where
// it leaves the pen, must be what the plain polyline through every point gives.
TEST_F(PlotRendering, CurveEqualsThePlainPolyline) {
  std::vector<std::int32_t> counts;
  std::uint32_t random = 12345;
  for (int k = 0; k < 30000; ++k) {
    random = random * 1103515245u + 12345u;
    const int wave = (k / 700) % 2 == 0 ? 4000 : -2500;  // the curve leaves the picture and comes back
    counts.push_back(wave + static_cast<std::int32_t>(random >> 20) - 2048);
  }
  QByteArray body = "\r\n";  // an empty header: no legend text
  for (const std::int32_t v : counts) body += QByteArray::number(v) + "\r\n";
  const QString whole = File(body);
  const QString broken = File(body + "12x\r\n5\r\n");
  const TViewParameters cases[] = {{},
                                   {-300, 1.0F, 0, 1.0F},
                                   {5000, -1.0F, 0, 1.0F},
                                   {-2000, 3.7F, 100, -2.0F},
                                   {0, 0.0F, 0, 1.0F},
                                   {950, 0.0F, 0, 1.0F},
                                   {-5, 0.0F, 0, 1.0F},
                                   {0, 0.03F, -200, 0.1F},
                                   {0, 1e-4F, 300, 50.0F},
                                   {100, 1.0F, -3000, 1.0F},
                                   {INT_MAX, -FLT_MAX, 0, 1.0F},
                                   {0, 40.0F, 0, 1.0F}};
  for (const TViewParameters& parameters : cases) {
    for (const QString& path : {whole, broken}) {
      SCOPED_TRACE(testing::PrintToString(parameters) + (path == broken ? " broken" : ""));
      Canvas canvas;
      Canvas expected;
      ClearSurface(session_, canvas.surface);
      ClearSurface(session_, expected.surface);
      PlotFile(session_, canvas.surface, parameters, path, 0);
      const PlotMapping mapping(parameters, 913, 645);
      expected.surface.SetPenColour(colours::kGreen);
      expected.surface.MoveTo(mapping.CurveStart().x(), mapping.CurveStart().y());
      for (std::size_t k = 0; k < counts.size(); ++k) {
        expected.surface.LineTo(mapping.MapX(static_cast<std::int64_t>(k)), mapping.MapY(counts[k]));
      }
      if (path == broken) expected.surface.LineTo(mapping.MapX(30000), mapping.MapY(12));
      EXPECT_EQ(canvas.surface.PenPosition(), expected.surface.PenPosition());
      EXPECT_TRUE(canvas.surface.Bitmap() == expected.surface.Bitmap());
    }
  }
  EXPECT_EQ(desktop_.messages.size(), std::size(cases));
}

TEST_F(PlotRendering, ExtremeViewParametersNeverMisbehave) {
  const TViewParameters cases[] = {{INT_MAX, FLT_MAX, INT_MAX, FLT_MAX},
                                   {INT_MIN, -FLT_MAX, INT_MIN, -FLT_MAX},
                                   {INT_MIN, FLT_TRUE_MIN, INT_MAX, -FLT_TRUE_MIN},
                                   {-5000, 1e-4F, 300, 1e-30F}};
  const QString path = File("h\r\n-2147483648\r\n2147483647\r\n0\r\n5\r\n");
  for (const TViewParameters& parameters : cases) {
    Canvas canvas;
    ClearSurface(session_, canvas.surface);
    PlotFrame(session_, canvas.surface, parameters);
    PlotFile(session_, canvas.surface, parameters, path, 0);
  }
  EXPECT_TRUE(desktop_.messages.empty());
}

struct EveryLabelCase {
  std::int32_t x_shift;
  float x_zoom;
  int width;
  int from;  // the first column whose labels are drawn one by one
};

void PrintTo(const EveryLabelCase& c, std::ostream* os) {
  *os << "XShift " << c.x_shift << " XZoom " << c.x_zoom << " W " << c.width << " from " << c.from;
}

class FrameAgainstEveryLabel : public testing::TestWithParam<EveryLabelCase> {
 protected:
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
};

// The tick labels of the frame against every label of the rule drawn in
// turn with the same text output, in the real font: the rows of the labels
// must match pixel for pixel from column `from` plus the widest label on
// (labels further left are too many to draw one by one).
TEST_P(FrameAgainstEveryLabel, SamePixels) {
  const EveryLabelCase& c = GetParam();
  constexpr int kHeight = 60;
  const int top = kHeight - 18;
  const TViewParameters parameters{c.x_shift, c.x_zoom, 0, 1.0F};
  Canvas frame({c.width, kHeight});
  ClearSurface(session_, frame.surface);
  PlotFrame(session_, frame.surface, parameters);

  Canvas every({c.width, kHeight});
  ClearSurface(session_, every.surface);
  const double bound = (c.width - static_cast<double>(c.x_shift)) / (static_cast<double>(c.x_zoom) * 100.0) + 1.0;
  const double step = ((1.0 / 11.5) * static_cast<double>(c.x_zoom)) * 1000.0;
  const double x0 = c.x_shift + 10.0;
  int drawn = 0;
  for (auto i = std::max<std::int64_t>(0, static_cast<std::int64_t>((c.from - x0) / step) - 2);
       static_cast<double>(i) <= bound; ++i) {
    const auto column = static_cast<std::int64_t>(step * static_cast<double>(i) + x0);
    if (column < c.from || column >= c.width) continue;
    every.surface.TextOut(static_cast<int>(column), top,
                          QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(i * 1000))));
    ++drawn;
  }
  ASSERT_GT(drawn, 0);
  const int compared_from = std::max(0, c.from + every.surface.TextWidth("-2147483648"));
  const QImage expected = every.surface.Bitmap().copy(compared_from, top, c.width - compared_from, kHeight - top);
  EXPECT_TRUE(frame.surface.Bitmap().copy(compared_from, top, c.width - compared_from, kHeight - top) == expected);
  EXPECT_FALSE(every.InkBox({compared_from, top, c.width - compared_from, kHeight - top}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Zooms, FrameAgainstEveryLabel,
                         testing::Values(EveryLabelCase{0, 1.0F, 913, -1000}, EveryLabelCase{0, 0.005F, 913, -1000},
                                         EveryLabelCase{-3000, 0.3F, 913, -1000},
                                         // i x 1000 past 32 bits, with the labels' row ending just after
                                         // a column whose later labels are narrower than its earlier
                                         // ones: the fall from 10 digits to 9, from 9 to 8, and "-296"
                                         // giving way to "704"; and the wrap itself, where they widen.
                                         EveryLabelCase{-120000, 0.000424889091F, 20000, 1600},
                                         EveryLabelCase{-120000, 0.000333732431F, 20000, 1600},
                                         EveryLabelCase{-120000, 0.000325962115F, 20000, 1600},
                                         EveryLabelCase{-120000, 0.000651924638F, 20000, 1600}));

}  // namespace
}  // namespace qkt
