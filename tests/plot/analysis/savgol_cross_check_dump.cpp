// Writes, for the SciPy cross-check of the Savitzky–Golay filters, every
// window and order taken with our weights for each point of a window and our
// smoothed values and derivatives of random values (fixed seeds), one JSON
// object a line, every number with 17 significant digits. Each case is
// filtered with both convolution kernels the processor runs.
//
// Usage: savgol_cross_check_dump
#include <cstdio>
#include <string>
#include <vector>

#include "plot/analysis/derived_spectra.h"
#include "plot/analysis/savitzky_golay.h"
#include "tests/support/random.h"

namespace {

using qkt::analysis::SavitzkyGolayOutput;
using qkt::analysis::SavitzkyGolayWindow;

void PrintArray(const char* key, const std::vector<double>& values) {
  std::printf(", \"%s\": [", key);
  for (std::size_t i = 0; i < values.size(); ++i) std::printf("%s%.17g", i == 0 ? "" : ",", values[i]);
  std::printf("]");
}

// Random values around a peak, as counts of about a thousand with noise.
std::vector<double> Values(qkt::test::Random& random, std::size_t n) {
  std::vector<double> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = (static_cast<double>(i) - static_cast<double>(n) / 2.0) / 20.0;
    values[i] = 200.0 + 800.0 / (1.0 + t * t) + 60.0 * (random.Unit() - 0.5);
  }
  return values;
}

}  // namespace

int main() {
  qkt::test::Random random(20240611);
  constexpr double kStep = 0.05;  // the energy step of the derivatives, as SciPy's delta
  for (int points = qkt::analysis::kSmallestWindow; points <= qkt::analysis::kLargestWindow; points += 2) {
    for (int order = qkt::analysis::kLowestOrder; order <= qkt::analysis::kHighestOrder; ++order) {
      const SavitzkyGolayWindow window{points, order};
      for (const SavitzkyGolayOutput output : {SavitzkyGolayOutput::Value, SavitzkyGolayOutput::Slope}) {
        const int derivative = output == SavitzkyGolayOutput::Slope ? 1 : 0;
        std::printf("{\"kind\": \"weights\", \"window\": %d, \"order\": %d, \"deriv\": %d, \"rows\": [", points, order,
                    derivative);
        for (int at = 0; at < points; ++at) {
          const std::vector<double> weights = qkt::analysis::SavitzkyGolayWeights(window, output, at);
          std::printf("%s[", at == 0 ? "" : ",");
          for (std::size_t j = 0; j < weights.size(); ++j) std::printf("%s%.17g", j == 0 ? "" : ",", weights[j]);
          std::printf("]");
        }
        std::printf("]}\n");
        // Long enough for many interior blocks and a tail; as short as the window; one longer.
        for (const std::size_t n :
             {std::size_t{1500}, static_cast<std::size_t>(points), static_cast<std::size_t>(points) + 1}) {
          const std::vector<double> values = Values(random, n);
          for (const auto kernel : {qkt::analysis::ConvolutionKernel::Plain, qkt::analysis::ConvolutionKernel::Avx2}) {
            if (!qkt::analysis::Runnable(kernel)) continue;
            std::vector<double> filtered = values;
            if (!qkt::analysis::SavitzkyGolayFilter(window, output, derivative == 1 ? 1.0 / kStep : 1.0)
                     .Apply(filtered, kernel)) {
              std::fprintf(stderr, "the filter gave a value that is not finite\n");
              return 1;
            }
            std::printf(
                "{\"kind\": \"filter\", \"kernel\": \"%s\", \"window\": %d, \"order\": %d, \"deriv\": %d, "
                "\"delta\": %.17g",
                kernel == qkt::analysis::ConvolutionKernel::Plain ? "plain" : "avx2", points, order, derivative, kStep);
            PrintArray("values", values);
            PrintArray("filtered", filtered);
            std::printf("}\n");
          }
        }
      }
    }
  }
  // Through the spectrum's functions: a descending energy grid of 0.1 eV, and a non-uniform one.
  for (const bool uniform : {true, false}) {
    qkt::analysis::Spectrum spectrum;
    spectrum.y = Values(random, 400);
    for (std::size_t i = 0; i < spectrum.y.size(); ++i) {
      const double k = static_cast<double>(i);
      spectrum.x.push_back(uniform ? 300.0 - 0.1 * k : 300.0 - 0.1 * k - 1e-4 * k * k);
    }
    const auto smoothed = qkt::analysis::Smooth(spectrum, {11, 3});
    const auto derivative = qkt::analysis::Differentiate(spectrum, {11, 3});
    if (!smoothed.spectrum || !derivative.spectrum) {
      std::fprintf(stderr, "a spectrum was refused: %s%s\n", smoothed.error.c_str(), derivative.error.c_str());
      return 1;
    }
    std::printf("{\"kind\": \"spectrum\", \"uniform\": %s, \"window\": 11, \"order\": 3", uniform ? "true" : "false");
    PrintArray("x", spectrum.x);
    PrintArray("y", spectrum.y);
    PrintArray("smoothed", smoothed.spectrum->y);
    PrintArray("derivative", derivative.spectrum->y);
    std::printf("}\n");
  }
  return 0;
}
