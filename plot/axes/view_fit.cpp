#include "plot/axes/view_fit.h"

#include <QByteArray>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/errors.h"
#include "platform/number_conversion.h"
#include "plot/io/spectrum_formats.h"
#include "plot/io/value_reading.h"

namespace qkt {

namespace {

constexpr int kDigits = 7;
// The initial zoom "1.0", written with `separator`.
QString InitialZoom(QChar separator) { return QStringLiteral("1") + separator + u'0'; }

// The text of mantissa x 10^(exponent − digits + 1), mantissa having `digits` digits.
QString DecimalOf(std::int64_t mantissa, int exponent, int digits, QChar separator) {
  QString text = QString::number(mantissa);
  if (exponent >= digits - 1) {
    text += QString(exponent - (digits - 1), u'0');
  } else if (exponent >= 0) {
    text.insert(exponent + 1, separator);
  } else {
    text = QStringLiteral("0") + separator + QString(-exponent - 1, u'0') + text;
  }
  if (text.contains(separator)) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(separator)) text.chop(1);
  }
  return text;
}

// The mantissa and exponent of `value` rounded down to `digits` significant
// digits, cut from the double's exact decimal expansion (which "%.*e" writes
// out in full), so that no arithmetic on the way rounds it up or down.
std::pair<std::int64_t, int> RoundedDown(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", 40, value);  // d.ddd...e±xx
  std::int64_t mantissa = text[0] - '0';
  for (int i = 2; i <= digits; ++i) mantissa = mantissa * 10 + (text[i] - '0');
  return {mantissa, std::atoi(std::strchr(text, 'e') + 1)};
}

// The zoom text for `bound` rounded down, stepped down further by the last
// digit while the zoom it gives (in single precision, as the edit holds it)
// fails `fits`; the initial zoom when none of a few steps fits.
QString FittingZoom(double bound, QChar separator, const std::function<bool(float)>& fits) {
  if (!(bound > 0.0) || !std::isfinite(bound)) return InitialZoom(separator);
  auto [mantissa, exponent] = RoundedDown(bound, kDigits);
  for (int attempt = 0; attempt < 8 && mantissa > 0; ++attempt, --mantissa) {
    const QString text = DecimalOf(mantissa, exponent, kDigits, separator);
    try {
      const float zoom = ToSingle(StrToFloat(text, separator));
      if (zoom > 0.0F && fits(zoom)) return text;
    } catch (const PlatformError&) {
      return InitialZoom(separator);  // beyond single precision: nothing sensible to fit
    }
  }
  return InitialZoom(separator);
}

}  // namespace

namespace {

// MeasureCurve over one value source: its bulk keys, the highest found
// without converting each.
template <typename Source>
CurveExtent MeasureValues(Source& source, SampleResult* end) {
  using Key = typename Source::Key;
  std::array<Key, 4096> keys{};
  Key smallest = std::numeric_limits<Key>::max();
  Key largest = std::numeric_limits<Key>::lowest();
  CurveExtent extent;
  for (;;) {
    const std::size_t taken = source.Take(keys.data(), keys.size(), smallest, largest);
    if (taken > 0) {
      extent.channels += static_cast<std::int64_t>(taken);
      continue;
    }
    // The buffer's end, the file's end, an error or an unusual count.
    SampleResult stop;
    if (!source.Next(extent.channels + 1, keys[0], stop)) {
      if (end != nullptr) *end = stop;
      break;
    }
    largest = std::max(largest, keys[0]);
    ++extent.channels;
  }
  if (extent.channels > 0) extent.highest = CountOfValueKey(largest);
  return extent;
}

}  // namespace

CurveExtent MeasureCurve(Spectrum& spectrum, SampleResult* end) {
  CurveExtent extent;
  ReadValuesWith(spectrum, [&](auto& source) { extent = MeasureValues(source, end); });
  return extent;
}

std::vector<CurveExtent> MeasureFiles(std::span<const QString> paths) {
  std::vector<CurveExtent> extents;
  QSet<QString> measured;
  SpectrumOpener spectra;  // one buffer for every file
  for (const QString& path : paths) {
    if (measured.contains(path)) continue;
    measured.insert(path);
    Spectrum& spectrum = spectra.Open(path);
    QByteArray header;
    spectrum.TakeHeaderLine(header);
    // A spectrum that could not be opened answers a format error at once: no counts.
    extents.push_back(spectrum.Failed() ? CurveExtent{} : MeasureCurve(spectrum));
    spectrum.Close();
  }
  return extents;
}

std::int64_t LastChannel(std::span<const CurveExtent> curves) {
  std::int64_t longest = 0;
  for (const CurveExtent& curve : curves) longest = std::max(longest, curve.channels);
  return std::max<std::int64_t>(longest - 1, 0);
}

QString RoundedDownText(double value, int digits, QChar separator) {
  const auto [mantissa, exponent] = RoundedDown(value, digits);
  return DecimalOf(mantissa, exponent, digits, separator);
}

int RowBelowLegend(LegendLines legend, int width, int height) {
  // At H = 100 the slots divide by zero; below it they wrap in ways no legend the user reads follows.
  if (legend.count <= 0 || height <= 100) return 0;
  constexpr int kLinePitch = 15;
  const PlotMapping mapping(TViewParameters{}, width, height);
  // The slots' rows repeat within H − 100 slots; their columns move right with n.
  const std::int64_t period = std::min<std::int64_t>(legend.count, std::int64_t{height} - 100);
  int below = 0;
  for (std::int32_t n = 0; n < period; ++n) {
    const QPoint slot = mapping.LegendSlot(n);
    if (slot.x() >= width) break;
    below = std::max(below, slot.y() + kLinePitch);
  }
  return below;
}

FittedView FitView(std::span<const CurveExtent> curves, int width, int height, CountAxis axis, LegendLines legend,
                   QChar separator) {
  std::int64_t channels = 0;
  bool any_count = false;
  std::int32_t highest = 0;
  for (const CurveExtent& curve : curves) {
    if (curve.channels <= 0) continue;
    channels = std::max(channels, curve.channels);
    highest = any_count ? std::max(highest, curve.highest) : curve.highest;
    any_count = true;
  }
  const auto mapping_with = [&](float x_zoom, float y_zoom) {
    return PlotMapping(TViewParameters{0, x_zoom, 0, y_zoom}, width, height);
  };

  // Across: channel 0 stays at the origin column X0 = 10, the last channel
  // comes at column W − 1 or before it.
  const double room_x = static_cast<double>(width) - 1.0 - 10.0;
  QString x_text = InitialZoom(separator);
  if (channels >= 2 && room_x > 0.0) {
    const double bound = room_x * 11.5 / static_cast<double>(channels - 1);
    x_text = FittingZoom(bound, separator,
                         [&](float zoom) { return mapping_with(zoom, 1.0F).MapX(channels - 1) <= width - 1; });
  }

  // Up: the curve area is the rows from under the legend (the top without
  // one) down to the baseline Y0 = H − 20.
  const double y0 = static_cast<double>(height) - 20.0;
  const int area_top = RowBelowLegend(legend, width, height);
  const double rows = y0 - area_top;
  QString y_text = InitialZoom(separator);
  if (rows > 0.0 && any_count) {
    if (axis == CountAxis::Log) {
      // Whole decades from 1 up to the first power of ten at or above the highest count.
      const double decades = highest > 1 ? std::max(1.0, std::ceil(std::log10(static_cast<double>(highest)))) : 1.0;
      const double top = std::pow(10.0, decades);
      y_text = FittingZoom(rows / (100.0 * decades), separator, [&](float zoom) {
        return CountScale(mapping_with(1.0F, zoom), CountAxis::Log).RowOfValue(top) >= area_top;
      });
    } else if (highest > 0) {
      // The highest count 5 % of the area below its top: inside its top tenth.
      const double bound = 0.95 * rows * 140.0 / static_cast<double>(highest);
      y_text = FittingZoom(bound, separator, [&](float zoom) {
        const std::int32_t row = mapping_with(1.0F, zoom).MapY(highest);
        return row >= area_top && row <= area_top + rows / 10.0;
      });
    }
  }

  FittedView fitted;
  fitted.texts = {QStringLiteral("0"), x_text, QStringLiteral("0"), y_text};
  TakeViewParameters(fitted.view, fitted.texts[0], fitted.texts[1], fitted.texts[2], fitted.texts[3], separator);
  return fitted;
}

}  // namespace qkt
