#include "platform/curve_raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/wide_division.h"

namespace qkt {

CurveRaster::CurveRaster(int width, int height, RunSink sink)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), sink_(std::move(sink)) {}

void CurveRaster::MoveTo(int x, int y) {
  StopInColumn();
  pen_x_ = x;
  pen_y_ = y;
}

void CurveRaster::LineTo(int x, int y) {
  if (x == pen_x_) {  // a vertical segment: its rows join the column's span
    if (y != pen_y_) {
      left_lo_ = std::min<std::int64_t>(left_lo_, pen_y_);
      left_hi_ = std::max<std::int64_t>(left_hi_, pen_y_);
      pen_y_ = y;
    }
    return;
  }
  LeaveColumn();
  Slanted(pen_x_, pen_y_, x, y);
  pen_x_ = x;
  pen_y_ = y;
}

void CurveRaster::ContinueInColumn(std::int64_t lo, std::int64_t hi, int last) {
  if (lo <= hi) {  // the run leaves the pen's row, and every point before its trailing stretch is left
    left_lo_ = std::min({left_lo_, std::int64_t{pen_y_}, lo});
    left_hi_ = std::max({left_hi_, std::int64_t{pen_y_}, hi});
  } else if (last != pen_y_) {
    left_lo_ = std::min<std::int64_t>(left_lo_, pen_y_);
    left_hi_ = std::max<std::int64_t>(left_hi_, pen_y_);
  }
  pen_y_ = last;
}

void CurveRaster::Finish() {
  StopInColumn();
  HandOver();
}

// Every row between the points is painted, by the segment that crosses it or
// starts on it; the pen's point is painted by the segment that leaves it.
void CurveRaster::LeaveColumn() {
  if (left_lo_ <= left_hi_) {
    AddRun(pen_x_, std::min<std::int64_t>(left_lo_, pen_y_), std::max<std::int64_t>(left_hi_, pen_y_));
  }
  ResetColumn();
}

// The segments painted the span of the points they left. The pen's point is
// inside that span, and then covered, or beyond one end of it: then the last
// segment ran from the span to the pen and stopped one row short of it.
void CurveRaster::StopInColumn() {
  if (left_lo_ <= left_hi_) {
    std::int64_t lo = left_lo_;
    std::int64_t hi = left_hi_;
    if (pen_y_ > hi) {
      hi = std::int64_t{pen_y_} - 1;
    } else if (pen_y_ < lo) {
      lo = std::int64_t{pen_y_} + 1;
    }
    AddRun(pen_x_, lo, hi);
  }
  ResetColumn();
}

// PlotSurface::DrawLine's pixels: for each step i = 0 .. b-1 of the major axis
// (x when |dx| >= |dy|), the major coordinate start + i and the minor one
// start + floor((2*i*a + b) / (2*b)), with a and b the minor and major lengths.
// Along x, every column gets one pixel; along y, column offset m gets the steps
// i with 2*b*m - b <= 2*i*a < 2*b*(m+1) - b, a run of rows. Only the columns
// inside the picture are visited.
void CurveRaster::Slanted(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t step_x = dx > 0 ? 1 : -1;
  const std::int64_t step_y = dy >= 0 ? 1 : -1;
  const std::int64_t length_x = std::llabs(dx);
  const std::int64_t length_y = std::llabs(dy);
  // The column offsets m whose column x0 + step_x * m lies inside the picture.
  std::int64_t m_first = step_x > 0 ? -x0 : x0 - (width_ - 1);
  std::int64_t m_last = step_x > 0 ? width_ - 1 - x0 : x0;
  if (length_x >= length_y) {
    const std::int64_t a = length_y;
    const std::int64_t b = length_x;
    m_first = std::max<std::int64_t>(m_first, 0);
    m_last = std::min(m_last, b - 1);
    for (std::int64_t m = m_first; m <= m_last; ++m) {
      const auto offset = static_cast<std::int64_t>(FloorDiv(Wide{2} * m * a + b, Wide{2} * b));
      const std::int64_t y = y0 + step_y * offset;
      AddRun(x0 + step_x * m, y, y);
    }
  } else {
    const std::int64_t a = length_x;  // at least 1: the ends lie in different columns
    const std::int64_t b = length_y;
    m_first = std::max<std::int64_t>(m_first, 0);
    m_last = std::min(m_last, a);
    for (std::int64_t m = m_first; m <= m_last; ++m) {
      const std::int64_t first =
          std::max<std::int64_t>(0, static_cast<std::int64_t>(CeilDiv(Wide{2} * b * m - b, Wide{2} * a)));
      const std::int64_t last =
          std::min<std::int64_t>(b - 1, static_cast<std::int64_t>(CeilDiv(Wide{2} * b * (m + 1) - b, Wide{2} * a)) - 1);
      if (first > last) continue;  // the end column, when the last steps lie before it
      const std::int64_t from = y0 + step_y * first;
      const std::int64_t to = y0 + step_y * last;
      AddRun(x0 + step_x * m, std::min(from, to), std::max(from, to));
    }
  }
}

void CurveRaster::AddRun(std::int64_t x, std::int64_t lo, std::int64_t hi) {
  if (!ColumnInside(x)) return;
  if (open_ && x == open_x_ && lo <= open_hi_ + 1 && hi >= open_lo_ - 1) {
    open_lo_ = std::min(open_lo_, lo);
    open_hi_ = std::max(open_hi_, hi);
    return;
  }
  HandOver();
  open_ = true;
  open_x_ = x;
  open_lo_ = lo;
  open_hi_ = hi;
}

void CurveRaster::HandOver() {
  if (!open_) return;
  open_ = false;
  const std::int64_t top = std::max<std::int64_t>(open_lo_, 0);
  const std::int64_t bottom = std::min<std::int64_t>(open_hi_, std::int64_t{height_} - 1);
  if (top <= bottom) sink_(static_cast<int>(open_x_), static_cast<int>(top), static_cast<int>(bottom));
}

}  // namespace qkt
