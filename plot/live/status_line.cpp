// The status line's two parts, its timed notes and eliding by graphemes.
#include "plot/live/status_line.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qkt {

QString ElideText(const QString& text, int width, const MeasureText& measure) {
  if (text.isEmpty() || measure(text) <= width) return text;
  // Where a cut may go: the boundaries of graphemes, the text's start included.
  std::vector<qsizetype> cuts;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary()) cuts.push_back(at);
  // The longest beginning that fits, found by halving: cuts[0..fits] fit.
  if (measure(kElision) > width) return {};
  std::size_t fits = 0, too_long = cuts.size();
  while (too_long - fits > 1) {
    const std::size_t mid = fits + (too_long - fits) / 2;
    if (measure(text.left(cuts[mid]) + kElision) <= width)
      fits = mid;
    else
      too_long = mid;
  }
  return text.left(cuts[fits]) + kElision;
}

namespace {

QString CountText(double count) {
  // Counts are whole numbers in nearly every file; fractions keep a few digits.
  if (count == std::floor(count) && std::abs(count) < 1e15) return QString::number(count, 'f', 0);
  return QString::number(count, 'g', 6);
}

QString RateText(double rate) {
  const int decimals = rate < 10 ? 2 : rate < 1000 ? 1 : 0;
  return QString::number(rate, 'f', decimals);
}

}  // namespace

QString LiveStatusText(const LiveStatus& status) {
  return QCoreApplication::translate("qkt::StatusLine", "实时  %1  计数 %2  道数 %3  计数率 %4")
      .arg(status.updated.toString(QStringLiteral("HH:mm:ss")), CountText(status.total),
           QString::number(status.channels),
           status.rate ? RateText(*status.rate) + QStringLiteral("/s") : QStringLiteral("—"));
}

StatusLine::StatusLine(MonotonicClock clock) : clock_(std::move(clock)) {}

void StatusLine::Note(const QString& text) {
  note_ = text;
  note_until_ = clock_() + kNoteDuration;
}

std::optional<Milliseconds> StatusLine::NoteRemaining() const {
  if (note_.isEmpty()) return std::nullopt;
  const Milliseconds now = clock_();
  if (now >= note_until_) return std::nullopt;
  return note_until_ - now;
}

QString StatusLine::Right() const {
  if (NoteRemaining()) return note_;
  return live_ ? LiveStatusText(*live_) : QString();
}

StatusLine::Fitted StatusLine::Fit(int width, int gap, const MeasureText& measure) const {
  Fitted fitted;
  fitted.right = ElideText(Right(), std::max(width, 0), measure);
  if (fitted.right.isEmpty()) {
    fitted.left = ElideText(pointer_, std::max(width, 0), measure);
    return fitted;
  }
  const int left_width = width - measure(fitted.right) - gap;
  fitted.left = left_width > 0 ? ElideText(pointer_, left_width, measure) : QString();
  return fitted;
}

}  // namespace qkt
