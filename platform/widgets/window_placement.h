#pragma once
// Where the program's own windows open. The main window stays on top of the
// others, so every message box and dialog is owned by a window that stays on
// top (the window manager keeps a window's dialogs above it), and every tool
// window (the calibration dialog, the region table, and those to come) is
// kept above it the same way; a tool window opens beside the window it
// serves, wholly on the screen, by the one rule of ToolWindowPlace.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace qkt {

// Whether `window` is kept above the windows that do not stay on top: it
// stays on top itself, or its owner chain leads to one that does.
bool StaysAbove(const QWidget* window);

// The owner of a message box or dialog that is to open above every window
// of the program: `preferred` (or, without it, the active window) when it
// stays above or when no window that stays on top shows; otherwise a shown
// window that stays on top. nullptr when there is none of these.
QWidget* DialogOwner(QWidget* preferred = nullptr);

// Makes the window system keep `tool`, a top-level window owned by one that
// does not stay on top, above the shown window that stays on top, as that
// window's dialogs are; a tool window owned by one that stays above is kept
// there already. Call it before each showing.
void KeepAboveStayingWindow(QWidget* tool);

// The rule for a tool window's place: the outer corner of a frame of `size`
// beside the frame `anchor` on the screen area `screen`. Tried in order, each
// moved wholly onto the screen: to the right of the anchor, to its left (both
// level with its top), below it, above it; the first that covers the least of
// the anchor, and then of the `avoid` rectangles (windows that stay on top),
// wins. A frame larger than the screen stands at the screen's top-left corner.
QPoint ToolWindowPlace(const QRect& anchor, const QSize& size, const QRect& screen,
                       const std::vector<QRect>& avoid = {});

// Moves `tool` (not yet shown, or hidden) to its place beside `anchor`'s
// window by ToolWindowPlace, on the anchor's screen, clear of the other shown
// windows that stay on top where it can be; a frame not yet known is taken to
// be the anchor's.
void PlaceBeside(QWidget* tool, const QWidget* anchor);

// Shows a tool window of `anchor`'s: placed beside it when it was hidden,
// kept above the window that stays on top, and raised.
void ShowToolWindow(QWidget* tool, const QWidget* anchor);

}  // namespace qkt
