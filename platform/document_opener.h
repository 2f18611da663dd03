#pragma once
// Opens documents in the desktop's program through `xdg-open`, without
// waiting for it: its exit status, which arrives later through the event
// loop, tells whether the desktop had a program for the file. Headless
// (QtCore's QProcess), so the desktop services of any program can use it.

#include <QString>
#include <memory>
#include <optional>

#include "platform/desktop.h"

class QObject;

namespace qkt {

class DocumentOpener {
 public:
  DocumentOpener();
  // Openers still running are stopped; the programs they started keep running.
  ~DocumentOpener();
  DocumentOpener(const DocumentOpener&) = delete;
  DocumentOpener& operator=(const DocumentOpener&) = delete;

  // Starts `xdg-open` (found on PATH) on the file at `path`, made absolute
  // so that it never reads as an option, and returns at once. When it ends
  // with a status other than 0, or cannot be started, `failed` (if set) is
  // called: status 2 (the file is not there) as OpenFailure::Missing, any
  // other (3: no program or tool for it, 4: the program failed) as NoProgram.
  void Open(const QString& path, OpenFailed failed);

  // How many openers have not ended yet.
  int Running() const;

  // What an exit status of `xdg-open` means; nullopt for 0 (opened).
  static std::optional<OpenFailure> FailureOfStatus(int status);

 private:
  std::unique_ptr<QObject> processes_;  // the parent of the running openers
};

}  // namespace qkt
