#pragma once
// Zoom and pan by mouse, worked out as view parameters: the view that shows a
// rectangle dragged over the picture across the whole picture, the views that
// zoom about the pointer, and the texts of the four edits that hold a view,
// so that a gesture goes through the edits like a typed value.
//
// A gesture starts from the mapping the picture was drawn with (its own view
// and size: the rectangle and the pointer are in its pixels) and gives the
// view for the picture's next drawing at `target` size. Zooms stay reals;
// shifts become the nearest whole pixels, so a point that a gesture places
// lands within half a pixel of where it was asked for (and, MapX and MapY
// truncating, shows in that pixel or, at its very edge, the one before).

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

#include "plot/axes/view_parameters.h"

namespace qkt {

// Gestures keep a zoom's size within [kSmallestGestureZoom, kLargestGestureZoom]
// (or within the zoom's own size where that already lies outside), so repeated
// gestures never reach 0, infinity or the end of the single-precision range.
inline constexpr double kSmallestGestureZoom = 1e-6;
inline constexpr double kLargestGestureZoom = 1e6;

// The view that shows the rectangle between the corners `from` and `to`
// (pixel edges in the picture drawn with `shown`) across a picture of size
// `target`: the channel at the rectangle's left edge at column 0 and the one
// at its right edge at column W, the count at its top edge at row 0 and the
// one at its bottom edge at row H. Nothing for a rectangle without width or
// height (a click) or an empty target. An axis whose zoom is 0 shows nothing
// to stretch and keeps its view.
std::optional<TViewParameters> ViewForRectangle(const PlotMapping& shown, QPoint from, QPoint to, QSize target);

// The view zoomed by `factor` across, about column x of the picture: the
// channel at the column's centre stays in that column. A zoom of 0 stays as it is.
TViewParameters ZoomXAbout(const TViewParameters& view, int x, double factor);

// The view of the picture drawn with `shown` zoomed by `factor` up and down,
// about row y: the count at the row's centre stays in row y of a picture
// `target_height` high. A zoom of 0 stays as it is.
TViewParameters ZoomYAbout(const PlotMapping& shown, int y, double factor, int target_height);

// The shortest text (up to 9 significant digits, with `separator`) that the
// edits' real conversion turns back into exactly `zoom`.
QString ZoomText(float zoom, QChar separator = DecimalSeparator());

// The texts of the four edits, X shift, X zoom, Y shift, Y zoom, that
// TakeViewParameters (with the same separator) turns back into exactly `view`.
std::array<QString, 4> ViewTexts(const TViewParameters& view, QChar separator = DecimalSeparator());

// The most significant digits a zoom that a gesture writes into an edit
// carries: a narrow edit shows them whole.
inline constexpr int kGestureZoomDigits = 7;

// The text a gesture writes for `zoom`: ZoomText when that has at most
// kGestureZoomDigits significant digits, else the zoom's size rounded down
// (toward 0) to that many, with the zoom's sign.
QString GestureZoomText(float zoom, QChar separator = DecimalSeparator());

// What a gesture shows in the edits and draws with: the four texts (shifts
// whole, zooms as GestureZoomText writes them) and the view they convert to,
// which the next picture uses, so that it is drawn with exactly what is shown.
struct ShownView {
  std::array<QString, 4> texts;
  TViewParameters view;
};
ShownView GestureView(const TViewParameters& view, QChar separator = DecimalSeparator());

}  // namespace qkt
