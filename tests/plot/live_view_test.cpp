// Live view without the event loop's timing: a timer the test expires itself,
// and the watcher's reports made by the test. What it watches as the picture
// changes, how changes are gathered into one update, files replaced, created
// and removed in the watched folders, and when it switches off.
#include "plot/live_view.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "plot/plot_commands.h"
#include "plot/plot_session.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/fake_plot_host.h"
#include "tests/support/test_files.h"

void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(QStringLiteral(", ")).toStdString(); }

namespace qkt {
namespace {

using test::FakeHost;

class ManualTimer final : public UpdateTimer {
 public:
  void Start(int milliseconds, std::function<void()> expired) override {
    ++starts;
    last_milliseconds = milliseconds;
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
  bool active = false;

 private:
  std::function<void()> expired_;
};

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

class LiveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto timer = std::make_unique<ManualTimer>();
    timer_ = timer.get();
    live_.SetTimer(std::move(timer));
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
  PlotSession session_{desktop_};
  FakeHost host_;
  LiveView live_{session_};
  ManualTimer* timer_ = nullptr;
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

TEST_F(LiveViewTest, ChangesAreGatheredIntoOneUpdateThatFollowsTheFirstOfThem) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  PlotAllOf({a, b});
  live_.SetOn(true);
  for (int i = 0; i < 100; ++i) live_.FileChanged(a);
  live_.FileChanged(b);
  live_.FileChanged(dir_.Path("other.dat"));  // not the picture's
  EXPECT_EQ(timer_->starts, 1);               // not put off by later changes
  EXPECT_EQ(timer_->last_milliseconds, LiveView::kGatherMilliseconds);
  EXPECT_TRUE(updates_.empty());
  timer_->Expire();
  ASSERT_EQ(updates_.size(), 1U);
  EXPECT_EQ(updates_[0], (QSet<QString>{a, b}));
  EXPECT_TRUE(live_.PendingChanges().isEmpty());

  live_.FileChanged(b);
  EXPECT_EQ(timer_->starts, 2);
  timer_->Expire();
  ASSERT_EQ(updates_.size(), 2U);
  EXPECT_EQ(updates_[1], QSet<QString>{b});
}

TEST_F(LiveViewTest, AnUpdateThatCannotRunNowIsTriedAgainWithTheLaterChanges) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  PlotAllOf({a, b});
  live_.SetOn(true);
  update_answer_ = false;
  live_.FileChanged(a);
  timer_->Expire();
  EXPECT_TRUE(timer_->active);
  update_answer_ = true;
  live_.FileChanged(b);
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
    if (nested++ == 0) {  // a message box of the update lets the timer run out
      live_.FileChanged(a);
      timer_->Expire();
    }
    return true;
  });
  live_.FileChanged(a);
  timer_->Expire();
  EXPECT_EQ(updates_.size(), 1U);
  EXPECT_TRUE(timer_->active);
  timer_->Expire();
  EXPECT_EQ(updates_.size(), 2U);
}

TEST_F(LiveViewTest, FolderChangesCountOnlyForThePicturesFilesThatAreNoLongerTheOnesWatched) {
  const QString a = File("a.dat");
  const QString b = File("b.dat");
  const QString c = dir_.Path("c.dat");
  PlotAllOf({a, b, c});
  live_.SetOn(true);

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
  timer_->Expire();
  ASSERT_EQ(updates_.size(), 1U);
}

TEST_F(LiveViewTest, ClearingThePictureSwitchesItOffAndChangesWhileOffAreNotKept) {
  const QString a = File("a.dat");
  PlotAllOf({a});
  live_.SetOn(true);
  live_.FileChanged(a);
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

}  // namespace
}  // namespace qkt
