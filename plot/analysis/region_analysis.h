#pragma once
// The numbers a physicist reads off a region of interest of one curve: gross
// and net area over a linear or Shirley background, the centroid, the FWHM
// and a Gaussian fitted on a straight line. Pure functions over the counts
// of a stretch of channels, so that the window, the renderer and the tests
// compute them alike. A value that cannot be computed from the counts given
// (the region leaves the counts, is too short, or the counts give no peak) is
// left empty rather than given as NaN or infinity.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qkt::analysis {

// The counts of one curve from channel `first_channel` on: all of a file's
// counts (first_channel 0), or the stretch gathered for a region.
struct ChannelCounts {
  std::span<const std::int32_t> counts;
  std::int64_t first_channel = 0;
};

// A region of interest: channels from..to, both ends included.
struct Region {
  std::int64_t from = 0;
  std::int64_t to = 0;
  friend bool operator==(const Region&, const Region&) = default;
};

// The ends of a region that its backgrounds rest on take this many channels each.
inline constexpr std::int64_t kEndChannels = 3;
// The shortest region that has both ends and a channel between them.
inline constexpr std::int64_t kShortestRegion = 2 * kEndChannels + 1;

enum class BackgroundKind { Linear, Shirley };

// Why a region's Shirley background failed, if it did.
enum class ShirleyFailure {
  None,           // it converged, or the region takes the linear background
  NoPeak,         // no net counts above the step: no background, net or centroid
  NoConvergence,  // still changing after kShirleyIterations: the values are the last iteration's
};

enum class FitStatus {
  Ok,             // converged: every fit field holds a value
  NoConvergence,  // tried, but gave no peak inside the region
  None,           // not tried: the region has no counts or no net peak to start from
};

// A Gaussian of area `area`, centre `centroid` and width `sigma` on the
// straight line `level + slope·(channel − centroid0)`, fitted to the counts
// with weights 1/max(c, 1). Each error is √(C_pp · max(1, χ²/ndf)) from the
// covariance C of the fitted parameters.
struct PeakFit {
  FitStatus status = FitStatus::None;
  std::optional<double> centroid, centroid_error;
  std::optional<double> sigma, sigma_error;
  std::optional<double> fwhm, fwhm_error;  // 2√(2 ln 2) σ
  std::optional<double> area, area_error;
  std::optional<double> chi2_ndf;
  int iterations = 0;  // of the minimiser, for the record
};

// Everything computed for one region of one curve.
struct RegionAnalysis {
  Region region;
  BackgroundKind background_kind = BackgroundKind::Linear;
  std::optional<double> gross;       // Σ c_i over from..to
  std::optional<double> background;  // Σ b_i over from..to
  std::optional<double> net, net_error;
  std::optional<double> centroid, centroid_error;
  // The net counts change sign, and weighted by them the channels' mean
  // falls outside the region (a step, or counts of both signs): no centroid
  // is given, as no channel of the region has it.
  bool centroid_outside = false;
  ShirleyFailure shirley_failure = ShirleyFailure::None;
  std::optional<double> fwhm;
  PeakFit fit;
};

// The counts of from..to when the curve has every one of those channels;
// empty when the region is reversed or reaches outside the counts given.
std::optional<std::span<const std::int32_t>> RegionCounts(ChannelCounts counts, Region region);

// The linear background of each channel of a region's counts (at least
// kShortestRegion of them): the straight line through (first + 1, mean of the
// first three counts) and (last − 1, mean of the last three).
std::optional<std::vector<double>> LinearBackground(std::span<const std::int32_t> region_counts);

// The Shirley background of each channel of a region's counts (at least
// kShortestRegion of them): B(i) = R + (L − R)·A(i)/A, with L and R the means
// of the first and last three counts, A(i) the net counts (c − B) from i to
// the region's end and A those of the whole region, iterated from the flat
// B = R until no B(i) changes by 1e-6·A or more, at most `max_iterations`
// times. Empty when the net counts A are not positive along the way (no peak
// above the step).
inline constexpr int kShirleyIterations = 50;
struct ShirleyResult {
  std::vector<double> background;
  int iterations = 0;
  bool converged = false;
};
std::optional<ShirleyResult> ShirleyBackground(std::span<const std::int32_t> region_counts,
                                               int max_iterations = kShirleyIterations);
// The same over real values (the fit model's fixed Shirley background).
std::optional<ShirleyResult> ShirleyBackground(std::span<const double> values, int max_iterations = kShirleyIterations);

// The full width at half maximum of the net counts of a region (first
// channel `from`): from the channel of the highest net count (the first of
// equals), outward on each side to the first channel at or below half of it,
// interpolated linearly with its inner neighbour. Empty when a side reaches
// the region's end without one, or no net count is positive.
std::optional<double> HalfMaximumWidth(std::span<const double> net_counts);

// Gaussian fit over a region's counts; `from` is the channel of the first.
// Not tried (FitStatus::None) over more than kLongestFit channels: no peak
// is that wide, and the minimiser's time grows with the channels (at this
// length a few milliseconds a step, up to 200 steps when it finds no peak),
// while the sums stay cheap.
inline constexpr std::int64_t kLongestFit = std::int64_t{1} << 16;
PeakFit FitPeak(std::span<const std::int32_t> region_counts, std::int64_t from);

// Every number of one region of one curve, with the background chosen.
RegionAnalysis AnalyseRegion(ChannelCounts counts, Region region, BackgroundKind kind);

}  // namespace qkt::analysis
