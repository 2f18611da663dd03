// Message boxes and dialogs above the window that stays on top, tool windows beside the window they serve.
#include "platform/widgets/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <limits>

namespace qkt {

namespace {

bool StaysOnTopItself(const QWidget* window) {
  return window != nullptr && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A shown top-level window that stays on top, other than `except`; nullptr when none shows.
QWidget* ShownStayingWindow(const QWidget* except = nullptr) {
  QWidget* found = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == except || !window->isVisible() || !StaysOnTopItself(window)) continue;
    // The main kind of window first: a dialog that stays on top is not what others are kept above.
    if (found == nullptr || (found->windowType() != Qt::Window && window->windowType() == Qt::Window)) found = window;
  }
  return found;
}

std::int64_t Overlap(const QRect& a, const QRect& b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
}

// `from` moved along one axis so that [from, from + length) lies inside [low, high).
int Within(int from, int length, int low, int high) { return std::max(low, std::min(from, high - length)); }

}  // namespace

bool StaysAbove(const QWidget* window) {
  for (const QWidget* w = window; w != nullptr;
       w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
    if (StaysOnTopItself(w)) return true;
    const QWindow* handle = w->windowHandle();
    for (const QWindow* parent = handle != nullptr ? handle->transientParent() : nullptr; parent != nullptr;
         parent = parent->transientParent()) {
      if (parent->flags().testFlag(Qt::WindowStaysOnTopHint)) return true;
    }
  }
  return false;
}

QWidget* DialogOwner(QWidget* preferred) {
  QWidget* owner = preferred != nullptr ? preferred->window() : QApplication::activeWindow();
  if (owner != nullptr && StaysAbove(owner)) return owner;
  QWidget* staying = ShownStayingWindow();
  return staying != nullptr ? staying : owner;
}

void KeepAboveStayingWindow(QWidget* tool) {
  if (tool == nullptr || StaysOnTopItself(tool)) return;
  const QWidget* owner = tool->parentWidget() != nullptr ? tool->parentWidget()->window() : nullptr;
  if (owner != nullptr && StaysAbove(owner)) return;
  // Only a window manager stacks windows by their owners: elsewhere (the
  // offscreen platform) another owner would only reroute the pointer's events.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QWidget* staying = ShownStayingWindow(tool);
  if (staying == nullptr) return;
  tool->winId();  // its window exists, to be given a parent in the window system
  staying->winId();
  tool->windowHandle()->setTransientParent(staying->windowHandle());
}

QPoint ToolWindowPlace(const QRect& anchor, const QSize& size, const QRect& screen, const std::vector<QRect>& avoid) {
  const int w = size.width();
  const int h = size.height();
  const std::array<QPoint, 4> tries = {
      QPoint(anchor.right() + 1, anchor.top()),
      QPoint(anchor.left() - w, anchor.top()),
      QPoint(anchor.left(), anchor.bottom() + 1),
      QPoint(anchor.left(), anchor.top() - h),
  };
  QPoint best;
  std::int64_t best_anchor = std::numeric_limits<std::int64_t>::max();
  std::int64_t best_avoid = std::numeric_limits<std::int64_t>::max();
  for (const QPoint& at : tries) {
    const QRect place(Within(at.x(), w, screen.left(), screen.left() + screen.width()),
                      Within(at.y(), h, screen.top(), screen.top() + screen.height()), w, h);
    const std::int64_t on_anchor = Overlap(place, anchor);
    std::int64_t on_avoid = 0;
    for (const QRect& other : avoid) on_avoid += Overlap(place, other);
    if (on_anchor < best_anchor || (on_anchor == best_anchor && on_avoid < best_avoid)) {
      best = place.topLeft();
      best_anchor = on_anchor;
      best_avoid = on_avoid;
    }
  }
  return best;
}

void PlaceBeside(QWidget* tool, const QWidget* anchor) {
  if (tool == nullptr || anchor == nullptr) return;
  const QWidget* anchor_window = anchor->window();
  const QRect anchor_frame = anchor_window->frameGeometry();
  // The frame a window manager draws around the tool: its own once shown, else as the anchor's.
  const QWidget* framed = tool->frameGeometry() != tool->geometry() ? tool : anchor_window;
  const QRect outer = framed->frameGeometry();
  const QRect inner = framed->geometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  const QSize size = tool->size().grownBy(frame);
  const QScreen* screen = anchor_window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  std::vector<QRect> avoid;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window != tool && window != anchor_window && window->isVisible() && StaysOnTopItself(window)) {
      avoid.push_back(window->frameGeometry());
    }
  }
  tool->move(ToolWindowPlace(anchor_frame, size, screen->availableGeometry(), avoid));
}

void ShowToolWindow(QWidget* tool, const QWidget* anchor) {
  if (!tool->isVisible()) {
    PlaceBeside(tool, anchor);
    KeepAboveStayingWindow(tool);
  }
  tool->show();
  tool->raise();
}

}  // namespace qkt
