// The scripted desktop of the tests.
#include "fake_desktop.h"

namespace qkt::test {

MessageAnswer FakeDesktop::ShowMessage(const MessageRequest& request) {
  messages.push_back(request);
  if (during_message) during_message();
  if (answers.empty()) return default_answer;
  const MessageAnswer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace qkt::test
