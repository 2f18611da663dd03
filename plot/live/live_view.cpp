// Live view: watching the picture's files and handing their changes to throttled updates.
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/live/live_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "platform/scoped_flag.h"
#include "plot/render/drawing_context.h"

namespace qkt {

EventLoopTimer::EventLoopTimer() {
  timer_.setSingleShot(true);
  // A coarse timer may fire a few milliseconds late, and every millisecond
  // shows as latency of the newest counts.
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
    // A copy: the call may start the timer again, with another function.
    const std::function<void()> expired = expired_;
    if (expired) expired();
  });
}

void EventLoopTimer::Start(int milliseconds, std::function<void()> expired) {
  expired_ = std::move(expired);
  timer_.start(milliseconds);
}

LiveView::LiveView(DrawingContext& drawing, QObject* parent)
    : QObject(parent), drawing_(drawing), timer_(std::make_unique<EventLoopTimer>()) {
  connect(&drawing_.Document(), &PlotDocument::PictureChanged, this, &LiveView::PictureChanged);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LiveView::FileChanged);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LiveView::FolderChanged);
}

LiveView::~LiveView() = default;

void LiveView::SetTimer(std::unique_ptr<UpdateTimer> timer) {
  timer_ = std::move(timer);
  RestartThrottle();
}

void LiveView::SetClock(MonotonicClock clock) {
  clock_ = std::move(clock);
  RestartThrottle();
}

void LiveView::RestartThrottle() {
  // A check asked of the old timer would never come: the new throttle asks afresh.
  timer_->Stop();
  throttle_ = RedrawThrottle(clock_);
  if (on_ && !changed_.isEmpty()) Take(throttle_.Changed());
}

void LiveView::SetOn(bool on) {
  if (on == on_) return;
  on_ = on;
  if (on) {
    Unwatch();
    followed_starts_ = drawing_.Document().Picture().starts;
    Follow();
  } else {
    changed_.clear();
    RestartThrottle();
    Unwatch();
  }
  emit Switched(on);
}

void LiveView::PictureChanged() {
  if (!drawing_.Document().Picture().framed) {
    SetOn(false);
  } else if (on_) {
    Follow();
  }
}

void LiveView::Follow() {
  const PictureRecord& record = drawing_.Document().Picture();
  if (record.starts != followed_starts_ || record.files.size() < followed_entries_) {
    Unwatch();
    followed_starts_ = record.starts;
  }
  for (std::size_t i = followed_entries_; i < record.files.size(); ++i) {
    // A derived entry is watched through its inputs: a change of any draws it again.
    for (const QString& file : FilesOfEntry(record.files[i].path)) Watch(file);
  }
  followed_entries_ = record.files.size();
}

void LiveView::Watch(const QString& path) {
  if (path.isEmpty() || files_.contains(path)) return;
  const FileIdentity identity = IdentityOf(path);
  files_.insert(path, identity);
  const QString folder = QFileInfo(path).absolutePath();
  QStringList& in_folder = folders_[folder];
  if (in_folder.isEmpty() && QFileInfo(folder).isDir()) watcher_.addPath(folder);
  in_folder << path;
  if (identity.exists) watcher_.addPath(path);
}

void LiveView::Unwatch() {
  const QStringList files = watcher_.files();
  if (!files.isEmpty()) watcher_.removePaths(files);
  const QStringList folders = watcher_.directories();
  if (!folders.isEmpty()) watcher_.removePaths(folders);
  files_.clear();
  folders_.clear();
  missing_.clear();
  followed_entries_ = 0;
}

void LiveView::Rewatch(const QString& path, const FileIdentity& now) {
  FileIdentity& known = files_[path];
  const bool replaced = !now.SameFile(known);
  if (known.exists && !now.exists) {
    missing_.insert(path);
    drawing_.Note(QCoreApplication::translate("qkt::LiveView", "%1 已不存在：图上保留它最后的曲线，直到它再出现")
                      .arg(QFileInfo(path).fileName()));
  } else if (now.exists) {
    missing_.remove(path);
  }
  known = now;
  if (!now.exists) {
    watcher_.removePath(path);  // the folder's watch sees a new file come
    return;
  }
  if (replaced || !watcher_.files().contains(path)) {
    watcher_.removePath(path);
    watcher_.addPath(path);
  }
}

void LiveView::FileChanged(const QString& path) {
  if (!on_ || !files_.contains(path)) return;
  Rewatch(path, IdentityOf(path));
  Note(path);
}

void LiveView::FolderChanged(const QString& folder) {
  if (!on_) return;
  const auto in_folder = folders_.constFind(folder);
  if (in_folder == folders_.constEnd()) return;
  // Something in the folder was created, removed or renamed: only the
  // picture's files that are no longer the ones watched count.
  for (const QString& path : *in_folder) {
    const FileIdentity now = IdentityOf(path);
    if (now.SameFile(files_.value(path))) continue;
    Rewatch(path, now);
    Note(path);
  }
}

void LiveView::Note(const QString& path) {
  changed_.insert(path);
  Take(throttle_.Changed());
}

void LiveView::Take(RedrawThrottle::Step step) {
  switch (step.action) {
    case RedrawThrottle::Action::kNothing:
      break;
    case RedrawThrottle::Action::kDrawNow:
      UpdateNow();
      break;
    case RedrawThrottle::Action::kCheckLater:
      // At least a millisecond: a zero-time timer would come back before the clock moved.
      timer_->Start(std::max(1, static_cast<int>(step.delay.count())), [this] { Check(); });
      break;
  }
}

void LiveView::Check() {
  if (!on_) return;
  Take(throttle_.Due());
}

void LiveView::UpdateNow() {
  if (!on_ || changed_.isEmpty()) return;
  if (updating_) {  // the update runs a message box, in whose events this came
    Take(throttle_.NotDrawn());
    return;
  }
  const QSet<QString> changes = std::exchange(changed_, {});
  bool done = true;
  {
    const ScopedFlag updating(updating_);
    if (update_) done = update_(changes);
  }
  if (!done && on_) {
    changed_.unite(changes);
    Take(throttle_.NotDrawn());
  }
}

}  // namespace qkt
