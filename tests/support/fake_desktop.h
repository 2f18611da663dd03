#pragma once
// The one stand-in for the desktop in tests: it records every message box
// and every document handed to the shell, and answers the boxes from a
// script, so that no test waits on a person. Widget-free, for core and
// window suites alike.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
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

  MessageAnswer ShowMessage(const MessageRequest& request) override;
  void OpenDocument(const QString& path) override { opened << path; }
};

}  // namespace qkt::test
