#pragma once
// A stand-in for the desktop's `xdg-open`: a shell script of the test's own,
// first on PATH while the object lives, that writes each argument it gets on
// a line of its own, waits for a go-ahead file when asked to, and ends with
// the exit status the test chose. So the opener's real lookup, start and exit
// status are exercised without any desktop or program being opened.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "tests/support/test_files.h"

namespace qkt::test {

class FakeXdgOpen {
 public:
  // `status`: the script's exit status; a negative one: it kills itself
  // (SIGKILL); none: there is no `xdg-open` on PATH at all. With
  // `wait_for_go`, it waits (at most about 10 s) for Go().
  explicit FakeXdgOpen(std::optional<int> status, bool wait_for_go = false);
  ~FakeXdgOpen();
  FakeXdgOpen(const FakeXdgOpen&) = delete;
  FakeXdgOpen& operator=(const FakeXdgOpen&) = delete;

  // Lets a waiting script go on to its end.
  void Go() const;
  // The arguments of each start so far, one list per start.
  std::vector<QStringList> Starts() const;

 private:
  ScratchDir dir_;
  QByteArray old_path_;
};

// Lets events run until `done` holds or `seconds` have passed; whether it holds.
bool PollEvents(const std::function<bool()>& done, int seconds = 10);

}  // namespace qkt::test
