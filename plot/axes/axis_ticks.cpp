#include "plot/axes/axis_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace qkt {

namespace {

constexpr double kStepEpsilon = 1e-9;
// Far beyond any step a picture of doubles can need; bounds the search.
constexpr int kLowestExponent = -300;
constexpr int kHighestExponent = 300;

double PowerOfTen(int exponent) {
  // Exact up to 10^22; a division keeps negative powers correctly rounded.
  return exponent >= 0 ? std::pow(10.0, exponent) : 1.0 / std::pow(10.0, -exponent);
}

// The multiples k x step within [lo, hi]: first and last k.
bool MultiplesWithin(const RoundStep& step, double lo, double hi, double& first, double& last) {
  const double size = step.Value();
  first = std::ceil(lo / size - kStepEpsilon);
  last = std::floor(hi / size + kStepEpsilon);
  return std::isfinite(first) && std::isfinite(last);
}

// From `step` up, the ticks of the first round step that has at most `most`
// multiples within [lo, hi] and whose ticks `apart` accepts (it may reorder
// them). `tick_of` makes the tick of a multiple, or nothing where it does not show.
template <class TickOf, class Apart>
std::vector<AxisTick> FirstStepApart(RoundStep step, double lo, double hi, double most, TickOf tick_of, Apart apart) {
  std::vector<AxisTick> ticks;
  for (; step.exponent <= kHighestExponent; step = step.Next()) {
    double first = 0.0;
    double last = 0.0;
    if (!MultiplesWithin(step, lo, hi, first, last)) return {};
    if (last - first + 1.0 > most) continue;
    ticks.clear();
    // Counted by a whole number of at most `most`: beyond 2^53 adding 1 to
    // a double k no longer changes it, and multiples that close together
    // stand for one value (duplicates, which `apart` refuses).
    const auto count = static_cast<std::int64_t>(last - first) + 1;
    for (std::int64_t i = 0; i < count; ++i) {
      const double k = first + static_cast<double>(i);
      if (std::optional<AxisTick> tick = tick_of(step.Times(k), step)) ticks.push_back(std::move(*tick));
    }
    if (apart(ticks)) return ticks;
  }
  return {};
}

}  // namespace

double RoundStep::Value() const { return Times(1.0); }

double RoundStep::Times(double k) const {
  const double m = k * mantissa;
  return exponent >= 0 ? m * std::pow(10.0, exponent) : m / std::pow(10.0, -exponent);
}

RoundStep RoundStep::Next() const {
  switch (mantissa) {
    case 1:
      return {2, exponent};
    case 2:
      return {5, exponent};
    default:
      return {1, exponent + 1};
  }
}

RoundStep RoundStepAtLeast(double size) {
  if (!(size > 0.0) || !std::isfinite(size)) return {};
  int exponent = std::clamp(static_cast<int>(std::floor(std::log10(size))), kLowestExponent, kHighestExponent);
  RoundStep step{1, exponent - 1};  // log10 may be a little off: start a step below
  while (step.Value() * (1.0 + kStepEpsilon) < size && step.exponent <= kHighestExponent) step = step.Next();
  return step;
}

QString DecadeText(int exponent) {
  if (exponent >= 0 && exponent <= 3) return QString::number(static_cast<int>(PowerOfTen(exponent)));
  static constexpr char16_t kSuperscripts[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
  QString text = QStringLiteral("10");
  if (exponent < 0) text += u'⁻';
  for (const QChar digit : QString::number(std::abs(exponent))) text += QChar(kSuperscripts[digit.digitValue()]);
  return text;
}

std::vector<AxisTick> ChannelAxisTicks(const PlotMapping& mapping, const Calibration* calibration, int columns,
                                       const TextWidth& width_of) {
  const double zoom = static_cast<double>(mapping.Parameters().XZoom);
  if (zoom == 0.0 || columns <= 0) return {};
  // The channels that can fall in columns 0 .. columns − 1 (truncation
  // toward zero puts the reals of (−1, 0) in column 0 too).
  const double edge_a = ChannelAtEdge(mapping, -1.0);
  const double edge_b = ChannelAtEdge(mapping, static_cast<double>(columns));
  double lo_channel = std::max(std::min(edge_a, edge_b), 0.0);
  double hi_channel = std::max(edge_a, edge_b);
  if (calibration != nullptr) {
    const auto [branch_lo, branch_hi] = calibration->Branch();
    lo_channel = std::max(lo_channel, branch_lo);
    hi_channel = std::min(hi_channel, branch_hi);
  }
  if (!(lo_channel <= hi_channel)) return {};
  const auto shown = [&](double channel) { return calibration ? calibration->Shown(channel) : channel; };
  const auto channel_of = [&](double value) { return calibration ? calibration->ChannelOfShown(value) : value; };
  const double value_a = shown(lo_channel);
  const double value_b = shown(hi_channel);
  const double lo = std::min(value_a, value_b);
  const double hi = std::max(value_a, value_b);
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {};

  const double pixels = std::max((hi_channel - lo_channel) * std::fabs(zoom) * kChannelsPerPixel, 1.0);
  RoundStep step = RoundStepAtLeast((hi - lo) * kLeastTickSpacing / pixels);
  if (calibration == nullptr && step.exponent < 0) step = {};  // channels are whole
  const double most = static_cast<double>(columns) / kLeastTickSpacing + 2.0;

  const auto tick_of = [&](double value, const RoundStep& step_of) -> std::optional<AxisTick> {
    const double channel = channel_of(value);
    if (!std::isfinite(channel)) return std::nullopt;
    const std::int32_t column = ColumnOfChannel(mapping, channel);
    if (column < 0 || column >= columns) return std::nullopt;
    AxisTick tick;
    tick.value = value;
    tick.position = column;
    tick.text = DecimalText(value, step_of.Decimals());
    tick.text_left = column - width_of(tick.text) / 2;
    return tick;
  };
  const auto apart = [&](std::vector<AxisTick>& ticks) {
    std::sort(ticks.begin(), ticks.end(), [](const AxisTick& l, const AxisTick& r) { return l.position < r.position; });
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      const AxisTick& before = ticks[i - 1];
      const AxisTick& after = ticks[i];
      if (after.position - before.position < kLeastTickSpacing ||
          after.text_left < before.text_left + width_of(before.text) + kLabelGap) {
        return false;
      }
    }
    return true;
  };
  return FirstStepApart(step, lo, hi, most, tick_of, apart);
}

std::vector<AxisTick> CountAxisTicks(const CountScale& scale, int rows, int label_height) {
  const TViewParameters& view = scale.Mapping().Parameters();
  const double zoom = static_cast<double>(view.YZoom);
  if (zoom == 0.0 || rows <= 0) return {};
  const int spacing = std::max(kMinorTickDecade, label_height + kLabelGap);
  const auto inside = [rows](std::int32_t row) { return row >= 0 && row < rows; };
  std::vector<AxisTick> ticks;

  if (scale.Axis() == CountAxis::Log) {
    const double decade = scale.DecadeHeight();
    // Every n-th decade labelled, n decades being at least `spacing` + 1 rows
    // (truncation can take a row off the distance).
    const int every = static_cast<int>(std::clamp(std::ceil((spacing + 1) / decade), 1.0, 10.0));
    for (int exponent = 0; exponent <= 9; ++exponent) {
      const double power = PowerOfTen(exponent);
      if (exponent % every == 0) {
        const std::int32_t row = scale.RowOfValue(power);
        if (inside(row)) ticks.push_back({power, row, DecadeText(exponent), 0, true});
      }
      if (decade <= kMinorTickDecade) continue;
      for (int m = 2; m <= 9; ++m) {
        const double value = m * power;
        if (value > std::numeric_limits<std::int32_t>::max()) break;
        const std::int32_t row = scale.RowOfValue(value);
        if (inside(row)) ticks.push_back({value, row, QString(), 0, false});
      }
    }
    return ticks;
  }

  // Linear: the counts of rows −1 .. rows (MapY truncates toward zero).
  const double y0 = static_cast<double>(std::int64_t{scale.Mapping().Height()} - 20 - view.YShift);
  const double count_a = (y0 + 1.0) * 140.0 / zoom;
  const double count_b = (y0 - static_cast<double>(rows)) * 140.0 / zoom;
  const double lo = std::max(std::min(count_a, count_b), static_cast<double>(std::numeric_limits<std::int32_t>::min()));
  const double hi = std::min(std::max(count_a, count_b), static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  if (!(lo <= hi)) return {};
  RoundStep step = RoundStepAtLeast((hi - lo) * spacing / rows);
  if (step.exponent < 0) step = {};  // counts are whole
  const double most = static_cast<double>(rows) / spacing + 2.0;
  const auto tick_of = [&](double value, const RoundStep&) -> std::optional<AxisTick> {
    const std::int32_t row = scale.RowOfValue(value);
    if (!inside(row)) return std::nullopt;
    return AxisTick{value, row, QString::number(static_cast<std::int64_t>(value)), 0, true};
  };
  const auto apart = [&](const std::vector<AxisTick>& candidates) {
    for (std::size_t i = 1; i < candidates.size(); ++i) {
      if (std::abs(candidates[i].position - candidates[i - 1].position) < spacing) return false;
    }
    return true;
  };
  return FirstStepApart(step, lo, hi, most, tick_of, apart);
}

}  // namespace qkt
