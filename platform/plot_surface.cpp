#include "platform/plot_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <optional>
#include <cmath>
#include <limits>

#include "platform/bitmap_memory.h"
#include "platform/wide_division.h"

namespace qkt {
namespace {

// The steps i of the major axis for which `start + step * i` lies in [0, length).
void ClampAxis(std::int64_t start, int step, std::int64_t length, std::int64_t& lo, std::int64_t& hi) {
  if (step > 0) {
    lo = std::max(lo, -start);
    hi = std::min(hi, length - 1 - start);
  } else {
    lo = std::max(lo, start - length + 1);
    hi = std::min(hi, start);
  }
}

int PixelSizeOfPoints(int points) {
  // A point is 96/72 pixels, rounded as the screen fonts are.
  return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

QFont TextFont(int points) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PixelSizeOfPoints(points));
  return font;
}

}  // namespace

PlotSurface::PlotSurface(SizeSource control_size) : control_size_(std::move(control_size)) {}

void PlotSurface::CreateBitmap() {
  const QSize size = BitmapSizeFor(control_size_());
  width_ = size.width();
  height_ = size.height();
  image_ = QImage();  // the earlier bitmap goes before the new one is allocated
  if (width_ > 0 && height_ > 0) {
    image_ = NewBitmapImage(width_, height_);
    if (image_.isNull()) {  // the allocation failed: behave as an empty bitmap
      width_ = height_ = 0;
    } else {
      image_.fill(colours::kWhite.Argb());
    }
  }
  created_ = true;
  if (recorder_ != nullptr) recorder_->PictureStarted({width_, height_});
}

void PlotSurface::StartPicture() {
  const QSize size = BitmapSizeFor(control_size_());
  if (created_ && !image_.isNull() && image_.size() == size) {
    image_.fill(colours::kWhite.Argb());
    if (recorder_ != nullptr) recorder_->PictureStarted(size);
  } else {
    CreateBitmap();
  }
  NoteChange();
}

QPoint PlotSurface::PicturePointAt(QPoint at) const {
  if (!created_) return at;
  const QSize control = control_size_();
  // In 64 bits, as the product of two 32-bit values; a pointer far beyond a
  // control much smaller than the picture saturates at the 32-bit ends.
  auto scale = [](int coordinate, int picture_side, int control_side) {
    if (control_side <= 0) return coordinate;
    const std::int64_t scaled = std::int64_t{coordinate} * picture_side / control_side;
    return static_cast<int>(
        std::clamp<std::int64_t>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  return {scale(at.x(), width_, control.width()), scale(at.y(), height_, control.height())};
}

namespace {

// The rectangle left..right-1 by top..bottom-1 clipped to a width x height
// bitmap, as the columns and rows [x0, x1) and [y0, y1); false when nothing is left.
bool ClipRectangle(int width, int height, int left, int top, int right, int bottom, QRect& clipped) {
  const int x0 = std::max(left, 0);
  const int x1 = std::min(right, width);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, height);
  if (x0 >= x1 || y0 >= y1) return false;
  clipped = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
  return true;
}

}  // namespace

void PlotSurface::FillRect(int left, int top, int right, int bottom) {
  EnsureBitmap();
  QRect area;
  if (!ClipRectangle(width_, height_, left, top, right, bottom, area)) return;
  const std::uint32_t colour = brush_.Argb();
  for (int y = area.top(); y <= area.bottom(); ++y) std::fill(Row(y) + area.left(), Row(y) + area.right() + 1, colour);
  if (recorder_ != nullptr) recorder_->FilledRect(area, brush_);
  NoteChange();
}

void PlotSurface::FillBehind(int left, int top, int right, int bottom, Colour background) {
  EnsureBitmap();
  QRect area;
  if (!ClipRectangle(width_, height_, left, top, right, bottom, area)) return;
  const std::uint32_t behind = background.Argb();
  const std::uint32_t colour = brush_.Argb();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::replace(Row(y) + area.left(), Row(y) + area.right() + 1, behind, colour);
  }
  // A vector picture draws the fill where it is: it is drawn before what it is behind.
  if (recorder_ != nullptr) recorder_->FilledRect(area, brush_);
  NoteChange();
}

void PlotSurface::PaintColumn(int x, int top, int bottom) {
  EnsureBitmap();
  if (x < 0 || x >= width_) return;
  const int first = std::max(top, 0);
  const int last = std::min(bottom, height_ - 1);
  if (first > last) return;
  const std::uint32_t colour = pen_.Argb();
  std::uint32_t* const pixels = Row(0) + x;
  const std::int64_t stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t));
  for (std::int64_t y = first; y <= last; ++y) pixels[y * stride] = colour;
  if (recorder_ != nullptr) recorder_->ColumnRun(x, first, last, pen_);
  NoteChange();
}

// The line's pixels are, for each step i = 0 .. n-1 of its major axis (x when
// |dx| >= |dy|), the major coordinate start + i and the minor coordinate
// start + floor((2*i*a + b) / (2*b)), with a and b the minor and major lengths.
// Only the steps that land inside the bitmap are visited, so a line between
// far-away points costs no more than its visible part.
void PlotSurface::DrawLine(int x0, int y0, int x1, int y1) {
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const bool x_major = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t b = x_major ? std::llabs(dx) : std::llabs(dy);
  const std::int64_t a = x_major ? std::llabs(dy) : std::llabs(dx);
  if (b == 0 || width_ == 0 || height_ == 0) return;
  const std::int64_t major0 = x_major ? x0 : y0;
  const std::int64_t minor0 = x_major ? y0 : x0;
  const int major_step = (x_major ? dx : dy) > 0 ? 1 : -1;
  const int minor_step = (x_major ? dy : dx) >= 0 ? 1 : -1;
  const std::int64_t major_len = x_major ? width_ : height_;
  const std::int64_t minor_len = x_major ? height_ : width_;

  std::int64_t lo = 0;
  std::int64_t hi = b - 1;
  const bool inside =
      x0 >= 0 && x0 < width_ && x1 >= 0 && x1 < width_ && y0 >= 0 && y0 < height_ && y1 >= 0 && y1 < height_;
  if (!inside) {
    ClampAxis(major0, major_step, major_len, lo, hi);
    // The minor offset m(i) must lie in [low, high].
    std::int64_t low = 0;
    std::int64_t high = 0;
    if (minor_step > 0) {
      low = -minor0;
      high = minor_len - 1 - minor0;
    } else {
      low = minor0 - minor_len + 1;
      high = minor0;
    }
    if (a == 0) {
      if (low > 0 || high < 0) return;
    } else {
      const Wide first = CeilDiv(Wide{2} * b * low - b, Wide{2} * a);
      const Wide last = CeilDiv(Wide{2} * b * high + b, Wide{2} * a) - 1;
      lo = static_cast<std::int64_t>(std::max<Wide>(lo, first));
      hi = static_cast<std::int64_t>(std::min<Wide>(hi, last));
    }
    if (lo > hi) return;
  }

  // The minor offset at the first step, and the remainder that the loop carries.
  std::int64_t minor = 0;
  std::int64_t rest = b;
  if (lo > 0) {  // a clipped start: worked out in wide integers
    const Wide numerator = Wide{2} * lo * a + b;
    minor = static_cast<std::int64_t>(FloorDiv(numerator, Wide{2} * b));
    rest = static_cast<std::int64_t>(numerator - Wide{minor} * 2 * b);
  }
  const std::uint32_t colour = pen_.Argb();
  // The pixels, found once: each row through scanLine() would check for sharing again.
  std::uint32_t* const pixels = Row(0);
  const std::int64_t stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(std::uint32_t));
  std::int64_t major = major0 + major_step * lo;
  for (std::int64_t i = lo; i <= hi; ++i) {
    const std::int64_t m = minor0 + minor_step * minor;
    if (x_major) {
      pixels[m * stride + major] = colour;
    } else {
      pixels[major * stride + m] = colour;
    }
    major += major_step;
    rest += 2 * a;
    if (rest >= 2 * b) {
      rest -= 2 * b;
      ++minor;
    }
  }
  NoteChange();
}

void PlotSurface::TextOut(int x, int y, const QString& text) { WriteText(x, y, text, true); }

void PlotSurface::TextOverPicture(int x, int y, const QString& text) { WriteText(x, y, text, false); }

void PlotSurface::WriteText(int x, int y, const QString& text, bool opaque) {
  EnsureBitmap();
  // Texts right of or below the bitmap are skipped before the font is built:
  // a very wide picture has a tick label for every 87 columns.
  if (image_.isNull() || text.isEmpty() || x >= width_ || y >= height_) return;
  const QFont font = TextFont(font_points_);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  const int height = metrics.height();
  // A text wholly beside the bitmap is skipped before any coordinate arithmetic
  // can overflow; what remains lies within a text's size of the bitmap.
  if (std::int64_t{x} + width <= 0 || x >= width_ || std::int64_t{y} + height <= 0 || y >= height_) return;
  QPainter painter(&image_);
  painter.setFont(font);
  if (opaque) painter.fillRect(x, y, width, height, QColor(brush_.r, brush_.g, brush_.b));
  painter.setPen(QColor(font_colour_.r, font_colour_.g, font_colour_.b));
  painter.drawText(x, y + metrics.ascent(), text);
  if (recorder_ != nullptr) {
    recorder_->Text(QRect(x, y, width, height), metrics.ascent(), text, font, font_colour_,
                    opaque ? std::optional<Colour>(brush_) : std::nullopt);
  }
  NoteChange();
}

int PlotSurface::TextWidth(const QString& text) const {
  return QFontMetrics(TextFont(font_points_)).horizontalAdvance(text);
}

int PlotSurface::TextHeight() const { return QFontMetrics(TextFont(font_points_)).height(); }

// Pixel centres (x + 0.5, y + 0.5) inside the ellipse inscribed in the box are
// painted; those with a 4-neighbour outside it take the pen colour.
void PlotSurface::Ellipse(int left, int top, int right, int bottom) {
  EnsureBitmap();
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (left == right || top == bottom || image_.isNull()) return;
  const double cx = (static_cast<double>(left) + right) / 2.0;
  const double cy = (static_cast<double>(top) + bottom) / 2.0;
  const double rx = (static_cast<double>(right) - left) / 2.0;
  const double ry = (static_cast<double>(bottom) - top) / 2.0;
  // The columns [first, last] of row y inside the ellipse; first > last if none.
  auto span = [&](std::int64_t y, std::int64_t& first, std::int64_t& last) {
    first = 1;
    last = 0;
    if (y < top || y >= bottom) return;
    const double t = (static_cast<double>(y) + 0.5 - cy) / ry;
    const double s = 1.0 - t * t;
    if (s < 0.0) return;
    const double half = rx * std::sqrt(s);
    const double lo = std::ceil(cx - half - 0.5 - 1e-9);
    const double hi = std::floor(cx + half - 0.5 + 1e-9);
    first = static_cast<std::int64_t>(std::max(lo, static_cast<double>(left)));
    last = static_cast<std::int64_t>(std::min(hi, static_cast<double>(right) - 1));
  };
  const std::uint32_t outline = pen_.Argb();
  const std::uint32_t fill = brush_.Argb();
  const int y_first = std::max(top, 0);
  const int y_last = std::min(bottom, height_) - 1;
  for (int y = y_first; y <= y_last; ++y) {
    std::int64_t s0 = 0, e0 = 0, s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    span(y, s0, e0);
    if (s0 > e0) continue;
    span(std::int64_t{y} - 1, s1, e1);
    span(std::int64_t{y} + 1, s2, e2);
    std::int64_t inner_first = s0 + 1;
    std::int64_t inner_last = e0 - 1;
    if (s1 > e1 || s2 > e2) {
      inner_first = 1;
      inner_last = 0;
    } else {
      inner_first = std::max({inner_first, s1, s2});
      inner_last = std::min({inner_last, e1, e2});
    }
    std::uint32_t* row = Row(y);
    const std::int64_t from = std::max<std::int64_t>(s0, 0);
    const std::int64_t to = std::min<std::int64_t>(e0, width_ - 1);
    for (std::int64_t x = from; x <= to; ++x) {
      row[x] = (x >= inner_first && x <= inner_last) ? fill : outline;
    }
  }
  if (recorder_ != nullptr) recorder_->Ellipse(QRect(left, top, right - left, bottom - top), pen_, brush_);
  NoteChange();
}

}  // namespace qkt
