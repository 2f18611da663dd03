#include "plot/axes/calibration.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/number_conversion.h"

namespace qkt {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool StrictlyOpposite(double a, double b) { return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0); }

// Solves the n x n system m·x = r (n <= 3) by elimination with partial
// pivoting; false when it is singular.
template <std::size_t N>
bool Solve(std::array<std::array<long double, N>, N> m, std::array<long double, N> r, std::array<long double, N>& x) {
  for (std::size_t col = 0; col < N; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < N; ++row) {
      if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) pivot = row;
    }
    if (!(std::fabs(m[pivot][col]) > 0.0L)) return false;
    std::swap(m[col], m[pivot]);
    std::swap(r[col], r[pivot]);
    for (std::size_t row = col + 1; row < N; ++row) {
      const long double factor = m[row][col] / m[col][col];
      for (std::size_t k = col; k < N; ++k) m[row][k] -= factor * m[col][k];
      r[row] -= factor * r[col];
    }
  }
  for (std::size_t col = N; col-- > 0;) {
    long double sum = r[col];
    for (std::size_t k = col + 1; k < N; ++k) sum -= m[col][k] * x[k];
    x[col] = sum / m[col][col];
  }
  return true;
}

// The least-squares coefficients of 1, t, ..., t^(N−1) for the pairs'
// energies, t = t_of(channel), from the normal equations; the rest of `x` stays 0.
template <std::size_t N, class TOf>
bool SolveNormalEquations(std::span<const CalibrationPair> pairs, TOf t_of, std::array<long double, 3>& x) {
  std::array<std::array<long double, N>, N> m{};
  std::array<long double, N> r{};
  for (const CalibrationPair& p : pairs) {
    std::array<long double, N> powers{};
    powers[0] = 1.0L;
    for (std::size_t i = 1; i < N; ++i) powers[i] = powers[i - 1] * t_of(p.channel);
    for (std::size_t i = 0; i < N; ++i) {
      for (std::size_t j = 0; j < N; ++j) m[i][j] += powers[i] * powers[j];
      r[i] += powers[i] * p.energy;
    }
  }
  std::array<long double, N> solution{};
  if (!Solve(m, r, solution)) return false;
  std::copy(solution.begin(), solution.end(), x.begin());
  return true;
}

}  // namespace

std::pair<double, double> Calibration::Branch() const {
  if (C == 0.0) return {-kInfinity, kInfinity};
  const double vertex = -B / (2.0 * C);
  return vertex <= 0.0 ? std::pair{vertex, kInfinity} : std::pair{-kInfinity, vertex};
}

double Calibration::ChannelOfEnergy(double energy) const {
  if (C == 0.0) return B == 0.0 ? kNaN : (energy - A) / B;
  const double constant = A - energy;  // C·ch² + B·ch + constant = 0
  const double discriminant = B * B - 4.0 * C * constant;
  if (!(discriminant >= 0.0)) return kNaN;
  const double root = std::sqrt(discriminant);
  // The two roots without the cancellation of −B ± root.
  const double q = -0.5 * (B + std::copysign(root, B));
  double channel = 0.0;
  if (q == 0.0) {
    channel = -B / (2.0 * C);
  } else {
    const double r1 = q / C;
    const double r2 = constant / q;
    // The branch from the vertex up holds the larger root, the one down to it the smaller.
    channel = std::isinf(Branch().second) ? std::max(r1, r2) : std::min(r1, r2);
  }
  // One Newton step takes up what the square root left.
  const double slope = Slope(channel);
  if (slope != 0.0) {
    const double refined = channel - (Energy(channel) - energy) / slope;
    if (std::isfinite(refined)) channel = refined;
  }
  return channel;
}

int Calibration::Decimals(double channel) const {
  const double slope = std::fabs(Slope(channel));
  if (!(slope > 0.0)) return 3;  // a flat point, or not a number: as many as are shown at all
  return static_cast<int>(std::clamp(std::ceil(-std::log10(slope)), 0.0, 3.0));
}

std::optional<QString> CalibrationRefusal(const Calibration& calibration, std::int64_t last_channel) {
  const Calibration& c = calibration;
  // Each number that is not finite is named: the coefficients, then h·ν and φ.
  const std::pair<const char*, double> numbers[] = {{"A", c.A}, {"B", c.B}, {"C", c.C}};
  for (const auto& [name, value] : numbers) {
    if (!std::isfinite(value))
      return QCoreApplication::translate("qkt::Calibration", "标定系数 %1 必须是有限的数，标定未被采用")
          .arg(QLatin1String(name));
  }
  if (c.binding && !std::isfinite(c.photon_energy))
    return QCoreApplication::translate("qkt::Calibration", "光子能量 h·ν 必须是有限的数，标定未被采用");
  if (c.binding && !std::isfinite(c.work_function))
    return QCoreApplication::translate("qkt::Calibration", "功函数 φ 必须是有限的数，标定未被采用");
  if (c.B == 0.0 && c.C == 0.0)
    return QCoreApplication::translate("qkt::Calibration", "B 和 C 不能同时为 0（能量不随道变化），标定未被采用");
  if (last_channel >= 1) {
    const double last = static_cast<double>(last_channel);
    // The slope is linear in the channel: the energy is strictly monotonic
    // over [0, last] unless the slope changes sign strictly inside it.
    if (StrictlyOpposite(c.Slope(0.0), c.Slope(last))) {
      return QCoreApplication::translate("qkt::Calibration", "能量在道 0 至 %1 之间不是严格单调的，标定未被采用")
          .arg(last_channel);
    }
    if (!std::isfinite(c.Shown(last))) {
      return QCoreApplication::translate("qkt::Calibration", "能量在道 %1 超出实数的范围，标定未被采用")
          .arg(last_channel);
    }
  }
  return std::nullopt;
}

CalibrationFitOutcome FitCalibration(std::span<const CalibrationPair> pairs, int degree) {
  CalibrationFitOutcome outcome;
  const bool quadratic = degree >= 2;
  const std::size_t needed = quadratic ? 3 : 2;
  if (pairs.size() < needed) {
    outcome.refusal = quadratic ? QCoreApplication::translate("qkt::Calibration", "二次标定至少需要三对（道，能量）")
                                : QCoreApplication::translate("qkt::Calibration", "线性标定至少需要两对（道，能量）");
    return outcome;
  }
  for (const CalibrationPair& p : pairs) {
    if (!std::isfinite(p.channel) || !std::isfinite(p.energy)) {
      outcome.refusal = QCoreApplication::translate("qkt::Calibration", "道和能量必须是有限的数");
      return outcome;
    }
  }
  std::vector<double> channels;
  for (const CalibrationPair& p : pairs) channels.push_back(p.channel);
  std::sort(channels.begin(), channels.end());
  const auto distinct = static_cast<std::size_t>(std::unique(channels.begin(), channels.end()) - channels.begin());
  if (distinct < needed) {
    outcome.refusal = quadratic ? QCoreApplication::translate("qkt::Calibration", "二次标定至少需要三个不同的道")
                                : QCoreApplication::translate("qkt::Calibration", "线性标定至少需要两个不同的道");
    return outcome;
  }

  // The fit in t = (ch − mean) / spread, where the powers of t stay near 1
  // and the normal equations keep their precision; then back to ch.
  long double mean = 0.0L;
  for (const CalibrationPair& p : pairs) mean += p.channel;
  mean /= static_cast<long double>(pairs.size());
  long double spread = 0.0L;
  for (const CalibrationPair& p : pairs) spread = std::max(spread, std::fabs(p.channel - mean));
  const auto t_of = [&](double channel) { return (channel - mean) / spread; };

  std::array<long double, 3> x{};  // a, b, c of E = a + b·t + c·t²
  const bool solved = quadratic ? SolveNormalEquations<3>(pairs, t_of, x) : SolveNormalEquations<2>(pairs, t_of, x);
  if (!solved) {
    outcome.refusal = quadratic ? QCoreApplication::translate("qkt::Calibration", "二次标定至少需要三个不同的道")
                                : QCoreApplication::translate("qkt::Calibration", "线性标定至少需要两个不同的道");
    return outcome;
  }
  const long double a = x[0];
  const long double b = x[1];
  const long double c = x[2];
  // E = a + b·t + c·t², t = (ch − mean) / spread.
  CalibrationFit fit;
  fit.A = static_cast<double>(a - b * mean / spread + c * mean * mean / (spread * spread));
  fit.B = static_cast<double>(b / spread - 2.0L * c * mean / (spread * spread));
  fit.C = static_cast<double>(c / (spread * spread));
  if (!std::isfinite(fit.A) || !std::isfinite(fit.B) || !std::isfinite(fit.C)) {
    outcome.refusal = QCoreApplication::translate("qkt::Calibration", "道和能量必须是有限的数");
    return outcome;
  }
  const Calibration fitted{fit.A, fit.B, fit.C};
  for (const CalibrationPair& p : pairs) fit.residuals.push_back(p.energy - fitted.Energy(p.channel));
  outcome.fit = std::move(fit);
  return outcome;
}

QString DecimalText(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  // A value that rounds to zero has no sign.
  if (text.startsWith(u'-') &&
      std::all_of(text.cbegin() + 1, text.cend(), [](QChar ch) { return ch == u'0' || ch == u'.'; })) {
    text.remove(0, 1);
  }
  return text.replace(u'.', DecimalSeparator());
}

QString CalibratedReadoutText(const Calibration& calibration, std::int64_t channel, std::int32_t count) {
  const auto ch = static_cast<double>(channel);
  QString energy = DecimalText(calibration.Shown(ch), calibration.Decimals(ch));
  if (!calibration.unit.isEmpty()) energy += u' ' + calibration.unit;
  return (calibration.binding ? QCoreApplication::translate("qkt::Calibration", "结合能：")
                              : QCoreApplication::translate("qkt::Calibration", "能量：")) +
         energy + QCoreApplication::translate("qkt::Calibration", "  道：") + QString::number(channel) +
         QCoreApplication::translate("qkt::Calibration", "  电子数：") + QString::number(count);
}

QString AxisReadoutText(const AxisReadout& readout, const Calibration* calibration) {
  if (calibration != nullptr) return CalibratedReadoutText(*calibration, readout.channel, readout.count);
  return ReadoutText(Readout{readout.channel, readout.count});
}

std::optional<QString> AxisReadoutTextAt(const PlotMapping& mapping, const Calibration* calibration, int x, int y) {
  const bool log = mapping.Parameters().YLog;
  if (!log && calibration == nullptr) return std::nullopt;
  const CountScale scale(mapping, log ? CountAxis::Log : CountAxis::Linear);
  return AxisReadoutText(AxisReadoutAt(scale, x, y), calibration);
}

std::pair<std::int64_t, std::int64_t> ChannelsNearColumn(const PlotMapping& mapping, int x, int reach,
                                                         std::int64_t channels) {
  const auto column = [](std::int64_t c) {
    return static_cast<int>(
        std::clamp<std::int64_t>(c, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  const std::int64_t left = std::int64_t{x} - reach;
  const std::int64_t right = std::int64_t{x} + reach;
  std::int64_t first = 0;
  std::int64_t last = -1;
  switch (mapping.XDirection()) {
    case 1:  // channels k with left <= MapX(k) <= right
      first = mapping.ChannelAt(column(left));
      last = mapping.ChannelAt(column(right + 1)) - 1;
      break;
    case -1:
      first = mapping.ChannelAt(column(right));
      last = mapping.ChannelAt(column(left - 1)) - 1;
      break;
    default: {  // every channel in column X0
      const std::int32_t x0 = mapping.MapX(0);
      if (x0 >= left && x0 <= right) {
        first = 0;
        last = channels - 1;
      }
    }
  }
  return {std::max<std::int64_t>(first, 0), std::min(last, channels - 1)};
}

std::optional<double> PeakVertex(std::span<const std::int32_t> counts, std::int64_t first_channel) {
  if (counts.empty()) return std::nullopt;
  std::vector<std::size_t> order(counts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const std::size_t top = std::min<std::size_t>(3, order.size());
  std::partial_sort(
      order.begin(), order.begin() + static_cast<std::ptrdiff_t>(top), order.end(),
      [&](std::size_t l, std::size_t r) { return counts[l] != counts[r] ? counts[l] > counts[r] : l < r; });
  const auto channel_of = [&](std::size_t i) { return static_cast<double>(first_channel) + static_cast<double>(i); };
  const double highest = channel_of(order[0]);
  if (top < 3) return highest;

  // The parabola through the three points, in channels relative to the
  // highest one, where the values stay small.
  std::array<double, 3> u{};
  std::array<double, 3> v{};
  for (std::size_t i = 0; i < 3; ++i) {
    u[i] = static_cast<double>(static_cast<std::int64_t>(order[i]) - static_cast<std::int64_t>(order[0]));
    v[i] = static_cast<double>(counts[order[i]]);
  }
  // Divided differences: v = v0 + d1·(u − u0) + d2·(u − u0)(u − u1).
  const double d01 = (v[1] - v[0]) / (u[1] - u[0]);
  const double d12 = (v[2] - v[1]) / (u[2] - u[1]);
  const double curvature = (d12 - d01) / (u[2] - u[0]);
  const double lo = *std::min_element(u.begin(), u.end());
  const double hi = *std::max_element(u.begin(), u.end());
  if (!(curvature < 0.0)) {
    if (v[0] == v[1] && v[1] == v[2]) return highest + (u[0] + u[1] + u[2]) / 3.0;
    return highest;
  }
  // v' = d01 + curvature·(2u − u0 − u1) = 0.
  const double vertex = (u[0] + u[1]) / 2.0 - d01 / (2.0 * curvature);
  return highest + std::clamp(vertex, lo, hi);
}

}  // namespace qkt
