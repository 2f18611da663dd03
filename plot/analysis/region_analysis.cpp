// Sums, backgrounds, centroid and FWHM of a region of interest. Sums of counts
// are taken exactly in 64-bit integers and only then turned into reals, so a
// net area is as exact as the counts allow; channel positions are taken from
// the region's first channel, so that far channels lose no precision.
#include "plot/analysis/region_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qkt::analysis {
namespace {

std::int64_t SumOf(std::span<const std::int32_t> counts) {
  return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

std::optional<double> Finite(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> RootOf(double value) {
  if (!(value >= 0.0)) return std::nullopt;
  return Finite(std::sqrt(value));
}

// The means of the first and of the last kEndChannels counts.
struct EndMeans {
  double left;
  double right;
};
EndMeans EndMeansOf(std::span<const std::int32_t> counts) {
  const auto ends = static_cast<std::size_t>(kEndChannels);
  return {static_cast<double>(SumOf(counts.first(ends))) / static_cast<double>(kEndChannels),
          static_cast<double>(SumOf(counts.last(ends))) / static_cast<double>(kEndChannels)};
}

// Centroid Σ i·(c_i − b_i) / N and its error √(Σ (i − C)²·c_i) / N, for N > 0.
// Net counts of one sign put it inside the region; where they change sign it
// can fall outside, and then none is given.
void SetCentroid(std::span<const std::int32_t> counts, std::span<const double> net_counts, double net,
                 std::int64_t from, RegionAnalysis& result) {
  if (!(net > 0.0)) return;
  double moment = 0.0;
  for (std::size_t i = 0; i < net_counts.size(); ++i) moment += static_cast<double>(i) * net_counts[i];
  const double offset = moment / net;  // from the region's first channel
  if (!(offset >= 0.0 && offset <= static_cast<double>(net_counts.size() - 1))) {
    result.centroid_outside = std::isfinite(offset);
    return;
  }
  const auto centroid = Finite(static_cast<double>(from) + offset);
  if (!centroid) return;
  result.centroid = centroid;
  double spread = 0.0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const double distance = static_cast<double>(i) - offset;
    spread += distance * distance * static_cast<double>(counts[i]);
  }
  if (const auto root = RootOf(spread)) result.centroid_error = Finite(*root / net);
}

}  // namespace

std::optional<std::span<const std::int32_t>> RegionCounts(ChannelCounts counts, Region region) {
  if (region.from > region.to || region.from < counts.first_channel) return std::nullopt;
  // first ≤ from ≤ to: their differences are exact in unsigned arithmetic, however far apart they lie.
  const auto offset = static_cast<std::uint64_t>(region.from) - static_cast<std::uint64_t>(counts.first_channel);
  const auto last = static_cast<std::uint64_t>(region.to) - static_cast<std::uint64_t>(counts.first_channel);
  if (last >= counts.counts.size()) return std::nullopt;
  return counts.counts.subspan(offset, last - offset + 1);
}

std::optional<std::vector<double>> LinearBackground(std::span<const std::int32_t> region_counts) {
  const auto n = static_cast<std::int64_t>(region_counts.size());
  if (n < kShortestRegion) return std::nullopt;
  const EndMeans means = EndMeansOf(region_counts);
  // The line's two points stand at the middles of the ends: the second and the second-last channel.
  const double run = static_cast<double>(n - 3);
  std::vector<double> background(region_counts.size());
  for (std::size_t i = 0; i < background.size(); ++i) {
    const double t = (static_cast<double>(i) - 1.0) / run;
    background[i] = means.left + (means.right - means.left) * t;
  }
  return background;
}

std::optional<ShirleyResult> ShirleyBackground(std::span<const std::int32_t> region_counts, int max_iterations) {
  // Counts are exact in doubles, and so are the sums of three of them: the
  // same numbers as an iteration over the integers.
  const std::vector<double> values(region_counts.begin(), region_counts.end());
  return ShirleyBackground(std::span<const double>(values), max_iterations);
}

std::optional<ShirleyResult> ShirleyBackground(std::span<const double> values, int max_iterations) {
  const auto n = static_cast<std::int64_t>(values.size());
  if (n < kShortestRegion) return std::nullopt;
  const auto ends = static_cast<std::size_t>(kEndChannels);
  double left = 0.0;
  double right = 0.0;
  for (std::size_t i = 0; i < ends; ++i) {
    left += values[i];
    right += values[values.size() - 1 - i];
  }
  const EndMeans means{left / static_cast<double>(kEndChannels), right / static_cast<double>(kEndChannels)};
  if (!std::isfinite(means.left) || !std::isfinite(means.right)) return std::nullopt;
  ShirleyResult result;
  result.background.assign(values.size(), means.right);
  if (means.left == means.right) {  // no step: the flat start is the answer
    result.converged = true;
    return result;
  }
  std::vector<double> above(values.size());  // A(i), the net counts from i to the end
  while (result.iterations < max_iterations) {
    double tail = 0.0;
    for (std::size_t i = values.size(); i-- > 0;) {
      tail += values[i] - result.background[i];
      above[i] = tail;
    }
    const double net = tail;
    if (!(net > 0.0) || !std::isfinite(net)) return std::nullopt;
    double change = 0.0;
    for (std::size_t i = 0; i < above.size(); ++i) {
      const double next = means.right + (means.left - means.right) * above[i] / net;
      change = std::max(change, std::abs(next - result.background[i]));
      result.background[i] = next;
    }
    ++result.iterations;
    if (change < 1e-6 * net) {
      result.converged = true;
      break;
    }
  }
  return result;
}

std::optional<double> HalfMaximumWidth(std::span<const double> net_counts) {
  if (net_counts.empty()) return std::nullopt;
  const auto top =
      static_cast<std::size_t>(std::max_element(net_counts.begin(), net_counts.end()) - net_counts.begin());
  const double maximum = net_counts[top];
  if (!(maximum > 0.0) || !std::isfinite(maximum)) return std::nullopt;
  const double half = maximum / 2.0;
  std::optional<double> left;
  for (std::size_t i = top; i-- > 0;) {
    if (net_counts[i] <= half) {  // the inner neighbour i + 1 lies above half
      left = static_cast<double>(i) + (half - net_counts[i]) / (net_counts[i + 1] - net_counts[i]);
      break;
    }
  }
  std::optional<double> right;
  for (std::size_t i = top + 1; i < net_counts.size(); ++i) {
    if (net_counts[i] <= half) {
      right = static_cast<double>(i) - (half - net_counts[i]) / (net_counts[i - 1] - net_counts[i]);
      break;
    }
  }
  if (!left || !right) return std::nullopt;
  return Finite(*right - *left);
}

RegionAnalysis AnalyseRegion(ChannelCounts counts, Region region, BackgroundKind kind) {
  RegionAnalysis result;
  result.region = region;
  result.background_kind = kind;
  const auto span = RegionCounts(counts, region);
  if (!span) return result;
  const std::int64_t gross = SumOf(*span);
  result.gross = static_cast<double>(gross);
  const auto n = static_cast<std::int64_t>(span->size());
  if (n < kShortestRegion) return result;

  std::vector<double> background;
  if (kind == BackgroundKind::Linear) {
    // Summed in closed form: the line's mean over the region is the mean of its two points.
    const auto ends = static_cast<std::size_t>(kEndChannels);
    const std::int64_t left = SumOf(span->first(ends));
    const std::int64_t right = SumOf(span->last(ends));
    const std::int64_t middle = gross - left - right;
    const double ends_sum = static_cast<double>(left + right);
    const double total = static_cast<double>(n) * ends_sum / 6.0;
    result.background = total;
    result.net = static_cast<double>(gross) - total;
    const double weight = static_cast<double>(n) / 6.0 - 1.0;
    result.net_error = RootOf(static_cast<double>(middle) + weight * weight * ends_sum);
    background = *LinearBackground(*span);
  } else {
    auto shirley = ShirleyBackground(*span);
    if (!shirley) {  // the region is long enough and its counts finite: no peak above the step
      result.shirley_failure = ShirleyFailure::NoPeak;
      result.fit = FitPeak(*span, region.from);
      return result;
    }
    if (!shirley->converged) result.shirley_failure = ShirleyFailure::NoConvergence;
    background = std::move(shirley->background);
    const double total = std::accumulate(background.begin(), background.end(), 0.0);
    result.background = Finite(total);
    result.net = Finite(static_cast<double>(gross) - total);
    result.net_error = RootOf(static_cast<double>(gross));
  }

  std::vector<double> net_counts(span->size());
  for (std::size_t i = 0; i < net_counts.size(); ++i) net_counts[i] = static_cast<double>((*span)[i]) - background[i];
  if (result.net) SetCentroid(*span, net_counts, *result.net, region.from, result);
  result.fwhm = HalfMaximumWidth(net_counts);
  result.fit = FitPeak(*span, region.from);
  return result;
}

}  // namespace qkt::analysis
