// Live view without the event loop's timing: a timer the test expires itself,
// a clock it moves, and the watcher's reports made by the test. What it
// watches as the picture changes, when changes are handed to an update (at
// once after a quiet spell, at most once per interval in a burst, the last
// always), files replaced, created and removed in the watched folders, when
// it switches off; and every way acquisition programs write, played out on
// real files through the real update.
#include "plot/live/live_view.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/plot_surface.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/test_files.h"

void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(QStringLiteral(", ")).toStdString(); }

namespace qkt {
namespace {

using test::FakeHost;

class ManualTimer final : public UpdateTimer {
 public:
  explicit ManualTimer(const Milliseconds& now) : now_(now) {}
  void Start(int milliseconds, std::function<void()> expired) override {
    ++starts;
    last_milliseconds = milliseconds;
    due = now_ + Milliseconds{milliseconds};
    active = true;
    expired_ = std::move(expired);
  }
  bool IsActive() const override { return active; }
  void Stop() override { active = false; }
  // Runs out now.
  void Expire() {
    ASSERT_TRUE(active);
    active = false;
    const std::function<void()> expired = expired_;
    expired();
  }

  int starts = 0;
  int last_milliseconds = 0;
  Milliseconds due{0};  // when it runs out, on the test's clock
  bool active = false;

 private:
  const Milliseconds& now_;
  std::function<void()> expired_;
};

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

class LiveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto timer = std::make_unique<ManualTimer>(now_);
    timer_ = timer.get();
    live_.SetTimer(std::move(timer));
    live_.SetClock([this] { return now_; });
    live_.SetUpdate([this](const QSet<QString>& changed) {
      updates_.push_back(changed);
      return update_answer_;
    });
    QObject::connect(&live_, &LiveView::Switched, [this](bool on) { switched_.push_back(on); });
  }

  QString File(const QString& name) { return dir_.Write(name, "100 10 -5 4\n1400\n"); }
  // Plots `paths` on a fresh picture; live view follows the session.
  void PlotAllOf(const QStringList& paths) {
    host_.model.clear();
    for (const QString& path : paths) host_.AddRow(path);
    PlotAll(session_, host_);
  }

  test::ScratchDir dir_;
  test::FakeDesktop desktop_;
  PlotDocument session_document_;
  DrawingContext session_{session_document_, desktop_};
  FakeHost host_;
  LiveView live_{session_};
  ManualTimer* timer_ = nullptr;
  Milliseconds now_{500000};
  std::vector<QSet<QString>> updates_;
  bool update_answer_ = true;
  std::vector<bool> switched_;
};

TEST_F(LiveViewTest, IsOffAtStartAndSaysWhenItsStateChanges) {
  EXPECT_FALSE(live_.IsOn());
  live_.SetOn(true);
  live_.SetOn(true);
  live_.SetOn(false);
  live_.SetOn(false);
  EXPECT_EQ(switched_, (std::vector<bool>{true, false}));
}

TEST_F(LiveViewTest, WatchesThePicturesFilesAndTheirFoldersWhileOn) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  const QString missing = dir_.Path("missing.dat");
  PlotAllOf({a, b, missing});
  EXPECT_TRUE(live_.WatchedFiles().isEmpty());  // off
  live_.SetOn(true);
  EXPECT_EQ(Sorted(live_.WatchedFiles()), (QStringList{a, b}));
  EXPECT_EQ(live_.WatchedFolders(), QStringList{dir_.Root()});

  // A fresh picture is followed; so are entries added to the present one.
  PlotAllOf({b});
  EXPECT_EQ(live_.WatchedFiles(), QStringList{b});
  host_.AddRow(a);
  host_.Select(1);
  host_.on_click = [this] { PlotSelected(session_, host_); };
  AddToPlot(session_, host_);
  EXPECT_EQ(Sorted(live_.WatchedFiles()), (QStringList{a, b}));

  live_.SetOn(false);
  EXPECT_TRUE(live_.WatchedFiles().isEmpty());
  EXPECT_TRUE(live_.WatchedFolders().isEmpty());
}

TEST_F(LiveViewTest, TheFirstChangeIsHandedOnAtOnceAndABurstAtMostOncePerIntervalWithItsLastChange) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  PlotAllOf({a, b});
  live_.SetOn(true);
  live_.FileChanged(a);
  ASSERT_EQ(updates_.size(), 1U);  // at once, no timer
  EXPECT_EQ(updates_[0], QSet<QString>{a});
  EXPECT_EQ(timer_->starts, 0);

  // A burst: every 2 ms for 100 ms, a and b by turns, and a file not the picture's.
  // The timer runs out before a change at the same moment.
  for (int t = 2; t <= 100; t += 2) {
    now_ += Milliseconds{2};
    if (timer_->active && now_ >= timer_->due) timer_->Expire();
    live_.FileChanged(t % 4 == 0 ? a : b);
    live_.FileChanged(dir_.Path("other.dat"));
  }
  // Handed on at 40 and 80 ms, each with what came since; the rest waits for the check.
  ASSERT_EQ(updates_.size(), 3U);
  EXPECT_EQ(updates_[1], (QSet<QString>{a, b}));
  EXPECT_EQ(updates_[2], (QSet<QString>{a, b}));
  EXPECT_TRUE(timer_->active);
  EXPECT_EQ(live_.PendingChanges(), (QSet<QString>{a, b}));
  EXPECT_EQ(timer_->due, Milliseconds{500000 + 120});
  now_ = timer_->due;
  timer_->Expire();  // the last change is drawn, at the end of its interval
  ASSERT_EQ(updates_.size(), 4U);
  EXPECT_TRUE(live_.PendingChanges().isEmpty());
  EXPECT_FALSE(timer_->active);

  // A quiet spell: the next change is handed on at once again.
  now_ += Milliseconds{1000};
  live_.FileChanged(b);
  ASSERT_EQ(updates_.size(), 5U);
  EXPECT_EQ(updates_[4], QSet<QString>{b});
}

TEST_F(LiveViewTest, ChecksWaitForTheRestOfTheIntervalAndAnEarlyTimerWaitsAgain) {
  const QString a = File("a.dat");
  PlotAllOf({a});
  live_.SetOn(true);
  live_.FileChanged(a);
  now_ += Milliseconds{15};
  live_.FileChanged(a);
  EXPECT_EQ(timer_->last_milliseconds, 25);
  now_ += Milliseconds{24};  // a timer a millisecond early
  timer_->Expire();
  EXPECT_EQ(updates_.size(), 1U);
  EXPECT_EQ(timer_->last_milliseconds, 1);
  now_ += Milliseconds{1};
  timer_->Expire();
  EXPECT_EQ(updates_.size(), 2U);
}

TEST_F(LiveViewTest, AnUpdateThatCannotRunNowIsTriedAgainWithTheLaterChanges) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  PlotAllOf({a, b});
  live_.SetOn(true);
  update_answer_ = false;
  live_.FileChanged(a);
  ASSERT_EQ(updates_.size(), 1U);
  EXPECT_TRUE(timer_->active);  // tried again an interval later
  EXPECT_EQ(timer_->last_milliseconds, 40);
  update_answer_ = true;
  now_ += Milliseconds{10};
  live_.FileChanged(b);
  EXPECT_EQ(updates_.size(), 1U);
  now_ += Milliseconds{30};
  timer_->Expire();
  ASSERT_EQ(updates_.size(), 2U);
  EXPECT_EQ(updates_[1], (QSet<QString>{a, b}));
  EXPECT_FALSE(timer_->active);
}

TEST_F(LiveViewTest, AnUpdateStartedFromItsOwnUpdateWaits) {
  const QString a = File("a.dat");
  PlotAllOf({a});
  live_.SetOn(true);
  int nested = 0;
  live_.SetUpdate([&](const QSet<QString>& changed) {
    updates_.push_back(changed);
    if (nested++ == 0) {  // a message box of the update lets a change and the timer come
      now_ += Milliseconds{40};
      live_.FileChanged(a);
    }
    return true;
  });
  live_.FileChanged(a);
  EXPECT_EQ(updates_.size(), 1U);
  EXPECT_TRUE(timer_->active);
  now_ += Milliseconds{40};
  timer_->Expire();
  EXPECT_EQ(updates_.size(), 2U);
  EXPECT_FALSE(timer_->active);
}

TEST_F(LiveViewTest, FolderChangesCountOnlyForThePicturesFilesThatAreNoLongerTheOnesWatched) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  const QString c = dir_.Path("c.dat");
  PlotAllOf({a, b, c});
  live_.SetOn(true);
  live_.FileChanged(a);  // drawn at once: what follows within the interval waits
  ASSERT_EQ(updates_.size(), 1U);

  File("unrelated.dat");
  live_.FolderChanged(dir_.Root());
  EXPECT_TRUE(live_.PendingChanges().isEmpty());

  // a replaced by a rename, c created, b removed.
  const QString fresh = File("a.new");
  ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(a).constData()), 0);
  File("c.dat");
  ASSERT_TRUE(QFile::remove(b));
  live_.FolderChanged(dir_.Root());
  EXPECT_EQ(live_.PendingChanges(), (QSet<QString>{a, b, c}));
  EXPECT_EQ(Sorted(live_.WatchedFiles()), (QStringList{a, c}));
  live_.FolderChanged(dir_.Root());  // nothing new
  now_ += Milliseconds{40};
  timer_->Expire();
  ASSERT_EQ(updates_.size(), 2U);
  EXPECT_EQ(updates_[1], (QSet<QString>{a, b, c}));
}

TEST_F(LiveViewTest, ClearingThePictureSwitchesItOffAndChangesWhileOffAreNotKept) {
  const QString a = File("a.dat");
  PlotAllOf({a});
  live_.SetOn(true);
  live_.FileChanged(a);
  live_.FileChanged(a);  // waits for the interval's end
  EXPECT_TRUE(timer_->active);
  ClearPlot(session_, host_);
  EXPECT_FALSE(live_.IsOn());
  EXPECT_EQ(switched_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(live_.PendingChanges().isEmpty());
  EXPECT_FALSE(timer_->active);
  live_.FileChanged(a);
  EXPECT_TRUE(live_.PendingChanges().isEmpty());

  // A fresh picture does not switch it off.
  live_.SetOn(true);
  PlotAllOf({a});
  EXPECT_TRUE(live_.IsOn());
}

// The ways acquisition programs write, each played out step by step on a
// real file in the scratch folder, with live view drawing through the real
// update: after every step the picture is the one a fresh redraw of the
// files as they are draws, except while the file is gone, when its last
// curve stays.
struct WriterStep {
  std::function<void(const test::ScratchDir& dir, const QString& path)> write;
  bool gone = false;  // the file does not exist after this step
};
struct Writer {
  std::string name;
  QByteArray start;  // the file's text when plotted
  std::vector<WriterStep> steps;
  bool appends_only = false;  // every update draws on the last curve, never the whole picture
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

QByteArray Counts(int n, int from) {
  QByteArray text;
  for (int i = 0; i < n; ++i) text += QByteArray::number(from + (i * 37) % 900) + "\n";
  return text;
}

const QByteArray kHeader = "100 10 -5 4\n";

void AppendTo(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::Append));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

void RenameOver(const test::ScratchDir& dir, const QString& path, const QByteArray& bytes) {
  const QString fresh = dir.Write(QStringLiteral("acq.tmp"), bytes);
  ASSERT_EQ(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
}

WriterStep Append(const QByteArray& bytes) {
  return {[bytes](const test::ScratchDir&, const QString& path) { AppendTo(path, bytes); }};
}

std::vector<WriterStep> Repeated(int times, const std::function<WriterStep(int)>& step) {
  std::vector<WriterStep> steps;
  for (int i = 0; i < times; ++i) steps.push_back(step(i));
  return steps;
}

const Writer kWriters[] = {
    {"AppendsOfSingleLines", kHeader + Counts(100, 50),
     Repeated(30, [](int i) { return Append(Counts(1, 300 + 7 * i)); }), true},
    {"AppendsOfManyLines", kHeader + Counts(100, 50), Repeated(5, [](int i) { return Append(Counts(400, 100 * i)); }),
     true},
    {"ReplacedWholeByRenameAgainAndAgain", kHeader + Counts(100, 50),
     Repeated(8,
              [](int i) {
                return WriterStep{[i](const test::ScratchDir& dir, const QString& path) {
                  RenameOver(dir, path, kHeader + Counts(100 + 60 * (i + 1), 20 * i));
                }};
              })},
    {"CutToNothingAndWrittenAgain",
     kHeader + Counts(300, 50),
     {{[](const test::ScratchDir&, const QString& path) { ASSERT_TRUE(QFile(path).resize(0)); }},
      Append(kHeader),
      Append(Counts(50, 400)),
      Append(Counts(50, 200))}},
    {"DeletedAndCreatedLater",
     kHeader + Counts(300, 50),
     {{[](const test::ScratchDir&, const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, true},
      {[](const test::ScratchDir& dir, const QString&) { dir.Write(QStringLiteral("acq.dat"), kHeader); }},
      Append(Counts(80, 500))}},
    {"ALastLineWrittenInTwoParts",
     kHeader + Counts(100, 50),
     {Append("12"), Append("34\n"), Append("5"), Append("6\n")},
     true},
};

class WriterTest : public LiveViewTest, public ::testing::WithParamInterface<Writer> {
 protected:
  // What a fresh redraw of `paths` draws, from the test session's header line and curve colour.
  QImage FreshRedraw(const QStringList& paths) const {
    test::FakeDesktop quiet;
    PlotDocument fresh_session_document;
    DrawingContext fresh_session(fresh_session_document, quiet);
    fresh_session.HeaderLine = session_.HeaderLine;
    fresh_session.CurveColour = session_.CurveColour;
    FakeHost fresh;
    fresh.picture_size = host_.picture_size;
    for (const QString& path : paths) fresh.AddRow(path);
    PlotAll(fresh_session, fresh);
    RedrawPlot(fresh_session, fresh);
    return fresh.surface.Bitmap().copy();
  }
  QImage Picture() const { return host_.surface.Bitmap().copy(); }
};

TEST_P(WriterTest, EveryStepIsDrawnAsAFreshRedrawWouldAndAVanishedCurveStays) {
  const Writer& writer = GetParam();
  const QString first = dir_.Write("first.dat", kHeader + Counts(200, 100));
  const QString acq = dir_.Write("acq.dat", writer.start);
  const QString folder = QFileInfo(acq).absolutePath();
  std::vector<LiveUpdate> results;
  std::vector<QString> notes;
  QObject::connect(&session_, &DrawingContext::NoteShown, [&notes](const QString& text) { notes.push_back(text); });
  live_.SetUpdate([&](const QSet<QString>& changed) {
    results.push_back(UpdateLivePlot(session_, host_, changed, live_.Missing()));
    return results.back() != LiveUpdate::Busy;
  });
  PlotAllOf({first, acq});
  live_.SetOn(true);
  RedrawPlot(session_, host_);  // as the window does when live view is switched on
  QImage shown = Picture();
  for (std::size_t i = 0; i < writer.steps.size(); ++i) {
    const WriterStep& step = writer.steps[i];
    step.write(dir_, acq);
    // What the watcher reports, in both orders of its two reports across the steps.
    if (i % 2 == 0) {
      live_.FileChanged(acq);
      live_.FolderChanged(folder);
    } else {
      live_.FolderChanged(folder);
      live_.FileChanged(acq);
    }
    now_ += Milliseconds{100};
    if (timer_->active) timer_->Expire();
    EXPECT_TRUE(live_.PendingChanges().isEmpty()) << "step " << i;
    if (step.gone) {
      EXPECT_EQ(Picture(), shown) << "step " << i << ": the vanished file's curve stays";
      EXPECT_EQ(live_.Missing(), QSet<QString>{acq});
      ASSERT_EQ(notes.size(), 1U);
      EXPECT_EQ(notes[0], QStringLiteral("acq.dat 已不存在：图上保留它最后的曲线，直到它再出现"));
    } else {
      EXPECT_EQ(Picture(), FreshRedraw({first, acq})) << "step " << i;
      EXPECT_TRUE(live_.Missing().isEmpty());
    }
    shown = Picture();
  }
  if (writer.appends_only) {
    for (LiveUpdate result : results) EXPECT_EQ(result, LiveUpdate::Continued);
  }
  EXPECT_TRUE(desktop_.messages.empty());
  if (std::none_of(writer.steps.begin(), writer.steps.end(), [](const WriterStep& step) { return step.gone; })) {
    EXPECT_TRUE(notes.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& writer) { return writer.param.name; });

}  // namespace
}  // namespace qkt
