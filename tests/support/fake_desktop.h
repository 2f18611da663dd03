#pragma once
// The one stand-in for the desktop in tests: it records every message box
// and every document handed to the shell, and answers the boxes from a
// script, so that no test waits on a person. Widget-free, for core and
// window suites alike.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/desktop.h"

namespace qkt::test {

class FakeDesktop final : public Desktop {
 public:
  // Answers the next message boxes in turn; afterwards `default_answer`.
  std::deque<MessageAnswer> answers;
  MessageAnswer default_answer = MessageAnswer::Cancel;
  // Runs while a box "shows", as events would run under a real modal box.
  std::function<void()> during_message;
  std::vector<MessageRequest> messages;
  QStringList opened;
  // The desktop's later answer to every document opened, if it fails: told
  // to the caller from the event loop, as the real opener's exit status is.
  std::optional<OpenFailure> open_failure;

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  using Desktop::OpenDocument;
  void OpenDocument(const QString& path, OpenFailed failed) override;
};

}  // namespace qkt::test
