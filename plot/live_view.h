#pragma once
// Live view: while it is on, the files of the present picture are watched
// (inotify, through QFileSystemWatcher) and the picture is brought up to date
// when one changes. Changes are gathered: the first starts a single-shot
// timer, and when it runs out every file changed meanwhile is handed to the
// update at once, so that a file written many times a second is redrawn a
// few times a second, however long the writing goes on.
//
// The folders of the picture's files are watched as well: a file that is
// replaced (editors and copying programs rename a new file over the old one),
// created (an entry whose file did not exist yet) or removed changes its
// identity there, and is watched again under its path.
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

namespace qkt {

class PlotSession;

// The single-shot timer that gathers changes into one update.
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
  // How long changes are gathered before an update.
  static constexpr int kGatherMilliseconds = 250;
  // Brings the picture up to date after changes to the files at the paths
  // given; false when it cannot now (a redraw is running), to be tried again.
  using Update = std::function<bool(const QSet<QString>& changed)>;

  explicit LiveView(PlotSession& session, QObject* parent = nullptr);
  ~LiveView() override;
  LiveView(const LiveView&) = delete;
  LiveView& operator=(const LiveView&) = delete;

  void SetUpdate(Update update) { update_ = std::move(update); }
  // Replaces the event loop's timer (for tests, which expire it themselves).
  void SetTimer(std::unique_ptr<UpdateTimer> timer);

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
  // The timer's expiry: hands the changes gathered to the update.
  void UpdateNow();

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

  PlotSession& session_;
  QFileSystemWatcher watcher_;
  std::unique_ptr<UpdateTimer> timer_;
  Update update_;
  bool on_ = false;
  bool updating_ = false;
  QSet<QString> changed_;
  // The followed paths with the identity of their file at the last look, and by folder.
  QHash<QString, FileIdentity> files_;
  QHash<QString, QStringList> folders_;
  // How far the picture's record has been followed.
  std::uint64_t followed_starts_ = 0;
  std::size_t followed_entries_ = 0;
};

}  // namespace qkt
