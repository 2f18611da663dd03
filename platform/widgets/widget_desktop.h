#pragma once
// The desktop service on a real screen: message boxes of the toolkit, and
// documents handed to their associated program by the desktop's URL opener.

#include "platform/desktop.h"

namespace qkt {

class WidgetDesktop final : public Desktop {
 public:
  // A modal message box with the request's caption, text, buttons, icon and
  // default button; closing it by its title bar answers Cancel (or Ok when
  // Ok is the only button).
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  // Opens the file at `path` as a local-file URL, so that no character of
  // the path can act as a command or an option.
  void OpenDocument(const QString& path) override;
};

}  // namespace qkt
