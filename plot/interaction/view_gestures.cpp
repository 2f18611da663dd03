// The views that the mouse gestures ask for, and the edit texts that hold them exactly.
#include "plot/interaction/view_gestures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "plot/axes/view_fit.h"

namespace qkt {

namespace {

// A gesture's zoom: `wanted` with the sign of `current`, its size kept in the
// gesture range (widened to take in `current`); NaN keeps `current`.
float GestureZoom(float current, double wanted) {
  const double size = std::fabs(wanted);
  if (std::isnan(size)) return current;
  const double now = std::fabs(static_cast<double>(current));
  const double lower = std::min(kSmallestGestureZoom, now);
  const double upper = std::max(kLargestGestureZoom, now);
  return static_cast<float>(std::copysign(std::clamp(size, lower, upper), static_cast<double>(current)));
}

// The whole pixel nearest to the position `value`, halves downward. The
// origin column and the baseline row are placed so: the point a gesture
// anchors lands within half a pixel of its place and never the full half
// beyond it (a point anchored at a pixel's centre stays in that pixel, an edge
// anchored at the picture's edge shows there), and repeated gestures do not
// creep one way as truncated shifts would.
double NearestPixel(double value) { return std::ceil(value - 0.5); }

// XShift that puts the origin column X0 at `x0`, and YShift that puts the baseline row Y0 at `y0`.
std::int32_t XShiftFor(double x0) { return TruncSaturated(NearestPixel(x0) - 10.0); }
std::int32_t YShiftFor(double y0, int height) { return TruncSaturated(height - 20.0 - NearestPixel(y0)); }

}  // namespace

std::optional<TViewParameters> ViewForRectangle(const PlotMapping& shown, QPoint from, QPoint to, QSize target) {
  const int left = std::min(from.x(), to.x());
  const int right = std::max(from.x(), to.x());
  const int top = std::min(from.y(), to.y());
  const int bottom = std::max(from.y(), to.y());
  if (left == right || top == bottom || target.width() <= 0 || target.height() <= 0) return std::nullopt;
  const TViewParameters& view = shown.Parameters();
  TViewParameters result = view;

  // Across: the channel at `left` is at (left - X0) old pixels from the
  // origin; scaled by the zoom's ratio it must stand at column 0.
  if (view.XZoom.value != 0.0F) {
    const double width = static_cast<double>(right) - left;
    result.XZoom = GestureZoom(view.XZoom, static_cast<double>(view.XZoom) * target.width() / width);
    const double ratio = static_cast<double>(result.XZoom) / static_cast<double>(view.XZoom);
    const double x0 = static_cast<double>(view.XShift) + 10.0;
    result.XShift = XShiftFor(-(left - x0) * ratio);
  }
  // Up and down: the count at `top` is (Y0 - top) old pixels above the
  // baseline; scaled, it must stand at row 0 of the target.
  if (view.YZoom.value != 0.0F) {
    const double height = static_cast<double>(bottom) - top;
    result.YZoom = GestureZoom(view.YZoom, static_cast<double>(view.YZoom) * target.height() / height);
    const double ratio = static_cast<double>(result.YZoom) / static_cast<double>(view.YZoom);
    const double y0 = static_cast<double>(shown.Height()) - 20.0 - view.YShift;
    result.YShift = YShiftFor((y0 - top) * ratio, target.height());
  }
  return result;
}

TViewParameters ZoomXAbout(const TViewParameters& view, int x, double factor) {
  TViewParameters result = view;
  if (view.XZoom.value == 0.0F) return result;
  result.XZoom = GestureZoom(view.XZoom, static_cast<double>(view.XZoom) * factor);
  const double ratio = static_cast<double>(result.XZoom) / static_cast<double>(view.XZoom);
  const double x0 = static_cast<double>(view.XShift) + 10.0;
  const double centre = x + 0.5;
  result.XShift = XShiftFor(centre - (centre - x0) * ratio);
  return result;
}

TViewParameters ZoomYAbout(const PlotMapping& shown, int y, double factor, int target_height) {
  const TViewParameters& view = shown.Parameters();
  TViewParameters result = view;
  if (view.YZoom.value == 0.0F) return result;
  result.YZoom = GestureZoom(view.YZoom, static_cast<double>(view.YZoom) * factor);
  const double ratio = static_cast<double>(result.YZoom) / static_cast<double>(view.YZoom);
  const double y0 = static_cast<double>(shown.Height()) - 20.0 - view.YShift;
  // The new baseline stands (Y0 - centre) scaled pixels below the centre of row y.
  const double centre = y + 0.5;
  result.YShift = YShiftFor(centre + (y0 - centre) * ratio, target_height);
  return result;
}

QString ZoomText(float zoom, QChar separator_char) {
  // The number formatting drops the sign of a zero.
  if (zoom == 0.0F) return std::signbit(zoom) ? QStringLiteral("-0") : QStringLiteral("0");
  const QString separator(separator_char);
  QString text;
  // Nine significant digits tell every float apart; fewer often do.
  for (int digits = 1; digits <= 9; ++digits) {
    text = QString::number(static_cast<double>(zoom), 'g', digits).replace(u'.', separator);
    try {
      if (ExactFloat(ToSingle(StrToFloat(text, separator_char))) == ExactFloat(zoom)) return text;
    } catch (const PlatformError&) {
      // Not reached for a finite zoom; the next precision is tried.
    }
  }
  return text;
}

std::array<QString, 4> ViewTexts(const TViewParameters& view, QChar separator) {
  return {QString::number(view.XShift), ZoomText(view.XZoom, separator), QString::number(view.YShift),
          ZoomText(view.YZoom, separator)};
}

namespace {

// The significant digits of a number's text: those from the first non-zero one on.
int SignificantDigits(const QString& text) {
  int digits = 0;
  bool started = false;
  for (const QChar c : text) {
    if (c == u'e' || c == u'E') break;
    if (!c.isDigit()) continue;
    if (c != u'0') started = true;
    if (started) ++digits;
  }
  return digits;
}

}  // namespace

QString GestureZoomText(float zoom, QChar separator) {
  const QString shortest = ZoomText(zoom, separator);
  if (zoom == 0.0F || !std::isfinite(zoom)) return shortest;  // "0", "-0"
  // Sizes far from 1 come in exponent form, which the edits' keys cannot type: written out instead.
  if (SignificantDigits(shortest) <= kGestureZoomDigits && !shortest.contains(u'e')) return shortest;
  const QString size = RoundedDownText(std::fabs(static_cast<double>(zoom)), kGestureZoomDigits, separator);
  return std::signbit(zoom) ? u'-' + size : size;
}

ShownView GestureView(const TViewParameters& view, QChar separator) {
  ShownView shown;
  shown.texts = {QString::number(view.XShift), GestureZoomText(view.XZoom, separator), QString::number(view.YShift),
                 GestureZoomText(view.YZoom, separator)};
  shown.view = view;
  // Every text converts (whole numbers and plain decimals); the view is what they convert to.
  TakeViewParameters(shown.view, shown.texts[0], shown.texts[1], shown.texts[2], shown.texts[3], separator);
  return shown;
}

}  // namespace qkt
