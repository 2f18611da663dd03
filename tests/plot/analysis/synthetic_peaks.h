#pragma once
// Synthetic spectra for the fit's tests: a Gaussian peak on a straight-line
// background, each channel's expected count integrated over the channel's
// width, drawn with Poisson noise from GSL's Mersenne Twister, so that a seed
// gives the same counts on every machine and standard library.

#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

namespace qkt::analysis::testing {

struct PeakShape {
  double area = 1e4;
  double centroid = 40.0;  // channel
  double sigma = 4.0;
  double level = 50.0;  // background at channel 0
  double slope = 0.0;   // background per channel
};

// The expected count of channel i: the Gaussian's share of [i − ½, i + ½]
// and the line at i (a line's mean over the channel).
inline double ExpectedCount(const PeakShape& shape, double i) {
  const double scale = shape.sigma * std::numbers::sqrt2;
  const double share =
      0.5 * (std::erf((i + 0.5 - shape.centroid) / scale) - std::erf((i - 0.5 - shape.centroid) / scale));
  return shape.area * share + shape.level + shape.slope * i;
}

class PoissonSource {
 public:
  explicit PoissonSource(unsigned long seed) : rng_(gsl_rng_alloc(gsl_rng_mt19937)) { gsl_rng_set(rng_.get(), seed); }

  // Counts of channels 0..channels−1, drawn around their expected counts.
  std::vector<std::int32_t> Draw(const PeakShape& shape, std::int64_t channels) {
    std::vector<std::int32_t> counts(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] = static_cast<std::int32_t>(gsl_ran_poisson(rng_.get(), ExpectedCount(shape, static_cast<double>(i))));
    }
    return counts;
  }

  double Uniform(double low, double high) { return low + (high - low) * gsl_rng_uniform(rng_.get()); }

 private:
  struct Free {
    void operator()(gsl_rng* r) const { gsl_rng_free(r); }
  };
  std::unique_ptr<gsl_rng, Free> rng_;
};

// The expected counts themselves, rounded: a spectrum without noise.
inline std::vector<std::int32_t> Noiseless(const PeakShape& shape, std::int64_t channels) {
  std::vector<std::int32_t> counts(static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = static_cast<std::int32_t>(std::lround(ExpectedCount(shape, static_cast<double>(i))));
  }
  return counts;
}

}  // namespace qkt::analysis::testing
