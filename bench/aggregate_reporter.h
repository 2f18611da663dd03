#pragma once
// The benchmarks' console report: Google Benchmark's table, keeping besides it
// each benchmark's aggregates (median, min, ...) of wall and processor time in
// one unit, for the ratios the benchmark prints after its runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qkt::bench {

// The "min" statistic for ComputeStatistics: the run least disturbed by other
// work on the machine.
inline double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

class AggregateReporter : public benchmark::ConsoleReporter {
 public:
  explicit AggregateReporter(benchmark::TimeUnit unit) : ConsoleReporter(OO_Tabular), unit_(unit) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate) continue;
      const double scale = benchmark::GetTimeUnitMultiplier(unit_) / benchmark::GetTimeUnitMultiplier(run.time_unit);
      times[run.aggregate_name][run.run_name.function_name] = run.GetAdjustedRealTime() * scale;
      cpu_times[run.aggregate_name][run.run_name.function_name] = run.GetAdjustedCPUTime() * scale;
    }
  }

  // Wall time and processor time per pass, by statistic and benchmark.
  std::map<std::string, std::map<std::string, double>> times;
  std::map<std::string, std::map<std::string, double>> cpu_times;

  // Calls report(kind, statistic, times by benchmark) for wall time, then
  // processor time (much less disturbed by other work on a shared machine),
  // each with the fastest run and the median, for the ratios printed after the runs.
  template <typename Report>
  void ForEachTiming(Report report) {
    for (const bool cpu : {false, true}) {
      for (const char* statistic : {"min", "median"}) {
        report(cpu ? "processor time" : "wall time", statistic, (cpu ? cpu_times : times)[statistic]);
      }
    }
  }

 private:
  benchmark::TimeUnit unit_;
};

}  // namespace qkt::bench
