#pragma once
// The renderer's standard error: messages, data-format reports standing in
// for the message box, and a progress line for a person at a terminal.

#include <QElapsedTimer>
#include <QString>
#include <cstdint>

#include "platform/desktop.h"

namespace qkt::render {

// Runs shorter than this show no progress line.
inline constexpr qint64 kProgressQuietStartMs = 1000;

class Console {
 public:
  // `show_progress`: whether a progress line may be shown (standard error is
  // a terminal); it shows once the run has taken `quiet_start_ms`.
  explicit Console(bool show_progress, qint64 quiet_start_ms = kProgressQuietStartMs);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes one line to standard error, clearing the progress line first.
  void Message(const QString& line);
  // Notes that `done` of `total` files are drawn, `bytes` read in all; shows
  // the progress line once the run has taken the quiet start.
  void Progress(std::int64_t done, std::int64_t total, std::int64_t bytes);
  // Ends the progress line, if one is shown, with its final figures.
  void FinishProgress();

 private:
  void ClearProgressLine();

  bool show_progress_;
  qint64 quiet_start_ms_;
  QElapsedTimer clock_;
  qint64 last_drawn_ms_ = -1;
  QString progress_text_;  // the progress line on screen; empty if none
};

// The desktop of a console run: a message box prints the first line of its
// text and is answered Cancel, so nothing is opened and nothing waits.
class ConsoleDesktop final : public Desktop {
 public:
  explicit ConsoleDesktop(Console& console) : console_(console) {}
  MessageAnswer ShowMessage(const MessageRequest& request) override;
  using Desktop::OpenDocument;
  void OpenDocument(const QString&, OpenFailed) override {}
  // How many messages were shown so far.
  int MessagesShown() const { return messages_shown_; }

 private:
  Console& console_;
  int messages_shown_ = 0;
};

// Writes `text` and a line end to standard output.
void PrintLine(const QString& text);

}  // namespace qkt::render
