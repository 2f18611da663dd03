#pragma once
// What a plot surface draws, handed over call by call as it draws it, so that
// a second canvas (a vector picture) can draw the same picture from the same
// calls: every call after the surface's own clipping and skipping, with the
// coordinates of the surface's pixels and the colours and font in force.

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

#include "platform/colour.h"

namespace qkt {

class SurfaceRecorder {
 public:
  virtual ~SurfaceRecorder() = default;
  // A new picture of `size` pixels, all white.
  virtual void PictureStarted(QSize size) = 0;
  // The pixels of `area` (inside the picture) filled with `colour`.
  virtual void FilledRect(const QRect& area, Colour colour) = 0;
  // A one-pixel line from `from` to `to`, `to` itself not painted.
  virtual void Line(QPoint from, QPoint to, Colour colour) = 0;
  // Rows top..bottom of column x painted: a run of a curve's pixels.
  virtual void ColumnRun(int x, int top, int bottom, Colour colour) = 0;
  // `text` in `font`, its box `box` filled with `background` first (none: a
  // text without a box) and the text's base line at `baseline` rows below the box's top.
  virtual void Text(const QRect& box, int baseline, const QString& text, const QFont& font, Colour colour,
                    std::optional<Colour> background) = 0;
  // The ellipse inscribed in `box`, outlined in `pen` and filled with `brush`.
  virtual void Ellipse(const QRect& box, Colour pen, Colour brush) = 0;
};

}  // namespace qkt
