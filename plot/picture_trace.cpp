#include "picture_trace.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace qkt {

namespace {

__extension__ using Int128 = __int128;  // products of two 33-bit lengths

// Floor and ceiling of n / d for d > 0.
template <class T>
T FloorDiv(T n, T d) {
  T q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}
template <class T>
T CeilDiv(T n, T d) {
  T q = n / d;
  if ((n % d != 0) && (n > 0)) ++q;
  return q;
}

// The steps i in [lo, hi] for which start + step * i lies in [0, length).
void ClampSteps(std::int64_t start, int step, std::int64_t length, std::int64_t& lo, std::int64_t& hi) {
  if (step > 0) {
    lo = std::max(lo, -start);
    hi = std::min(hi, length - 1 - start);
  } else {
    lo = std::max(lo, start - length + 1);
    hi = std::min(hi, start);
  }
}

// Lengths below this keep every product of the line rule within 64 bits.
constexpr std::int64_t kNarrowLength = std::int64_t{1} << 30;

}  // namespace

// The surface's rule: for each step i = 0 .. b-1 of the major axis (x when
// |dx| >= |dy|) the pixel at major start + i and minor start +
// floor((2*i*a + b) / (2*b)), with a and b the minor and major lengths.
void CurveTrace::AddAnyLine(int x0, int y0, int x1, int y1, int width, int height) {
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  if (width <= 0 || height <= 0 || (dx == 0 && dy == 0)) return;
  if (dx == 0) {  // most lines of a long spectrum: rows y0 up to y1, y1 left out
    if (x0 < 0 || x0 >= width) return;
    const std::int64_t last = y1 - (dy > 0 ? 1 : -1);
    const std::int64_t top = std::max<std::int64_t>(std::min<std::int64_t>(y0, last), 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::max<std::int64_t>(y0, last), height - 1);
    if (top <= bottom) Cover(x0, top, bottom);
    return;
  }
  if (std::llabs(dx) < std::llabs(dy)) {
    const std::int64_t a = std::llabs(dx);
    const std::int64_t b = std::llabs(dy);
    const int x_step = dx >= 0 ? 1 : -1;
    const int y_step = dy > 0 ? 1 : -1;
    if (b < kNarrowLength) {
      AddSteepLine<std::int64_t>(x0, y0, a, b, x_step, y_step, width, height);
    } else {
      AddSteepLine<Int128>(x0, y0, a, b, x_step, y_step, width, height);
    }
    return;
  }
  // One pixel per column.
  const std::int64_t a = std::llabs(dy);
  const std::int64_t b = std::llabs(dx);
  const int x_step = dx > 0 ? 1 : -1;
  const int y_step = dy >= 0 ? 1 : -1;
  std::int64_t lo = 0;
  std::int64_t hi = b - 1;
  ClampSteps(x0, x_step, width, lo, hi);
  if (lo > hi) return;
  std::int64_t minor = 0;
  std::int64_t rest = b;
  if (lo > 0) {  // a clipped start
    const Int128 numerator = Int128{2} * lo * a + b;
    minor = static_cast<std::int64_t>(FloorDiv<Int128>(numerator, Int128{2} * b));
    rest = static_cast<std::int64_t>(numerator - Int128{minor} * 2 * b);
  }
  std::int64_t x = std::int64_t{x0} + x_step * lo;
  for (std::int64_t i = lo; i <= hi; ++i) {
    const std::int64_t y = y0 + y_step * minor;
    if (y >= 0 && y < height) Cover(x, y, y);
    x += x_step;
    rest += 2 * a;
    if (rest >= 2 * b) {
      rest -= 2 * b;
      ++minor;
    }
  }
}

// A line steeper than 45 degrees: the rows of each column it crosses, found
// from the first step of each column: floor((2*i*a + b) / (2*b)) >= m from
// i = ceil((2*b*m - b) / (2*a)) on.
template <class Wide>
void CurveTrace::AddSteepLine(std::int64_t x0, std::int64_t y0, std::int64_t a, std::int64_t b, int x_step,
                              int y_step, int width, int height) {
  std::int64_t lo = 0;
  std::int64_t hi = b - 1;
  ClampSteps(y0, y_step, height, lo, hi);  // rows inside the bitmap
  if (lo > hi) return;
  const auto column_of = [&](std::int64_t i) {  // the minor offset at step i
    return static_cast<std::int64_t>(FloorDiv<Wide>(Wide{2} * i * a + b, Wide{2} * b));
  };
  const auto first_step_of = [&](std::int64_t m) {  // the first step at minor offset m (a > 0)
    return static_cast<std::int64_t>(CeilDiv<Wide>(Wide{2} * b * m - b, Wide{2} * a));
  };
  std::int64_t m_lo = a == 0 ? 0 : column_of(lo);
  std::int64_t m_hi = a == 0 ? 0 : column_of(hi);
  ClampSteps(x0, x_step, width, m_lo, m_hi);  // columns inside the bitmap
  for (std::int64_t m = m_lo; m <= m_hi; ++m) {
    const std::int64_t first = a == 0 ? lo : std::max(lo, first_step_of(m));
    const std::int64_t last = a == 0 ? hi : std::min(hi, first_step_of(m + 1) - 1);
    if (first > last) continue;
    const std::int64_t row_a = y0 + y_step * first;
    const std::int64_t row_b = y0 + y_step * last;
    Cover(x0 + x_step * m, std::min(row_a, row_b), std::max(row_a, row_b));
  }
}

void CurveTrace::Cover(std::int64_t column, std::int64_t top, std::int64_t bottom) {
  // Rows lie within the bitmap, so they fit 32 bits.
  const RowSpan rows{static_cast<std::int32_t>(top), static_cast<std::int32_t>(bottom)};
  if (column == open_column_) {
    open_ = {std::min(open_.top, rows.top), std::max(open_.bottom, rows.bottom)};
    return;
  }
  if (open_column_ != kNoColumn) {  // the open column is done with: into the record
    const std::int64_t size = static_cast<std::int64_t>(spans_.size());
    if (size == 0) {
      first_column_ = open_column_;
      spans_.emplace_back();
    } else if (open_column_ < first_column_) {
      spans_.insert(spans_.begin(), static_cast<std::size_t>(first_column_ - open_column_), RowSpan{});
      first_column_ = open_column_;
    } else if (open_column_ >= first_column_ + size) {
      spans_.resize(static_cast<std::size_t>(open_column_ - first_column_ + 1));
    }
    RowSpan& span = spans_[static_cast<std::size_t>(open_column_ - first_column_)];
    span = span.Empty() ? open_ : RowSpan{std::min(span.top, open_.top), std::max(span.bottom, open_.bottom)};
  }
  open_column_ = column;
  open_ = rows;
}

RowSpan CurveTrace::Column(int x) const {
  const std::int64_t index = std::int64_t{x} - first_column_;
  const RowSpan kept =
      index < 0 || index >= static_cast<std::int64_t>(spans_.size()) ? RowSpan{} : spans_[static_cast<std::size_t>(index)];
  if (x != open_column_ || open_.Empty()) return kept;
  if (kept.Empty()) return open_;
  return {std::min(kept.top, open_.top), std::max(kept.bottom, open_.bottom)};
}

std::optional<std::int64_t> CurveTrace::DistanceSquared(int x, int y, int radius) const {
  std::optional<std::int64_t> nearest;
  for (std::int64_t dx = -radius; dx <= radius; ++dx) {
    const std::int64_t column = x + dx;
    if (column < std::numeric_limits<int>::min() || column > std::numeric_limits<int>::max()) continue;
    const RowSpan span = Column(static_cast<int>(column));
    if (span.Empty()) continue;
    const std::int64_t dy = y < span.top ? std::int64_t{span.top} - y : y > span.bottom ? std::int64_t{y} - span.bottom : 0;
    const std::int64_t distance = dx * dx + dy * dy;
    if (distance <= std::int64_t{radius} * radius && (!nearest || distance < *nearest)) nearest = distance;
  }
  return nearest;
}

void PictureTrace::Follow(const PlotSurface& surface) {
  if (surface_ == &surface) return;
  surface_ = &surface;
  frame_.reset();
  curves_.clear();
}

void PictureTrace::Blanked(const PlotSurface& surface) {
  surface_ = &surface;
  frame_.reset();
  curves_.clear();
}

void PictureTrace::FrameDrawn(const PlotSurface& surface, const PlotMapping& mapping) {
  Follow(surface);
  frame_ = mapping;
}

CurveTrace& PictureTrace::CurveStarted(const PlotSurface& surface, const QString& path) {
  Follow(surface);
  return curves_.emplace_back(path);
}

QString PictureTrace::CurveNear(int x, int y, int radius) const {
  const CurveTrace* found = nullptr;
  std::int64_t found_distance = 0;
  for (const CurveTrace& curve : curves_) {
    const std::optional<std::int64_t> distance = curve.DistanceSquared(x, y, radius);
    if (distance && (found == nullptr || *distance <= found_distance)) {
      found = &curve;
      found_distance = *distance;
    }
  }
  return found == nullptr ? QString() : found->Path();
}

QString PointerStatusText(const PictureTrace& trace, int x, int y) {
  if (!trace.Frame()) return {};
  QString text = ReadoutText({trace.Frame()->ChannelAt(x), trace.Frame()->CountAt(y)});
  const QString path = trace.CurveNear(x, y);
  if (!path.isEmpty()) text += QStringLiteral("  文件：") + QFileInfo(path).fileName();
  return text;
}

}  // namespace qkt
