// The plot commands over a scripted host: the order of their steps, PlotCount
// and AddToPlotPending, and a list that changes while a command lets events run.
#include "plot/commands/plot_commands.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/picture_colours.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::FakeHost;
using test::LegendColourAt;

// A spectrum file: a header and the counts, one per line.
QByteArray Spectrum(const char* header, std::initializer_list<int> counts) {
  QByteArray text = QByteArray(header) + "\n";
  for (int count : counts) text += QByteArray::number(count) + "\n";
  return text;
}

class PlotCommandsTest : public ::testing::Test {
 protected:
  QString File(const QString& name) { return dir_.Write(name, Spectrum("100 10 -5 4", {1400, 2800, 700})); }

  test::ScratchDir dir_;
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  FakeHost host_;
};

// The status line's notes stay on their one line, whatever the name holds.
TEST(PlotNotes, NamesAreWrittenReadably) {
  EXPECT_EQ(MissingFileNote(QStringLiteral("/d/a.dat")), QStringLiteral("文件不存在：/d/a.dat"));
  EXPECT_EQ(MissingFileNote(QStringLiteral("/d/a\nb.dat")), QStringLiteral("文件不存在：\"/d/a\\nb.dat\""));
  EXPECT_EQ(NoProgramNote(QStringLiteral("/d/\t.dat")), QStringLiteral("没有打开此文件的程序：\"/d/\\t.dat\""));
}

TEST_F(PlotCommandsTest, PlotAllDrawsEveryItemInListOrderAndCountsMissingFiles) {
  host_.AddRow(File("a.dat"));
  host_.AddRow(dir_.Path("missing.dat"));
  host_.AddRow(File("c.dat"));
  host_.plot_count = 5;
  PlotAll(session_, host_);
  EXPECT_EQ(host_.plot_count, 3);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"show", "events", "events", "events"}));
  EXPECT_EQ(LegendColourAt(host_.surface, 0), colours::kGreen);
  EXPECT_EQ(LegendColourAt(host_.surface, 1), std::nullopt);
  EXPECT_EQ(LegendColourAt(host_.surface, 2), colours::kPurple);
  ASSERT_TRUE(host_.readout.has_value());
  EXPECT_EQ(host_.readout->XZoomWhole, 1);
}

TEST_F(PlotCommandsTest, PlotAllWithAnEmptyListRunsAddAndDrawsNothingEvenWhenFilesWereAdded) {
  host_.plot_count = 4;
  host_.on_add = [this] { host_.AddRow(File("a.dat")); };
  PlotAll(session_, host_);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"add"}));
  EXPECT_EQ(host_.plot_count, 0);
  EXPECT_FALSE(host_.surface.HasBitmap());
}

TEST_F(PlotCommandsTest, PlotAllResetsTheCountBeforeAConversionErrorAndKeepsTheReadoutScale) {
  host_.AddRow(File("a.dat"));
  host_.plot_count = 7;
  host_.texts = {QStringLiteral("12"), QStringLiteral("2.5"), QStringLiteral("1-2"), QStringLiteral("3")};
  try {
    PlotAll(session_, host_);
    FAIL() << "the conversion error was not raised";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("'1-2' is not a valid integer value"));
  }
  EXPECT_EQ(host_.plot_count, 0);
  EXPECT_FALSE(host_.readout.has_value());
  EXPECT_TRUE(host_.calls.empty());
  // The fields converted before the error keep their new values.
  EXPECT_EQ(session_.Document().View().XShift, 12);
  EXPECT_EQ(session_.Document().View().XZoom.value, 2.5F);
  EXPECT_EQ(session_.Document().View().YShift, 0);
}

TEST_F(PlotCommandsTest, PlotAllReReadsTheItemCountOnEveryPass) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) host_.AddRow(File(name));
  host_.on_events = [this](int run) {
    if (run == 1) host_.model.removeRow(2);  // the list shrinks: two passes only
  };
  PlotAll(session_, host_);
  EXPECT_EQ(host_.events_runs, 2);
  EXPECT_EQ(host_.plot_count, 2);

  FakeHost growing;
  growing.AddRow(File("a.dat"));
  growing.on_events = [&growing, this](int run) {
    if (run == 1) growing.AddRow(File("b.dat"));  // an item added meanwhile is visited too
  };
  PlotAll(session_, growing);
  EXPECT_EQ(growing.events_runs, 2);
  EXPECT_EQ(LegendColourAt(growing.surface, 1), colours::kOlive);
}

TEST_F(PlotCommandsTest, PlotSelectedWithAnEmptyListRunsAddThenConvertsThenEndsUnselected) {
  host_.on_add = [this] { host_.AddRow(File("a.dat")); };
  host_.texts[1] = QStringLiteral("x");
  EXPECT_THROW(PlotSelected(session_, host_), PlatformError);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"add"}));  // the dialog came first

  FakeHost fresh;
  fresh.on_add = [&fresh, this] { fresh.AddRow(File("a.dat")); };
  session_.AddToPlotPending = true;
  PlotSelected(session_, fresh);
  EXPECT_EQ(fresh.calls, (std::vector<std::string>{"add"}));
  EXPECT_TRUE(fresh.readout.has_value());
  EXPECT_TRUE(session_.AddToPlotPending);  // the flag waits for a plot that gets past its selection test
}

TEST_F(PlotCommandsTest, PlotSelectedStartsAFreshPictureUnlessAddToPlotIsPending) {
  for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat"}) host_.AddRow(File(name));
  host_.Select(1);
  host_.Select(3);
  host_.plot_count = 9;
  PlotSelected(session_, host_);
  EXPECT_EQ(host_.plot_count, 2);
  EXPECT_EQ(LegendColourAt(host_.surface, 0), colours::kGreen);
  EXPECT_EQ(LegendColourAt(host_.surface, 1), colours::kOlive);

  host_.selection.clearSelection();
  host_.Select(0);
  session_.AddToPlotPending = true;
  PlotSelected(session_, host_);
  EXPECT_FALSE(session_.AddToPlotPending);
  EXPECT_EQ(host_.plot_count, 3);
  EXPECT_EQ(LegendColourAt(host_.surface, 0), colours::kGreen);  // kept
  EXPECT_EQ(LegendColourAt(host_.surface, 2), colours::kPurple);
}

TEST_F(PlotCommandsTest, AddToPlotSetsTheFlagThenClicksPlotSelected) {
  bool pending_at_click = false;
  host_.on_click = [this, &pending_at_click] { pending_at_click = session_.AddToPlotPending; };
  AddToPlot(session_, host_);
  EXPECT_TRUE(pending_at_click);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"click"}));
}

TEST_F(PlotCommandsTest, ClearPlotBlanksAndResetsTheCountOnly) {
  host_.AddRow(File("a.dat"));
  PlotAll(session_, host_);
  host_.calls.clear();
  session_.AddToPlotPending = true;
  ClearPlot(session_, host_);
  EXPECT_EQ(host_.plot_count, 0);
  EXPECT_TRUE(session_.AddToPlotPending);
  EXPECT_TRUE(host_.calls.empty());
  const QImage& image = host_.surface.Bitmap();
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y), colours::kWhite.Argb());
  }
}

// Which commands start a fresh picture at the control's size of the moment,
// and which draw on the picture as it is: after a picture was drawn at
// 913 x 645, the control changes size and one command runs.
struct SizeCase {
  const char* name;
  std::function<void(DrawingContext&, FakeHost&)> command;
  bool fresh;   // a new picture at the control's new size, else the one kept
  bool framed;  // the command draws the frame
};

class PictureSizeTest : public PlotCommandsTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PictureSizeTest, FreshPicturesFollowTheControl) {
  host_.AddRow(File("a.dat"));
  host_.Select(0);
  for (const QSize control : {QSize(1200, 800), QSize(600, 400)}) {
    SCOPED_TRACE(testing::Message() << control.width() << "x" << control.height());
    FakeHost reference;  // the same commands with a control that never changes
    reference.AddRow(host_.model.item(0)->text());
    reference.Select(0);
    PlotDocument reference_session_document;
    DrawingContext reference_session(reference_session_document, desktop_);
    PlotAll(reference_session, reference);
    GetParam().command(reference_session, reference);

    PlotDocument session_document;

    DrawingContext session(session_document, desktop_);
    host_.picture_size = {913, 645};
    PlotAll(session, host_);
    host_.picture_size = control;
    GetParam().command(session, host_);
    const QImage& image = host_.surface.Bitmap();
    if (!GetParam().fresh) {
      // Kept at its size, and what was added lies where it lies on the unchanged picture.
      EXPECT_EQ(image.size(), QSize(913, 645));
      EXPECT_TRUE(image == reference.surface.Bitmap());
      continue;
    }
    ASSERT_EQ(image.size(), control);
    const int baseline = control.height() - 20;
    int black = 0;
    for (int x = 0; x < control.width(); ++x) black += image.pixel(x, baseline) == colours::kBlack.Argb() ? 1 : 0;
    EXPECT_EQ(black, GetParam().framed ? control.width() - 10 : 0);  // from the origin column to the edge
    // The curve starts at (10, H - 50) and is green when the picture starts afresh.
    EXPECT_EQ(image.pixel(10, control.height() - 50), (GetParam().framed ? colours::kGreen : colours::kWhite).Argb());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, PictureSizeTest,
    ::testing::Values(
        SizeCase{"PlotAll", [](DrawingContext& s, FakeHost& host) { PlotAll(s, host); }, true, true},
        SizeCase{"PlotSelected", [](DrawingContext& s, FakeHost& host) { PlotSelected(s, host); }, true, true},
        SizeCase{"AddToPlot",
                 [](DrawingContext& s, FakeHost& host) {
                   host.on_click = [&s, &host] { PlotSelected(s, host); };
                   AddToPlot(s, host);
                   host.on_click = nullptr;
                 },
                 false, true},
        SizeCase{"ClearPlot", [](DrawingContext& s, FakeHost& host) { ClearPlot(s, host); }, true, false}),
    [](const ::testing::TestParamInfo<SizeCase>& size_case) { return std::string(size_case.param.name); });

TEST_F(PlotCommandsTest, ZeroZoomClearsThePendingFlagBeforeTheFrameFails) {
  host_.AddRow(File("a.dat"));
  host_.Select(0);
  host_.texts[1] = QStringLiteral("0");
  session_.AddToPlotPending = true;
  try {
    PlotSelected(session_, host_);
    FAIL() << "no error";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("Floating point division by zero"));
  }
  EXPECT_FALSE(session_.AddToPlotPending);
  EXPECT_EQ(host_.events_runs, 0);
}

TEST_F(PlotCommandsTest, APictureHundredPixelsHighFailsAtTheFirstExistingFileUncounted) {
  host_.picture_size = QSize(913, 100);
  host_.AddRow(dir_.Path("missing.dat"));
  host_.AddRow(File("b.dat"));
  EXPECT_THROW(PlotAll(session_, host_), PlatformError);
  EXPECT_EQ(host_.plot_count, 1);
}

// What happens to the list while plot-selected lets events run after the first of its items.
struct ListChange {
  const char* name;
  std::function<void(FakeHost&)> change;
  std::vector<std::optional<Colour>> legends;  // legend colours at slots 0..4
  std::int32_t plot_count;
};

class PlotSelectedListChangeTest : public PlotCommandsTest, public ::testing::WithParamInterface<ListChange> {};

TEST_P(PlotSelectedListChangeTest, VisitsOnlyItemsThatStillStand) {
  // Rows a b c d e; a, b and d selected.
  for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"}) host_.AddRow(File(name));
  host_.Select(0);
  host_.Select(1);
  host_.Select(3);
  host_.on_events = [this](int run) {
    if (run == 1) GetParam().change(host_);
  };
  PlotSelected(session_, host_);
  EXPECT_EQ(host_.plot_count, GetParam().plot_count);
  for (std::size_t n = 0; n < GetParam().legends.size(); ++n) {
    EXPECT_EQ(LegendColourAt(host_.surface, static_cast<int>(n)), GetParam().legends[n]) << "slot " << n;
  }
}

constexpr std::optional<Colour> kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Changes, PlotSelectedListChangeTest,
    ::testing::Values(
        ListChange{"Unchanged", [](FakeHost&) {}, {colours::kGreen, colours::kOlive, colours::kPurple, kNone}, 3},
        ListChange{"NextItemDeleted", [](FakeHost& h) { h.model.removeRow(1); }, {colours::kGreen, kNone}, 1},
        ListChange{"ListCleared", [](FakeHost& h) { h.model.clear(); }, {colours::kGreen, kNone}, 1},
        ListChange{"VisitedItemDeleted",
                   [](FakeHost& h) { h.model.removeRow(0); },
                   {colours::kGreen, colours::kOlive, colours::kPurple, kNone},
                   3},
        ListChange{"LaterSelectedItemDeleted",
                   [](FakeHost& h) { h.model.removeRow(3); },
                   {colours::kGreen, colours::kOlive, kNone},
                   2},
        ListChange{"NextItemDeselected",
                   [](FakeHost& h) { h.Deselect(1); },
                   {colours::kGreen, colours::kOlive, colours::kPurple, kNone},
                   3},
        ListChange{"ItemAfterNextSelected",
                   [](FakeHost& h) { h.Select(2); },
                   {colours::kGreen, colours::kOlive, colours::kPurple, colours::kNavy, kNone},
                   4},
        ListChange{"RowInsertedBeforeNext",
                   [](FakeHost& h) {
                     h.model.insertRow(0, new QStandardItem(QStringLiteral("/nowhere/new.dat")));
                     h.Select(0);  // stands before the next item: not visited
                   },
                   {colours::kGreen, colours::kOlive, colours::kPurple, kNone},
                   3}),
    [](const ::testing::TestParamInfo<ListChange>& change) { return std::string(change.param.name); });

TEST_F(PlotCommandsTest, PlotSelectedEndsWhenItsItemIsDeletedWhileTheFormatMessageIsOpen) {
  host_.AddRow(dir_.Write("a.dat", "1 2 3 4\n5\nx\n"));
  host_.AddRow(File("b.dat"));
  host_.Select(0);
  host_.Select(1);
  desktop_.during_message = [this] { host_.model.removeRow(0); };
  PlotSelected(session_, host_);
  EXPECT_EQ(desktop_.messages.size(), 1U);
  EXPECT_EQ(host_.plot_count, 1);
  EXPECT_EQ(LegendColourAt(host_.surface, 1), std::nullopt);
}

TEST_F(PlotCommandsTest, ACommandRunWhileEventsRunSharesPlotCount) {
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) host_.AddRow(File(name));
  host_.Select(0);
  host_.Select(2);
  host_.on_events = [this](int run) {
    if (run == 1) PlotAll(session_, host_);  // runs to its end inside the first command
  };
  PlotSelected(session_, host_);
  // Plot-all left PlotCount at 3; plot-selected then drew c as the fourth curve.
  EXPECT_EQ(host_.plot_count, 4);
  EXPECT_EQ(LegendColourAt(host_.surface, 3), colours::kNavy);
}

}  // namespace
}  // namespace qkt
