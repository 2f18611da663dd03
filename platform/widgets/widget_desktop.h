#pragma once
// The desktop service on a real screen: message boxes of the toolkit, and
// documents handed to their associated program by xdg-open, whose answer
// tells whether the desktop had one.

#include "platform/desktop.h"
#include "platform/document_opener.h"

namespace qkt {

class WidgetDesktop final : public Desktop {
 public:
  // A modal message box with the request's caption, text, buttons, icon and
  // default button; closing it by its title bar answers Cancel (or Ok when
  // Ok is the only button). SaveDiscardCancel shows "保存", "不保存" and "取消".
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  // Opens the file at `path` through DocumentOpener: the path is one
  // argument, absolute, so that no character of it can act as a command or
  // an option; `failed` hears of a file the desktop has no program for.
  using Desktop::OpenDocument;
  void OpenDocument(const QString& path, OpenFailed failed) override;

 private:
  DocumentOpener opener_;
};

}  // namespace qkt
