// The status line's parts, their places and their texts.
#include "windows/plot/plot_status_bar.h"

#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "platform/widgets/bit_button.h"
#include "windows/plot/plot_window_layout.h"

namespace qkt {

PlotStatusBar::PlotStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("statusBar"));
  setSizeGripEnabled(false);
  pointer_part_ = new QLabel(this);
  pointer_part_->setObjectName(QStringLiteral("statusLine"));
  pointer_part_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pointer_part_->setIndent(4);
  // The text stops before "工具".
  pointer_part_->setContentsMargins(0, 0, plot_layout::kToolsButtonWidth, 0);
  tools_ = new BitButton(tr("工具"), this);
  tools_->setObjectName(QStringLiteral("toolsButton"));
  tools_->setToolTip(tr("图像的命令（图像上按 Menu 键或 Shift+右键）"));
  tools_->setFocusPolicy(Qt::NoFocus);  // the tab order stays the panel's
  connect(tools_, &QPushButton::clicked, this, &PlotStatusBar::ToolsClicked);
  right_part_ = new QLabel(this);
  right_part_->setObjectName(QStringLiteral("statusRight"));
  right_part_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  note_timer_ = new QTimer(this);
  note_timer_->setObjectName(QStringLiteral("noteTimer"));
  note_timer_->setSingleShot(true);
  connect(note_timer_, &QTimer::timeout, this, &PlotStatusBar::Fit);
}

QPushButton* PlotStatusBar::ToolsButton() const { return tools_; }

void PlotStatusBar::SetPointer(const QString& text) {
  status_.SetPointer(text);
  Fit();
}

void PlotStatusBar::SetLive(std::optional<LiveStatus> status) {
  status_.SetLive(std::move(status));
  Fit();
}

void PlotStatusBar::Note(const QString& text) {
  status_.Note(text);
  Fit();
}

void PlotStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  PlaceParts();
}

void PlotStatusBar::PlaceParts() {
  const plot_layout::WindowPlaces places = plot_layout::PlacesFor(size());
  pointer_part_->setGeometry(rect());
  tools_->setGeometry(places.tools);
  Fit();
}

void PlotStatusBar::Fit() {
  // Both parts within the pointer part's text area, which stops before "工具".
  constexpr int kGap = 16;
  const QRect area = pointer_part_->contentsRect().adjusted(pointer_part_->indent(), 0, -pointer_part_->indent(), 0);
  const QFontMetrics metrics = pointer_part_->fontMetrics();
  const StatusLine::Fitted fitted = status_.Fit(std::max(0, area.width()), kGap,
                                                [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
  pointer_part_->setText(fitted.left);
  right_part_->setText(fitted.right);
  const int right_width = fitted.right.isEmpty() ? 0 : metrics.horizontalAdvance(fitted.right);
  right_part_->setGeometry(area.right() + 1 - right_width, area.top(), right_width, area.height());
  right_part_->setVisible(!fitted.right.isEmpty());
  // Fitted again when the note's time is over.
  if (const std::optional<Milliseconds> remaining = status_.NoteRemaining()) {
    note_timer_->start(std::max<Milliseconds>(*remaining, Milliseconds(1)));
  } else {
    note_timer_->stop();
  }
}

}  // namespace qkt
