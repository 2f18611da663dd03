#include "tools/render/console.h"

#include "platform/terminal.h"

namespace qkt::render {
namespace {

constexpr qint64 kRedrawIntervalMs = 100;

}  // namespace

Console::Console(bool show_progress, qint64 quiet_start_ms)
    : show_progress_(show_progress), quiet_start_ms_(quiet_start_ms) {
  clock_.start();
}

void Console::Message(const QString& line) {
  ClearProgressLine();
  WriteText(StandardStream::Error, line + u'\n');
}

void Console::Progress(std::int64_t done, std::int64_t total, std::int64_t bytes) {
  if (!show_progress_) return;
  const qint64 now = clock_.elapsed();
  if (now < quiet_start_ms_) return;
  if (done < total && last_drawn_ms_ >= 0 && now - last_drawn_ms_ < kRedrawIntervalMs) return;
  last_drawn_ms_ = now;
  progress_text_ = QStringLiteral("qktplot-render: %1/%2 files").arg(done).arg(total);
  if (bytes > 0) progress_text_ += QStringLiteral(", %1 MB read").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
  WriteText(StandardStream::Error, QStringLiteral("\r\x1b[K") + progress_text_);
}

void Console::FinishProgress() {
  if (progress_text_.isEmpty()) return;
  WriteText(StandardStream::Error, QStringLiteral("\n"));
  progress_text_.clear();
}

void Console::ClearProgressLine() {
  if (progress_text_.isEmpty()) return;
  WriteText(StandardStream::Error, QStringLiteral("\r\x1b[K"));
  progress_text_.clear();
}

MessageAnswer ConsoleDesktop::ShowMessage(const MessageRequest& request) {
  ++messages_shown_;
  console_.Message(request.text.section(u'\n', 0, 0));
  return MessageAnswer::Cancel;
}

void PrintLine(const QString& text) { WriteText(StandardStream::Output, text + u'\n'); }

}  // namespace qkt::render
