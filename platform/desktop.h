#pragma once
// The desktop's message boxes and its "open" of a document in the associated
// program: a service handed to what uses it (the windows, the plot session),
// so that headless programs and tests can answer in their own way.

#include <QString>
#include <functional>

namespace qkt {

// SaveDiscardCancel: "保存", "不保存", "取消", for work that would be lost.
enum class MessageButtons { Ok, OkCancel, SaveDiscardCancel };
enum class MessageIcon { None, Error, Warning, Information };
enum class MessageAnswer { Ok, Cancel, Save, Discard };

// Why the desktop could not open a document, learnt after OpenDocument returned.
enum class OpenFailure {
  NoProgram,  // the desktop has no program for the file (or no opener at all)
  Missing,    // the file was gone by the time the opener looked
};
using OpenFailed = std::function<void(OpenFailure failure)>;

struct MessageRequest {
  QString text;
  QString caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  MessageAnswer default_answer = MessageAnswer::Ok;
  // The buttons' own captions where the answer is a choice (empty: the usual "OK" and "Cancel").
  QString ok_text;
  QString cancel_text;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows a modal message box and returns the user's answer.
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
  // Hands the file at `path` to the program the desktop associates with it.
  // Returns at once; when the desktop later answers that it could not open
  // the file, `failed` (if set) is called from the event loop.
  virtual void OpenDocument(const QString& path, OpenFailed failed) = 0;
  void OpenDocument(const QString& path) { OpenDocument(path, OpenFailed()); }
};

// A desktop nobody sees: every box answers Cancel, nothing is opened. For
// programs that measure the drawing rather than show it.
class SilentDesktop final : public Desktop {
 public:
  MessageAnswer ShowMessage(const MessageRequest&) override { return MessageAnswer::Cancel; }
  using Desktop::OpenDocument;
  void OpenDocument(const QString&, OpenFailed) override {}
};

}  // namespace qkt
