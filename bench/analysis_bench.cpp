// The numbers of a region of 1000 channels (sums, background, centroid, FWHM
// and the Gaussian fit) against a plain summing pass over the same counts:
// the region table and the renderer's rows analyse every region of every
// curve, so a region must cost far less than a frame (target: under 5 ms).
// The counts are a Gaussian peak (area 10⁴, σ 4 channels) on a sloping
// background of about 100 counts a channel, with Poisson noise.
//
// Usage: analysis_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "plot/analysis/region_analysis.h"
#include "tests/plot/analysis/synthetic_peaks.h"

namespace {

constexpr std::int64_t kChannels = 1000;

const std::vector<std::int32_t>& Counts() {
  static const std::vector<std::int32_t> counts = [] {
    qkt::analysis::testing::PoissonSource source(1000);
    return source.Draw({1e4, 480.6, 4.0, 100.0, 0.05}, kChannels);
  }();
  return counts;
}

void BM_SumCounts(benchmark::State& state) {
  const std::vector<std::int32_t>& counts = Counts();
  for (auto _ : state) {
    benchmark::DoNotOptimize(counts.data());
    benchmark::DoNotOptimize(std::accumulate(counts.begin(), counts.end(), std::int64_t{0}));
  }
}

void Analyse(benchmark::State& state, qkt::analysis::BackgroundKind kind) {
  const std::vector<std::int32_t>& counts = Counts();
  for (auto _ : state) {
    benchmark::DoNotOptimize(counts.data());
    const auto result = qkt::analysis::AnalyseRegion({counts, 0}, {0, kChannels - 1}, kind);
    if (result.fit.status != qkt::analysis::FitStatus::Ok) {
      state.SkipWithError("the fit did not converge");
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

void BM_AnalyseLinear(benchmark::State& state) { Analyse(state, qkt::analysis::BackgroundKind::Linear); }
void BM_AnalyseShirley(benchmark::State& state) { Analyse(state, qkt::analysis::BackgroundKind::Shirley); }

// Repeated and interleaved (see main), so that all see the same machine load;
// the minimum is the run least disturbed by other work on the machine.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMicrosecond)
      ->Repetitions(10)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_SumCounts)->Apply(Configure);
BENCHMARK(BM_AnalyseLinear)->Apply(Configure);
BENCHMARK(BM_AnalyseShirley)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  const auto probe =
      qkt::analysis::AnalyseRegion({Counts(), 0}, {0, kChannels - 1}, qkt::analysis::BackgroundKind::Linear);
  std::printf("Region: %lld channels, net %.1f, fit centroid %.3f, sigma %.3f, area %.1f, %d fit iterations\n",
              static_cast<long long>(kChannels), probe.net.value_or(0.0), probe.fit.centroid.value_or(0.0),
              probe.fit.sigma.value_or(0.0), probe.fit.area.value_or(0.0), probe.fit.iterations);

  qkt::bench::AggregateReporter reporter(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ForEachTiming([](const char* kind, const char* statistic, std::map<std::string, double>& times) {
    const double baseline = times["BM_SumCounts"];
    if (baseline <= 0.0) return;
    for (const char* name : {"BM_AnalyseLinear", "BM_AnalyseShirley"}) {
      const double analysis = times[name];
      if (analysis <= 0.0) continue;
      std::printf("%s (%s, %s): %.1f us (target: under 5000 us), %.0f times the summing pass (%.3f us)\n", name, kind,
                  statistic, analysis, analysis / baseline, baseline);
    }
  });
  benchmark::Shutdown();
  return 0;
}
