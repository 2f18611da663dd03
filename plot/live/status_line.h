#pragma once
// The text of the plot window's status line, without widgets or fonts.
// The left part follows the pointer. The right part belongs to live view:
// "实时", the time of the last update and the counting rate of the file drawn
// last. A short note (a file that disappeared) takes the right part's place
// for kNoteDuration, on a clock given from outside so tests need not wait.
// Text that does not fit is elided at the end, between whole characters as
// a reader sees them: never inside a surrogate pair, never before a
// combining mark.

#include <QString>
#include <QTime>
#include <cstddef>
#include <functional>
#include <optional>

#include "plot/live/monotonic_clock.h"

namespace qkt {

// The width of a text as drawn (the window measures with its font).
using MeasureText = std::function<int(const QString&)>;

inline const QString kElision = QStringLiteral("\u2026");

// `text` whole when it fits `width`; else its longest beginning, cut between
// graphemes, that fits with kElision after it; empty when not even that fits.
// `measure` is taken to grow with the text.
QString ElideText(const QString& text, int width, const MeasureText& measure);

// What live view shows of the file it drew last.
struct LiveStatus {
  QTime updated;  // the wall-clock time of the last update
  double total = 0;
  std::size_t channels = 0;
  std::optional<double> rate;  // counts per second; none yet
};
QString LiveStatusText(const LiveStatus& status);

class StatusLine {
 public:
  static constexpr Milliseconds kNoteDuration{10000};

  explicit StatusLine(MonotonicClock clock);

  void SetPointer(const QString& text) { pointer_ = text; }
  // Live view's part; nothing while live view is off.
  void SetLive(std::optional<LiveStatus> live) { live_ = std::move(live); }
  // Shows `text` in the right part from now for kNoteDuration; a newer note
  // replaces an older one and starts the time again.
  void Note(const QString& text);

  const QString& Left() const { return pointer_; }
  // The note while it is shown, else live view's text, else nothing.
  QString Right() const;
  // How long the note stays: the caller refreshes the line then. Nothing
  // when no note is shown.
  std::optional<Milliseconds> NoteRemaining() const;

  struct Fitted {
    QString left;
    QString right;
    bool operator==(const Fitted&) const = default;
  };
  // Both parts fitted into `width`, at least `gap` apart when both show. The
  // right part is short and is what live view is watched for: it keeps its
  // width first, and the left part has what remains.
  Fitted Fit(int width, int gap, const MeasureText& measure) const;

 private:
  MonotonicClock clock_;
  QString pointer_;
  std::optional<LiveStatus> live_;
  QString note_;
  Milliseconds note_until_{0};
};

}  // namespace qkt
