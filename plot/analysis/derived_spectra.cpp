// Derived spectra over (x, y) value types. Each function works on the spectrum
// moved into it and checks what can go wrong on the way (a window longer
// than the spectrum, a reference value that is not positive, a result beyond
// the reals), so that what comes out is again a spectrum SpectrumProblem
// takes, or a refusal.
#include "plot/analysis/derived_spectra.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#include "plot/analysis/region_table.h"

namespace qkt::analysis {
namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

Derivation Refused(std::string message) { return {std::nullopt, std::move(message)}; }
Derivation Made(Spectrum spectrum) {
  if (!AllFinite(spectrum.y)) return Refused("结果超出了实数的范围");
  return {std::move(spectrum), {}};
}

std::string Count(std::size_t n) { return std::to_string(n); }

bool Ascending(std::span<const double> x) { return x.back() > x.front(); }
double Lowest(std::span<const double> x) { return std::min(x.front(), x.back()); }
double Highest(std::span<const double> x) { return std::max(x.front(), x.back()); }

std::string Range(std::span<const double> x) { return FormatNumber(x.front()) + " 到 " + FormatNumber(x.back()); }

std::string WindowProblem(SavitzkyGolayWindow window, std::size_t points) {
  if (!ValidWindow(window)) {
    return "Savitzky–Golay 窗口须为 5 到 51 之间的奇数点，多项式阶数须为 2 到 4 且小于窗口点数";
  }
  if (points < static_cast<std::size_t>(window.points)) {
    return "窗口（" + std::to_string(window.points) + " 点）比谱（" + Count(points) + " 点）长";
  }
  return {};
}

void DivideBy(std::vector<double>& values, double divisor) {
  for (double& value : values) value /= divisor;
}

// Keeps only `range` of the spectrum's points.
void Crop(Spectrum& spectrum, PointRange range) {
  const auto keep = [range](std::vector<double>& values) {
    values.resize(range.first + range.count);
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(range.first));
  };
  keep(spectrum.x);
  keep(spectrum.y);
}

// Calls put(i, value) with y of (x, y) at each of `at`, as InterpolateAt
// takes them; returns whether every value was taken at a point of x itself.
template <typename Put>
bool InterpolateEach(std::span<const double> x, std::span<const double> y, std::span<const double> at, Put put) {
  const std::size_t n = x.size();
  const bool ascending = Ascending(x);
  // Positions k of the points in ascending order of x.
  const auto xs = [&](std::size_t k) { return ascending ? x[k] : x[n - 1 - k]; };
  const auto ys = [&](std::size_t k) { return ascending ? y[k] : y[n - 1 - k]; };
  std::size_t j = 0;  // at[i] lies in [xs(j), xs(j + 1)]: moved along as `at` runs, either way
  bool exact = true;
  for (std::size_t i = 0; i < at.size(); ++i) {
    const double t = at[i];
    while (j + 2 < n && xs(j + 1) < t) ++j;
    while (j > 0 && xs(j) > t) --j;
    const double x0 = xs(j);
    const double x1 = xs(j + 1);
    double value = 0.0;
    if (t == x0) {
      value = ys(j);
    } else if (t == x1) {
      value = ys(j + 1);
    } else {
      const double y0 = ys(j);
      value = y0 + (ys(j + 1) - y0) * ((t - x0) / (x1 - x0));
      exact = false;
    }
    put(i, value);
  }
  return exact;
}

// The points of `first` within the range of every one of `others`.
PointRange Overlap(const Spectrum& first, std::span<const Spectrum* const> others) {
  PointRange overlap{0, first.x.size()};
  for (const Spectrum* other : others) {
    const PointRange within = PointsWithin(first.x, Lowest(other->x), Highest(other->x));
    const std::size_t from = std::max(overlap.first, within.first);
    const std::size_t end = std::min(overlap.first + overlap.count, within.first + within.count);
    overlap = {from, end > from ? end - from : 0};
  }
  return overlap;
}

// Brings `others` onto the grid of `first` (see the header) and adds
// weight·y_k of each to the y of `first`. `exact` tells whether every value
// was taken at a point of its own spectrum.
struct Combined {
  std::optional<Spectrum> spectrum;
  bool exact = true;
  std::string error;
};
Combined Combine(Spectrum first, std::span<const Spectrum* const> others, double weight) {
  Combined result;
  const PointRange overlap = Overlap(first, others);
  if (overlap.count < 2) {
    result.error = "这些谱的能量范围重叠不足两点";
    return result;
  }
  Crop(first, overlap);
  std::vector<double>& sum = first.y;
  for (const Spectrum* other : others) {
    if (other->x == first.x) {
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += weight * other->y[i];
    } else {
      result.exact &= InterpolateEach(other->x, other->y, first.x,
                                      [&sum, weight](std::size_t i, double value) { sum[i] += weight * value; });
    }
  }
  result.spectrum = std::move(first);
  return result;
}

// The spectra after the first.
std::vector<const Spectrum*> Rest(const std::vector<Spectrum>& spectra) {
  std::vector<const Spectrum*> rest;
  for (std::size_t k = 1; k < spectra.size(); ++k) rest.push_back(&spectra[k]);
  return rest;
}

// The acquisition of all when they are the same, else none.
std::optional<Acquisition> Shared(const std::vector<const std::optional<Acquisition>*>& acquisitions) {
  for (const auto* acquisition : acquisitions) {
    if (!*acquisition || !(**acquisition == **acquisitions.front())) return std::nullopt;
  }
  return *acquisitions.front();
}

}  // namespace

bool AllFinite(std::span<const double> values) {
  // A value's exponent bits plus one in their lowest carry into bit 63 only
  // when they are all set (infinity, NaN): ands, adds and ors vectorise.
  std::uint64_t gathered = 0;
  for (const double value : values) gathered |= (Bits(value) & 0x7FF0000000000000u) + 0x0010000000000000u;
  return (gathered & kTopBit) == 0;
}

std::string SpectrumProblem(const Spectrum& spectrum) {
  const std::vector<double>& x = spectrum.x;
  if (x.size() != spectrum.y.size()) {
    return "谱的能量有 " + Count(x.size()) + " 个，数值却有 " + Count(spectrum.y.size()) + " 个";
  }
  if (x.size() < 2) return "谱不足两点";
  if (!AllFinite(x)) return "谱的能量中有不是有限数的值";
  if (!AllFinite(spectrum.y)) return "谱的数值中有不是有限数的值";
  const bool ascending = Ascending(x);
  // Each step, turned to the curve's direction, must be positive: its bits
  // have bit 63 clear (not negative, nor −0) and so have its bits less one
  // (not +0). On the bits again, so that it vectorises.
  const double direction = ascending ? 1.0 : -1.0;
  std::uint64_t unordered = 0;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    const std::uint64_t bits = Bits((x[i + 1] - x[i]) * direction);
    unordered |= bits | (bits - 1);
  }
  if ((unordered & kTopBit) != 0) {
    std::size_t i = 0;
    while (ascending ? x[i + 1] > x[i] : x[i + 1] < x[i]) ++i;
    return "谱的能量不是严格单调的：第 " + Count(i + 2) + " 点（" + FormatNumber(x[i + 1]) + "）";
  }
  if (spectrum.acquisition) {
    const Acquisition& a = *spectrum.acquisition;
    if (!(a.dwell_seconds > 0.0) || !std::isfinite(a.dwell_seconds) || a.scans < 1) {
      return "谱的采集时间或扫描次数不是正数";
    }
  }
  return {};
}

Derivation Smooth(Spectrum spectrum, SavitzkyGolayWindow window) {
  if (std::string problem = WindowProblem(window, spectrum.y.size()); !problem.empty()) return Refused(problem);
  if (!SavitzkyGolayFilter(window, SavitzkyGolayOutput::Value).Apply(spectrum.y)) {
    return Refused("平滑的结果超出了实数的范围");
  }
  spectrum.counts = false;
  return {std::move(spectrum), {}};
}

Derivation Differentiate(Spectrum spectrum, SavitzkyGolayWindow window) {
  if (std::string problem = WindowProblem(window, spectrum.y.size()); !problem.empty()) return Refused(problem);
  const std::vector<double>& x = spectrum.x;
  const std::size_t n = x.size();
  const double step = (x.back() - x.front()) / static_cast<double>(n - 1);
  const double inverse = 1.0 / step;
  const bool scalable = std::isfinite(inverse);
  // Differentiated as if the grid were uniform, its steps checked on the way:
  // |x_{i+1} − x_i − step| > tolerance where the difference of their bits
  // (both positive, so ordered as their bits are) sets bit 63.
  const std::uint64_t tolerance = Bits(kUniformStep * std::fabs(step));
  // Gathered from the filter's threads on a long spectrum (SavitzkyGolayFilter::Apply).
  std::atomic<std::uint64_t> uneven = 0;
  const auto check = [&](std::size_t first, std::size_t count) {
    const std::size_t end = std::min(first + count, n - 1);
    const double* grid = x.data();
    std::uint64_t gathered = 0;  // a local, which the compiler takes for a reduction
    for (std::size_t i = first; i < end; ++i) gathered |= tolerance - Bits(std::fabs(grid[i + 1] - grid[i] - step));
    uneven.fetch_or(gathered, std::memory_order_relaxed);
    for (std::size_t i = end; i < std::min(end + count, n); i += 8)
      __builtin_prefetch(x.data() + i);  // the next stretch
  };
  const bool finite = SavitzkyGolayFilter(window, SavitzkyGolayOutput::Slope, scalable ? inverse : 1.0)
                          .Apply(spectrum.y, BestKernel(), check);
  spectrum.counts = false;
  if ((uneven & kTopBit) == 0 && scalable) {
    if (!finite) return Refused("导数超出了实数的范围");
    return {std::move(spectrum), {}};
  }
  // Not uniform: the slopes per index step over the local step, the same filter's slope of x.
  std::vector<double> local = x;
  if (!SavitzkyGolayFilter(window, SavitzkyGolayOutput::Slope).Apply(local)) return Refused("导数超出了实数的范围");
  const double undo = scalable ? step : 1.0;
  const bool ascending = Ascending(x);
  for (std::size_t i = 0; i < n; ++i) {
    if (!(ascending ? local[i] > 0.0 : local[i] < 0.0)) {
      return Refused("能量的间隔太不均匀，第 " + Count(i + 1) + " 点处的局部步长不与能量同向，无法求导");
    }
    spectrum.y[i] *= undo / local[i];
  }
  if (!AllFinite(spectrum.y)) return Refused("导数超出了实数的范围");
  return {std::move(spectrum), {}};
}

Derivation NormaliseToMaximum(Spectrum spectrum) {
  const double maximum = *std::max_element(spectrum.y.begin(), spectrum.y.end());
  if (!(maximum > 0.0)) return Refused("谱的最大值（" + FormatNumber(maximum) + "）不是正数，无法归一化");
  DivideBy(spectrum.y, maximum);
  spectrum.counts = false;
  spectrum.acquisition.reset();
  return Made(std::move(spectrum));
}

double TrapezoidArea(std::span<const double> x, std::span<const double> y) {
  double area = 0.0;
  for (std::size_t i = 0; i + 1 < x.size(); ++i) area += std::fabs(x[i + 1] - x[i]) * (y[i] + y[i + 1]);
  return area / 2.0;
}

Derivation NormaliseToArea(Spectrum spectrum) {
  const double area = TrapezoidArea(spectrum.x, spectrum.y);
  if (!(area > 0.0) || !std::isfinite(area)) {
    return Refused("谱的面积（" + FormatNumber(area) + "）不是正的有限数，无法归一化");
  }
  DivideBy(spectrum.y, area);
  spectrum.counts = false;
  spectrum.acquisition.reset();
  return Made(std::move(spectrum));
}

Derivation NormaliseAt(Spectrum spectrum, double energy) {
  const std::optional<double> value = ValueAt(spectrum.x, spectrum.y, energy);
  if (!value) return Refused("能量 " + FormatNumber(energy) + " 在谱的范围（" + Range(spectrum.x) + "）之外");
  if (!(*value > 0.0)) {
    return Refused("谱在能量 " + FormatNumber(energy) + " 处的值（" + FormatNumber(*value) + "）不是正数，无法归一化");
  }
  DivideBy(spectrum.y, *value);
  spectrum.counts = false;
  spectrum.acquisition.reset();
  return Made(std::move(spectrum));
}

Derivation PerSecond(Spectrum spectrum, double dwell_seconds, std::int64_t scans) {
  const double exposure = dwell_seconds * static_cast<double>(scans);
  if (!(dwell_seconds > 0.0) || scans < 1 || !std::isfinite(exposure)) {
    return Refused("采集时间（" + FormatNumber(dwell_seconds) + " 秒）与扫描次数（" + std::to_string(scans) +
                   "）须为正数");
  }
  DivideBy(spectrum.y, exposure);
  spectrum.counts = false;
  spectrum.acquisition.reset();
  return Made(std::move(spectrum));
}

PointRange PointsWithin(std::span<const double> x, double from, double to) {
  const double low = std::min(from, to);
  const double high = std::max(from, to);
  if (!(low <= high)) return {};
  std::span<const double>::iterator first;
  std::span<const double>::iterator end;
  if (x.empty() || Ascending(x)) {
    first = std::partition_point(x.begin(), x.end(), [low](double v) { return v < low; });
    end = std::partition_point(first, x.end(), [high](double v) { return v <= high; });
  } else {
    first = std::partition_point(x.begin(), x.end(), [high](double v) { return v > high; });
    end = std::partition_point(first, x.end(), [low](double v) { return v >= low; });
  }
  return {static_cast<std::size_t>(first - x.begin()), static_cast<std::size_t>(end - first)};
}

std::vector<double> InterpolateAt(std::span<const double> x, std::span<const double> y, std::span<const double> at) {
  if (x.size() < 2 || y.size() != x.size()) return {};
  std::vector<double> values(at.size());
  InterpolateEach(x, y, at, [&values](std::size_t i, double value) { values[i] = value; });
  return values;
}

std::optional<double> ValueAt(std::span<const double> x, std::span<const double> y, double energy) {
  if (x.size() < 2 || !(energy >= Lowest(x) && energy <= Highest(x))) return std::nullopt;
  return InterpolateAt(x, y, std::span<const double>(&energy, 1)).front();
}

Derivation Sum(std::vector<Spectrum> spectra) {
  if (spectra.empty()) return Refused("没有要相加的谱");
  bool counts = true;
  std::vector<const std::optional<Acquisition>*> acquisitions;
  double exposure = 0.0;
  std::int64_t scans = 0;
  bool timed = true;
  for (const Spectrum& spectrum : spectra) {
    counts = counts && spectrum.counts;
    if (spectrum.acquisition) {
      exposure += spectrum.acquisition->dwell_seconds * static_cast<double>(spectrum.acquisition->scans);
      scans += spectrum.acquisition->scans;
    } else {
      timed = false;
    }
    acquisitions.push_back(&spectrum.acquisition);
  }
  std::optional<Acquisition> acquisition;
  if (const auto shared = Shared(acquisitions)) {
    acquisition = Acquisition{shared->dwell_seconds, scans};
  } else if (timed) {
    acquisition = Acquisition{exposure / static_cast<double>(scans), scans};
  }
  const std::vector<const Spectrum*> rest = Rest(spectra);
  Combined combined = Combine(std::move(spectra.front()), rest, 1.0);
  if (!combined.spectrum) return Refused(combined.error);
  combined.spectrum->counts = counts && combined.exact;
  combined.spectrum->acquisition = acquisition;
  return Made(std::move(*combined.spectrum));
}

Derivation Mean(std::vector<Spectrum> spectra) {
  if (spectra.empty()) return Refused("没有要平均的谱");
  std::vector<const std::optional<Acquisition>*> acquisitions;
  for (const Spectrum& spectrum : spectra) acquisitions.push_back(&spectrum.acquisition);
  const std::optional<Acquisition> acquisition = Shared(acquisitions);
  const auto how_many = static_cast<double>(spectra.size());
  const std::vector<const Spectrum*> rest = Rest(spectra);
  Combined combined = Combine(std::move(spectra.front()), rest, 1.0);
  if (!combined.spectrum) return Refused(combined.error);
  DivideBy(combined.spectrum->y, how_many);
  combined.spectrum->counts = false;
  combined.spectrum->acquisition = acquisition;
  return Made(std::move(*combined.spectrum));
}

Derivation Difference(Spectrum minuend, const Spectrum& subtrahend) {
  const std::optional<Acquisition> acquisition =
      minuend.acquisition == subtrahend.acquisition ? minuend.acquisition : std::nullopt;
  const Spectrum* const others[] = {&subtrahend};
  Combined combined = Combine(std::move(minuend), others, -1.0);
  if (!combined.spectrum) return Refused(combined.error);
  combined.spectrum->counts = false;
  combined.spectrum->acquisition = acquisition;
  return Made(std::move(*combined.spectrum));
}

Derivation Scale(Spectrum spectrum, double factor) {
  if (!std::isfinite(factor)) return Refused("倍数须为有限的数");
  if (factor != 1.0) {
    for (double& value : spectrum.y) value *= factor;
    spectrum.counts = false;
    spectrum.acquisition.reset();
  }
  return Made(std::move(spectrum));
}

FittedFactor FitFactor(const Spectrum& reference, const Spectrum& target, double from, double to) {
  FittedFactor fit;
  const PointRange range = PointsWithin(target.x, from, to);
  const PointRange covered = PointsWithin(target.x, Lowest(reference.x), Highest(reference.x));
  const std::size_t first = std::max(range.first, covered.first);
  const std::size_t end = std::min(range.first + range.count, covered.first + covered.count);
  if (end < first + 2) {
    fit.error = "拟合范围 " + FormatNumber(from) + " 到 " + FormatNumber(to) + " 内两谱共有的点不足两点";
    return fit;
  }
  const std::span<const double> at = std::span<const double>(target.x).subspan(first, end - first);
  const std::span<const double> wanted = std::span<const double>(target.y).subspan(first, end - first);
  double cross = 0.0;
  double square = 0.0;
  InterpolateEach(reference.x, reference.y, at, [&](std::size_t i, double r) {
    cross += wanted[i] * r;
    square += r * r;
  });
  fit.points = at.size();
  const double factor = cross / square;
  if (!(square > 0.0) || !std::isfinite(square) || !std::isfinite(factor)) {
    fit.error = "参考谱在拟合范围 " + FormatNumber(from) + " 到 " + FormatNumber(to) + " 内为零或过大，无法拟合倍数";
    return fit;
  }
  fit.factor = factor;
  return fit;
}

Derivation SubtractBackground(Spectrum spectrum, double from, double to, std::span<const double> background) {
  const PointRange range = PointsWithin(spectrum.x, from, to);
  if (range.count < 2) {
    return Refused("范围 " + FormatNumber(from) + " 到 " + FormatNumber(to) + " 内谱不足两点（谱的范围是 " +
                   Range(spectrum.x) + "）");
  }
  if (background.size() != range.count) {
    return Refused("本底有 " + Count(background.size()) + " 个值，范围内的谱却有 " + Count(range.count) + " 点");
  }
  if (!AllFinite(background)) return Refused("本底中有不是有限数的值");
  Crop(spectrum, range);
  for (std::size_t i = 0; i < range.count; ++i) spectrum.y[i] -= background[i];
  spectrum.counts = false;
  return Made(std::move(spectrum));
}

}  // namespace qkt::analysis
