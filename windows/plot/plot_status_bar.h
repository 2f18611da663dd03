#pragma once
// The plot window's status line under the picture: what the pointer is over
// (its left part), live view's part or a short note (its right part), and at
// its right end the button "工具" that opens the picture menu. Each part is a
// widget of the bar; the parts are laid out on the bar's own pixels (the
// line keeps the pixels it always had, which QStatusBar's item layout would
// pad), and what does not fit is elided, the right part keeping its width
// first.

#include <QStatusBar>
#include <optional>

#include "plot/live/status_line.h"

class QLabel;
class QPushButton;
class QTimer;

namespace qkt {

class PlotStatusBar final : public QStatusBar {
  Q_OBJECT

 public:
  explicit PlotStatusBar(QWidget* parent);

  // The left part: the channel, the count and the curve under the pointer, or nothing.
  void SetPointer(const QString& text);
  // Live view's part; nothing while live view is off.
  void SetLive(std::optional<LiveStatus> status);
  // A short note in the right part for StatusLine::kNoteDuration.
  void Note(const QString& text);
  // The button "工具", for where the picture menu opens.
  QPushButton* ToolsButton() const;
  // Lays the parts out on the bar's present size (also at each resize).
  void PlaceParts();

 signals:
  void ToolsClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Lays the two parts out from `status_`, eliding what does not fit.
  void Fit();

  StatusLine status_{SteadyClock()};
  QLabel* pointer_part_;  // "statusLine": the whole line; its text stops before "工具"
  QLabel* right_part_;    // "statusRight"
  QPushButton* tools_;    // "toolsButton"
  QTimer* note_timer_;    // "noteTimer": ends a note's time
};

}  // namespace qkt
