// Redrawing the picture from its record, and live updates: a redraw is the
// picture a fresh plot of the same entries draws, slots of missing files
// kept; a last line without its line end waits; format errors show once; and
// a live update that draws on the last curve gives the picture of a fresh
// redraw, pixel for pixel, in every case of change.
#include "plot/commands/picture_redraw.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/plot_surface.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/picture_colours.h"
#include "tests/support/test_files.h"

// Pictures that differ are named by size only: their bytes say nothing.
void PrintTo(const QImage& image, std::ostream* out) { *out << "picture " << image.width() << "x" << image.height(); }

namespace qkt {

void PrintTo(LiveUpdate update, std::ostream* out) {
  constexpr const char* kNames[] = {"Nothing", "Continued", "Redrawn", "Busy", "Kept"};
  *out << kNames[static_cast<int>(update)];
}

namespace {

using test::FakeHost;
using test::LegendColourAt;

// A header and one count per line, every line ended.
QByteArray Spectrum(std::initializer_list<int> counts, const char* header = "100 10 -5 4") {
  QByteArray text = QByteArray(header) + "\n";
  for (int count : counts) text += QByteArray::number(count) + "\n";
  return text;
}

// `n` counts rising from `from` by `step`, CR LF ended, as the instruments write them.
QByteArray Rising(int n, int from, int step) {
  QByteArray text = "7 1.5 -2 3\r\n";
  for (int i = 0; i < n; ++i) text += QByteArray::number(from + i * step) + "\r\n";
  return text;
}

void Append(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class PictureRedrawTest : public ::testing::Test {
 protected:
  // Plots `paths` with plot-all on the test's host.
  void PlotAllOf(const QStringList& paths) {
    for (const QString& path : paths) host_.AddRow(path);
    PlotAll(session_, host_);
  }

  // The picture that plot-all over `paths` with `texts`, then a redraw, draws
  // on a host and session of its own, from the test session's header line
  // and curve colour: a fresh redraw. The messages shown are left as they were.
  QImage FreshRedraw(const QStringList& paths, const std::array<QString, 4>& texts) {
    test::FakeDesktop quiet;
    PlotDocument fresh_session_document;
    DrawingContext fresh_session(fresh_session_document, quiet);
    GoOnFromTheTestSession(fresh_session);
    FakeHost fresh;
    fresh.texts = texts;
    fresh.picture_size = host_.picture_size;
    for (const QString& path : paths) fresh.AddRow(path);
    PlotAll(fresh_session, fresh);
    RedrawPlot(fresh_session, fresh);
    return fresh.surface.Bitmap().copy();
  }
  QImage FreshRedraw(const QStringList& paths) { return FreshRedraw(paths, host_.texts); }

  // What plot-all alone over `paths` draws, on a host of its own.
  QImage FreshPlotAll(const QStringList& paths) {
    test::FakeDesktop quiet;
    PlotDocument fresh_session_document;
    DrawingContext fresh_session(fresh_session_document, quiet);
    GoOnFromTheTestSession(fresh_session);
    FakeHost fresh;
    fresh.texts = host_.texts;
    fresh.picture_size = host_.picture_size;
    for (const QString& path : paths) fresh.AddRow(path);
    PlotAll(fresh_session, fresh);
    return fresh.surface.Bitmap().copy();
  }

  QImage Picture() const { return host_.surface.Bitmap().copy(); }

  // A fresh session goes on from the test session's header line and curve colour.
  void GoOnFromTheTestSession(DrawingContext& fresh) const {
    fresh.HeaderLine = session_.HeaderLine;
    fresh.CurveColour = session_.CurveColour;
  }

  test::ScratchDir dir_;
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  FakeHost host_;
};

TEST_F(PictureRedrawTest, RedrawIsAFreshPlotOfTheSameEntriesWithTheEditsPresentValues) {
  const QStringList paths = {dir_.Write("a.dat", Rising(400, 900, 20)), dir_.Path("missing.dat"),
                             dir_.Write("c.dat", Rising(300, 5000, -10)), dir_.Write("d.dat", Spectrum({1400, 70}))};
  PlotAllOf(paths);
  EXPECT_EQ(Picture(), FreshPlotAll(paths));
  host_.calls.clear();
  host_.plot_count = 11;
  host_.texts = {QStringLiteral("30"), QStringLiteral("2.0"), QStringLiteral("-10"), QStringLiteral("1.5")};
  RedrawPlot(session_, host_);
  EXPECT_EQ(Picture(), FreshPlotAll(paths));
  // The readout follows the values drawn with; nothing else changes.
  ASSERT_TRUE(host_.readout.has_value());
  EXPECT_EQ(host_.readout->XZoomWhole, 2);
  EXPECT_EQ(host_.readout->YShift, -10);
  EXPECT_TRUE(host_.calls.empty());  // the window is not shown, no events run
  EXPECT_EQ(host_.plot_count, 11);
}

TEST_F(PictureRedrawTest, AnAddedToPictureRedrawsAsItsEntriesInDrawingOrder) {
  const QString a = dir_.Write("a.dat", Rising(200, 1000, 5));
  const QString b = dir_.Write("b.dat", Rising(200, 3000, 5));
  const QString c = dir_.Write("c.dat", Rising(200, 6000, -5));
  for (const QString& path : {a, b, c}) host_.AddRow(path);
  host_.Select(0);
  host_.Select(2);
  PlotSelected(session_, host_);
  host_.selection.clearSelection();
  host_.Select(1);
  host_.on_click = [this] { PlotSelected(session_, host_); };  // as the window's button does
  AddToPlot(session_, host_);
  EXPECT_EQ(host_.plot_count, 3);
  RedrawPlot(session_, host_);
  EXPECT_EQ(Picture(), FreshPlotAll({a, c, b}));
}

TEST_F(PictureRedrawTest, AMissingFileKeepsItsSlotAndIsDrawnThereWhenItAppears) {
  const QString a = dir_.Write("a.dat", Spectrum({1400, 1400}));
  const QString b = dir_.Write("b.dat", Spectrum({2800, 2800}));
  const QString c = dir_.Path("c.dat");  // listed before the acquisition writes it
  const QString d = dir_.Write("d.dat", Spectrum({700, 700}));
  PlotAllOf({a, b, c, d});
  ASSERT_TRUE(QFile::remove(b));
  dir_.Write("c.dat", Spectrum({4200, 4200}));
  RedrawPlot(session_, host_);
  EXPECT_EQ(LegendColourAt(host_.surface, 0), colours::kGreen);
  EXPECT_EQ(LegendColourAt(host_.surface, 1), std::nullopt);
  EXPECT_EQ(LegendColourAt(host_.surface, 2), colours::kPurple);
  EXPECT_EQ(LegendColourAt(host_.surface, 3), colours::kNavy);
  EXPECT_EQ(Picture(), FreshPlotAll({a, b, c, d}));
}

TEST_F(PictureRedrawTest, AnEditThatDoesNotConvertEndsTheRedrawBeforeItDraws) {
  PlotAllOf({dir_.Write("a.dat", Spectrum({1400}))});
  const QImage before = Picture();
  host_.texts[2] = QStringLiteral("1-2");
  try {
    RedrawPlot(session_, host_);
    FAIL() << "no conversion error";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.Message(), QStringLiteral("'1-2' is not a valid integer value"));
  }
  EXPECT_EQ(Picture(), before);
}

TEST_F(PictureRedrawTest, APictureNoCommandDrewOrThatWasClearedIsLeftAlone) {
  host_.texts[0] = QStringLiteral("x");  // not even converted
  RedrawPlot(session_, host_);
  EXPECT_FALSE(host_.surface.HasBitmap());
  EXPECT_EQ(UpdateLivePlot(session_, host_, {QStringLiteral("/any.dat")}), LiveUpdate::Nothing);

  host_.texts[0] = QStringLiteral("0");
  PlotAllOf({dir_.Write("a.dat", Spectrum({1400}))});
  ClearPlot(session_, host_);
  const QImage blank = Picture();
  RedrawPlot(session_, host_);
  EXPECT_EQ(Picture(), blank);
  EXPECT_EQ(test::CountColour(blank, colours::kWhite, blank.rect()), blank.width() * blank.height());
}

TEST_F(PictureRedrawTest, ALastLineWithoutItsLineEndIsNoCountForARedrawUntilItEnds) {
  // Channel 40 stands 3 columns right of the others, so its count shows.
  QByteArray counts;
  for (int i = 0; i < 40; ++i) counts += "1400\n";
  const QString growing = dir_.Write("growing.dat", "100 10 -5 4\n" + counts + "7000");
  const QString written = dir_.Write("written.dat", "100 10 -5 4\n" + counts);
  const QString header_only = dir_.Write("header.dat", "100 10 -5");
  const QString empty = dir_.Write("empty.dat", "");
  PlotAllOf({growing});
  const QImage plotted = Picture();
  RedrawPlot(session_, host_);
  EXPECT_NE(Picture(), plotted);  // the plot command took 4200 as a count, as always
  EXPECT_EQ(Picture(), FreshPlotAll({written}));

  Append(growing, "\r\n");
  RedrawPlot(session_, host_);
  EXPECT_EQ(Picture(), plotted);

  // A header still being written: no complete line, so the text is empty.
  ClearPlot(session_, host_);
  host_.model.clear();
  PlotAllOf({header_only});
  RedrawPlot(session_, host_);
  EXPECT_EQ(Picture(), FreshPlotAll({empty}));
  EXPECT_TRUE(desktop_.messages.empty());
}

TEST_F(PictureRedrawTest, AFormatErrorShowsOncePerFileAndCountAcrossRedraws) {
  const QString bad = dir_.Write("bad.dat", "1 2 3 4\n5\nx\n");
  PlotAllOf({bad});
  ASSERT_EQ(desktop_.messages.size(), 1U);
  RedrawPlot(session_, host_);
  RedrawPlot(session_, host_);
  EXPECT_EQ(UpdateLivePlot(session_, host_, {bad}), LiveUpdate::Continued);
  EXPECT_EQ(desktop_.messages.size(), 1U);

  dir_.Write("bad.dat", "1 2 3 4\n5\n6\n7\ny\n");  // another error, at count 4
  RedrawPlot(session_, host_);
  RedrawPlot(session_, host_);
  ASSERT_EQ(desktop_.messages.size(), 2U);
  EXPECT_TRUE(desktop_.messages[1].text.contains(QStringLiteral("位置在第4行")));

  // The plot commands show theirs as always.
  PlotAll(session_, host_);
  EXPECT_EQ(desktop_.messages.size(), 3U);
  RedrawPlot(session_, host_);
  EXPECT_EQ(desktop_.messages.size(), 3U);
}

TEST_F(PictureRedrawTest, ARedrawAskedForWhileARedrawsMessageShowsWaitsForIt) {
  const QString bad = dir_.Write("bad.dat", "1 2 3 4\n5\nx\n");
  const QString good = dir_.Write("good.dat", Spectrum({1400}));
  PlotAllOf({bad, good});
  dir_.Write("bad.dat", "1 2 3 4\n5\n6\nx\n");
  std::vector<LiveUpdate> nested;
  desktop_.during_message = [&] {
    RedrawPlot(session_, host_);
    nested.push_back(UpdateLivePlot(session_, host_, {good}));
  };
  RedrawPlot(session_, host_);
  EXPECT_EQ(nested, std::vector<LiveUpdate>{LiveUpdate::Busy});
  EXPECT_EQ(Picture(), FreshRedraw({bad, good}));
}

// Live updates tell whether anything drew on the picture since the last
// curve was drawn by the bitmap's cache key: every drawing call of the
// surface must change it, and nothing else may.
TEST(PictureKey, ChangesWithEveryDrawingCallAndNothingElse) {
  FakeHost host;
  PlotSurface& surface = host.surface;
  surface.MoveTo(0, 0);
  const std::function<void()> drawings[] = {
      [&] { surface.FillRect(1, 1, 3, 3); },    [&] { surface.LineTo(40, 30); },
      [&] { surface.PaintColumn(5, 2, 9); },    [&] { surface.TextOut(20, 20, QStringLiteral("5")); },
      [&] { surface.Ellipse(50, 50, 60, 58); },
  };
  for (const auto& draw : drawings) {
    const qint64 before = surface.Bitmap().cacheKey();
    const QImage shown = surface.Bitmap();  // as the control paints it, or a test keeps it
    draw();
    EXPECT_NE(surface.Bitmap().cacheKey(), before);
  }
  const qint64 drawn = surface.Bitmap().cacheKey();
  surface.MoveTo(1000, 100);
  surface.SetPenColour(colours::kRed);
  surface.LineTo(2000, 100);  // wholly beside the bitmap: nothing painted
  EXPECT_EQ(surface.PenPosition(), QPoint(2000, 100));
  EXPECT_EQ(surface.Bitmap().cacheKey(), drawn);
}

// A change to the picture's files between a redraw and the next live update.
struct Change {
  const char* name;
  QByteArray last;  // the last file's bytes before the change
  std::function<void(const QString& first, const QString& last, FakeHost& host)> apply;
  bool first_changed;  // whether the first file is among those reported changed
  LiveUpdate expected;
  std::size_t messages = 0;  // format messages shown by the update
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class LiveUpdateTest : public PictureRedrawTest, public ::testing::WithParamInterface<Change> {};

TEST_P(LiveUpdateTest, GivesThePictureOfAFreshRedraw) {
  const Change& change = GetParam();
  const QString first = dir_.Write("first.dat", Rising(500, 2000, 3));
  const QString last = dir_.Write("last.dat", change.last);
  PlotAllOf({first, last});
  RedrawPlot(session_, host_);  // as live view does when it is switched on
  const std::size_t before = desktop_.messages.size();
  change.apply(first, last, host_);
  QSet<QString> changed{last};
  if (change.first_changed) changed.insert(first);
  EXPECT_EQ(UpdateLivePlot(session_, host_, changed), change.expected);
  EXPECT_EQ(desktop_.messages.size() - before, change.messages);
  EXPECT_EQ(Picture(), FreshRedraw({first, last}));
  // And once more: an update after an update.
  Append(last, Rising(30, 100, 50).mid(12));
  UpdateLivePlot(session_, host_, {last});
  EXPECT_EQ(Picture(), FreshRedraw({first, last}));
}

void AppendTo(const QString& path, const QByteArray& bytes) { Append(path, bytes); }

// Writes `bytes` to a new file and renames it over `path`, as editors save.
void ReplaceByRename(const QString& path, const QByteArray& bytes) {
  const QString fresh = path + QStringLiteral(".new");
  QFile file(fresh);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();
  ASSERT_EQ(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

const QByteArray kLast = Rising(400, 3000, -4);

INSTANTIATE_TEST_SUITE_P(Changes, LiveUpdateTest,
                         ::testing::Values(Change{"CountsAppended", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, "2500\r\n2600\r\n400\r\n");
                                                  },
                                                  false, LiveUpdate::Continued},
                                           Change{"PartOfALineAppended", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, "2500\r\n26");
                                                  },
                                                  false, LiveUpdate::Continued},
                                           Change{"PartialLineCompleted", kLast + "45",
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, "00\r\n5000\r\n");
                                                  },
                                                  false, LiveUpdate::Continued},
                                           Change{"FormatErrorAppended", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, "2500\r\n2,600\r\n");
                                                  },
                                                  false, LiveUpdate::Continued, 1},
                                           Change{"AppendedAfterACtrlZ", kLast + "\x1a",
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, "2500\r\n");
                                                  },
                                                  false, LiveUpdate::Continued},
                                           Change{"HeaderCompleted", "7 1.5",
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    AppendTo(last, " -2 3\r\n2500\r\n");
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"FirstFileAppendedToAsWell", kLast,
                                                  [](const QString& first, const QString& last, FakeHost&) {
                                                    AppendTo(first, "100\r\n");
                                                    AppendTo(last, "2500\r\n");
                                                  },
                                                  true, LiveUpdate::Redrawn},
                                           Change{"LastFileShrunk", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    QFile(last).resize(kLast.size() / 2);
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"LastFileRemoved", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    QFile::remove(last);
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"LastFileReplacedByRename", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    ReplaceByRename(last, kLast + "2500\r\n");
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"LastFileRewrittenLonger", kLast,
                                                  [](const QString&, const QString& last, FakeHost&) {
                                                    QFile file(last);
                                                    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                                    file.write(Rising(500, 1000, 2));
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"EditsChanged", kLast,
                                                  [](const QString&, const QString& last, FakeHost& host) {
                                                    AppendTo(last, "2500\r\n");
                                                    host.texts[2] = QStringLiteral("40");
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{
                                               "PictureDrawnOnMeanwhile", kLast,
                                               [](const QString&, const QString& last, FakeHost& host) {
                                                 AppendTo(last, "2500\r\n");
                                                 host.surface.TextOut(300, 300, QStringLiteral("x"));
                                               },
                                               false, LiveUpdate::Redrawn},
                                           Change{"ControlResized", kLast,
                                                  [](const QString&, const QString& last, FakeHost& host) {
                                                    AppendTo(last, "2500\r\n");
                                                    host.picture_size =
                                                        QSize(700, 480);  // a fresh picture takes the new size
                                                  },
                                                  false, LiveUpdate::Redrawn},
                                           Change{"NothingNewInTheFile", kLast,
                                                  [](const QString&, const QString&, FakeHost&) {}, false,
                                                  LiveUpdate::Continued}),
                         [](const ::testing::TestParamInfo<Change>& change) { return std::string(change.param.name); });

TEST_F(PictureRedrawTest, ACurveBeyondThePictureGoesOnBeingReadWhenItsFileGrows) {
  // 2000 counts at zoom 20: the curve leaves the picture at its right edge.
  const QString last = dir_.Write("long.dat", Rising(2000, 1000, 1));
  host_.texts[1] = QStringLiteral("20");
  PlotAllOf({dir_.Write("a.dat", Spectrum({700})), last});
  RedrawPlot(session_, host_);
  Append(last, Rising(5000, 1000, 1).mid(12) + "x\r\n");
  EXPECT_EQ(UpdateLivePlot(session_, host_, {last}), LiveUpdate::Continued);
  ASSERT_EQ(desktop_.messages.size(), 1U);
  EXPECT_TRUE(desktop_.messages[0].text.contains(QStringLiteral("位置在第7001行")));
  EXPECT_EQ(Picture(), FreshRedraw({dir_.Path("a.dat"), last}));
}

// A spectrum appended to in pieces cut anywhere (inside a line, inside a
// pixel column's run of counts), under zooms that put many counts in a
// column, few, or run the curve leftward: every update draws on, and every
// picture is the fresh redraw's.
TEST_F(PictureRedrawTest, DrawingOnMatchesAFreshRedrawWhereverTheAppendsFall) {
  QByteArray text = "5 1 2 3\r\n";
  std::uint32_t random = 12345;
  for (int k = 0; k < 6000; ++k) {
    random = random * 1103515245u + 12345u;
    const int count = 3000 + static_cast<int>((random >> 16) % 2000) - (k % 700 == 0 ? 2900 : 0);
    text += QByteArray::number(count) + "\r\n";
  }
  const std::array<QString, 4> views[] = {
      {QStringLiteral("0"), QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("1.0")},
      {QStringLiteral("0"), QStringLiteral("0.05"), QStringLiteral("-100"), QStringLiteral("2")},
      {QStringLiteral("-20"), QStringLiteral("3.5"), QStringLiteral("0"), QStringLiteral("0.5")},
      {QStringLiteral("880"), QStringLiteral("-1.5"), QStringLiteral("0"), QStringLiteral("1.0")},
  };
  const QString first = dir_.Write("first.dat", Spectrum({1400, 2800}));
  for (const auto& view : views) {
    SCOPED_TRACE(view[1].toStdString());
    host_.model.clear();
    host_.texts = view;
    qsizetype written = 1000;
    const QString last = dir_.Write("last.dat", text.first(written));
    PlotAllOf({first, last});
    RedrawPlot(session_, host_);
    for (const qsizetype piece : {7, 2000, 13, 9000, 31, 20000, 500000}) {
      const qsizetype end = std::min(written + piece, text.size());
      Append(last, text.mid(written, end - written));
      written = end;
      EXPECT_EQ(UpdateLivePlot(session_, host_, {last}), LiveUpdate::Continued);
      ASSERT_EQ(Picture(), FreshRedraw({first, last})) << "after " << written << " bytes";
    }
  }
}

TEST_F(PictureRedrawTest, ALiveUpdateAfterAPlotCommandRedrawsWhole) {
  const QString a = dir_.Write("a.dat", Spectrum({1400, 2800}));
  PlotAllOf({a});
  Append(a, "4200\n");
  EXPECT_EQ(UpdateLivePlot(session_, host_, {a}), LiveUpdate::Redrawn);
  EXPECT_EQ(UpdateLivePlot(session_, host_, {a}), LiveUpdate::Continued);
  host_.AddRow(dir_.Write("b.dat", Spectrum({700})));
  host_.Select(1);
  host_.on_click = [this] { PlotSelected(session_, host_); };
  AddToPlot(session_, host_);
  EXPECT_EQ(UpdateLivePlot(session_, host_, {a}), LiveUpdate::Redrawn);
  EXPECT_EQ(Picture(), FreshRedraw({a, dir_.Path("b.dat")}));
}

}  // namespace
}  // namespace qkt
