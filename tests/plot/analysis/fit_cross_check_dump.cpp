// Writes, for the SciPy cross-check, noisy spectra of known peaks and what our
// fit makes of them: one JSON object a line, with the region's first channel,
// its counts and the fit's values, status and χ²/ndf, all numbers written
// with 17 significant digits so that nothing is lost on the way.
//
// Usage: fit_cross_check_dump
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "plot/analysis/region_analysis.h"
#include "plot/analysis/region_table.h"
#include "tests/plot/analysis/synthetic_peaks.h"

namespace {

using qkt::analysis::testing::PeakShape;

struct Case {
  const char* name;
  PeakShape shape;
  std::int64_t channels;
  std::int64_t from;
};

std::string Json(const std::optional<double>& value) {
  if (!value) return "null";
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", *value);
  return text;
}

}  // namespace

int main() {
  const std::vector<Case> cases = {
      {"typical", {1e4, 40.3, 4.0, 50.0, 0.3}, 81, 0},
      {"few counts, many zeros", {500.0, 20.7, 2.0, 0.5, 0.0}, 41, 0},
      {"strong and wide", {1e6, 100.2, 10.0, 1000.0, -2.0}, 201, 0},
      {"narrow", {3000.0, 12.4, 1.2, 20.0, 0.5}, 25, 0},
      {"a thousand channels", {1e4, 480.6, 4.0, 100.0, 0.05}, 1000, 0},
      {"off the middle", {2e4, 15.1, 3.0, 60.0, 1.0}, 61, 0},
      {"far channels", {1e4, 40.8, 4.0, 50.0, -0.3}, 81, 1234567},
  };
  qkt::analysis::testing::PoissonSource source(4242);
  constexpr int kDraws = 5;
  for (const Case& c : cases) {
    for (int draw = 0; draw < kDraws; ++draw) {
      const std::vector<std::int32_t> counts = source.Draw(c.shape, c.channels);
      const qkt::analysis::PeakFit fit = qkt::analysis::FitPeak(counts, c.from);
      std::printf("{\"name\": \"%s\", \"from\": %lld, \"counts\": [", c.name, static_cast<long long>(c.from));
      for (std::size_t i = 0; i < counts.size(); ++i) std::printf("%s%d", i == 0 ? "" : ",", counts[i]);
      std::printf("], \"status\": \"%s\"", std::string(qkt::analysis::FitStatusName(fit.status)).c_str());
      const std::pair<const char*, const std::optional<double>&> fields[] = {
          {"centroid", fit.centroid}, {"centroid_error", fit.centroid_error},
          {"sigma", fit.sigma},       {"sigma_error", fit.sigma_error},
          {"area", fit.area},         {"area_error", fit.area_error},
          {"chi2_ndf", fit.chi2_ndf}};
      for (const auto& [key, value] : fields) std::printf(", \"%s\": %s", key, Json(value).c_str());
      std::printf("}\n");
    }
  }
  return 0;
}
