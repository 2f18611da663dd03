// The scripted desktop of the tests.
#include "tests/support/fake_desktop.h"

#include <QTimer>

namespace qkt::test {

MessageAnswer FakeDesktop::ShowMessage(const MessageRequest& request) {
  messages.push_back(request);
  if (during_message) during_message();
  if (answers.empty()) return default_answer;
  const MessageAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

void FakeDesktop::OpenDocument(const QString& path, OpenFailed failed) {
  opened << path;
  if (!open_failure || !failed) return;
  QTimer::singleShot(0, [failed = std::move(failed), failure = *open_failure] { failed(failure); });
}

}  // namespace qkt::test
