#pragma once
// The desktop's message boxes and its "open" of a document in the associated
// program, reached through one replaceable service so that headless programs
// and tests can answer in their own way.

#include <QString>

namespace qkt {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { None, Error, Warning, Information };
enum class MessageAnswer { Ok, Cancel };

struct MessageRequest {
  QString text;
  QString caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  MessageAnswer default_answer = MessageAnswer::Ok;
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows a modal message box and returns the user's answer.
  virtual MessageAnswer ShowMessage(const MessageRequest& request) = 0;
  // Hands the file at `path` to the program the desktop associates with it.
  virtual void OpenDocument(const QString& path) = 0;
};

// The desktop in use; a silent one (answers Cancel, opens nothing) until one is installed.
Desktop& CurrentDesktop();
// Installs `desktop` (not owned; nullptr restores the silent one) and returns the previous one.
Desktop* InstallDesktop(Desktop* desktop);

// Installs a desktop for its own lifetime and then puts back the one before it.
class ScopedDesktop {
 public:
  explicit ScopedDesktop(Desktop* desktop) : previous_(InstallDesktop(desktop)) {}
  ~ScopedDesktop() { InstallDesktop(previous_); }
  ScopedDesktop(const ScopedDesktop&) = delete;
  ScopedDesktop& operator=(const ScopedDesktop&) = delete;

 private:
  Desktop* previous_;
};

}  // namespace qkt
