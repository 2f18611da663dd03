#include "desktop.h"

namespace qkt {
namespace {

class SilentDesktop final : public Desktop {
 public:
  MessageAnswer ShowMessage(const MessageRequest&) override { return MessageAnswer::Cancel; }
  void OpenDocument(const QString&) override {}
};

SilentDesktop silent_desktop;
Desktop* current_desktop = &silent_desktop;

}  // namespace

Desktop& CurrentDesktop() { return *current_desktop; }

Desktop* InstallDesktop(Desktop* desktop) {
  Desktop* previous = current_desktop == &silent_desktop ? nullptr : current_desktop;
  current_desktop = desktop != nullptr ? desktop : &silent_desktop;
  return previous;
}

}  // namespace qkt
