#pragma once
// Live view: while it is on, the files of the present picture are watched
// (inotify, through QFileSystemWatcher) and the picture is brought up to date
// when one changes. When it is brought up to date is RedrawThrottle's
// decision: the first change after a quiet spell at once, then at most once
// per RedrawThrottle::kRedrawInterval while changes keep coming, and the last
// change always; every file changed meanwhile is handed to one update.
//
// The folders of the picture's files are watched as well: a file that is
// replaced (editors and copying programs rename a new file over the old one),
// created (an entry whose file did not exist yet) or removed changes its
// identity there, and is watched again under its path.
//
// A picture's file that disappears while watched is noted (the session's
// Note) and kept among Missing() until it exists again: live updates keep
// its curve meanwhile.
//
// Live view is off at start and switches off when the picture is cleared.
// It follows the picture of its plot session (its PictureChanged): files that
// plot commands add are watched from then on.

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/file_system.h"
#include "plot/live/monotonic_clock.h"
#include "plot/live/redraw_throttle.h"

namespace qkt {

class DrawingContext;

// The single-shot timer of the throttle's checks: a change that came too
// soon after an update waits for one.
class UpdateTimer {
 public:
  virtual ~UpdateTimer() = default;
  // Calls `expired` once, `milliseconds` from now.
  virtual void Start(int milliseconds, std::function<void()> expired) = 0;
  virtual bool IsActive() const = 0;
  virtual void Stop() = 0;
};

// The timer of the event loop.
class EventLoopTimer final : public UpdateTimer {
 public:
  EventLoopTimer();
  void Start(int milliseconds, std::function<void()> expired) override;
  bool IsActive() const override { return timer_.isActive(); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
  std::function<void()> expired_;
};

class LiveView final : public QObject {
  Q_OBJECT

 public:
  // Brings the picture up to date after changes to the files at the paths
  // given; false when it cannot now (a redraw is running), to be tried again.
  using Update = std::function<bool(const QSet<QString>& changed)>;

  explicit LiveView(DrawingContext& drawing, QObject* parent = nullptr);
  ~LiveView() override;
  LiveView(const LiveView&) = delete;
  LiveView& operator=(const LiveView&) = delete;

  void SetUpdate(Update update) { update_ = std::move(update); }
  // Replace the event loop's timer and the steady clock (for tests, which
  // expire the timer and move the clock themselves). Either starts the
  // throttle afresh: changes waiting are handed on as after a quiet spell.
  void SetTimer(std::unique_ptr<UpdateTimer> timer);
  void SetClock(MonotonicClock clock);

  bool IsOn() const { return on_; }
  // Switches live view on (watching the picture's files) or off; emits
  // Switched when that changes its state.
  void SetOn(bool on);
  // The picture's record changed (the session says so): a cleared picture
  // switches live view off; otherwise its files are followed while it is on.
  void PictureChanged();

  // The watcher's reports, here so that tests can make them too: the file at
  // `path` changed; something in `folder` changed.
  void FileChanged(const QString& path);
  void FolderChanged(const QString& folder);
  // Hands the changes waiting to the update now, whatever the throttle says.
  void UpdateNow();
  // The timer's expiry: the throttle's check.
  void Check();

  // The picture's files that existed when watched and have disappeared since.
  const QSet<QString>& Missing() const { return missing_; }
  // The picture was drawn afresh from the files that exist (the redraw
  // command): no curve of a missing file is left to keep.
  void PictureRedrawn() { missing_.clear(); }

  // The changes gathered and not yet handed on.
  const QSet<QString>& PendingChanges() const { return changed_; }
  // What is watched.
  QStringList WatchedFiles() const { return watcher_.files(); }
  QStringList WatchedFolders() const { return watcher_.directories(); }

 signals:
  void Switched(bool on);

 private:
  // Watches the picture's files: from scratch after a fresh picture, else
  // only the entries added since the last call.
  void Follow();
  void Watch(const QString& path);
  void Unwatch();
  // Watches `path` anew when the file there is not the one watched.
  void Rewatch(const QString& path, const FileIdentity& now);
  void Note(const QString& path);
  // Does what the throttle decided.
  void Take(RedrawThrottle::Step step);
  void RestartThrottle();

  DrawingContext& drawing_;
  QFileSystemWatcher watcher_;
  std::unique_ptr<UpdateTimer> timer_;
  MonotonicClock clock_ = SteadyClock();
  RedrawThrottle throttle_{clock_};
  Update update_;
  bool on_ = false;
  bool updating_ = false;
  QSet<QString> changed_;
  QSet<QString> missing_;
  // The followed paths with the identity of their file at the last look, and by folder.
  QHash<QString, FileIdentity> files_;
  QHash<QString, QStringList> folders_;
  // How far the picture's record has been followed.
  std::uint64_t followed_starts_ = 0;
  std::size_t followed_entries_ = 0;
};

}  // namespace qkt
