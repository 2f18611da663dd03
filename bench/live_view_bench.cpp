// The cost of live view when an acquisition appends to the last-drawn file of
// a large picture: appending 1 MB of counts to an 84 MB spectrum and bringing
// the picture up to date, against reading those same new bytes (open, seek,
// read, count the line feeds). Only the new bytes should be read, so the
// ratio stays small whatever the file's size; a full redraw of the picture
// is measured beside them for scale. The ratios are of times of the same run.
//
// Usage: live_view_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/command_host.h"
#include "bench/interleaved_start.h"
#include "bench/spectrum_files.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"

namespace {

constexpr std::int64_t kSpectrum = 14'000'000;     // 84 MB
constexpr std::int64_t kAppendedCounts = 170'000;  // about 1 MB
constexpr int kAppendsPerRun = 32;                 // the file grows by at most this many MB in a run

std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void TruncateTo(const std::string& path, std::int64_t size) {
  if (::truncate(path.c_str(), size) != 0) throw std::runtime_error("cannot truncate " + path);
}

struct Files {
  Files() {
    if (!folder.isValid()) throw std::runtime_error("cannot create a temporary folder");
    picture_path = QDir(folder.path()).filePath("picture.dat").toStdString();
    baseline_path = QDir(folder.path()).filePath("baseline.dat").toStdString();
    qkt::bench::WriteSpectrum(picture_path, kSpectrum);
    qkt::bench::WriteSpectrum(baseline_path, kSpectrum);
    base_size = FileSize(picture_path);
    appended = qkt::bench::SpectrumCounts(kSpectrum, kAppendedCounts);
  }
  QTemporaryDir folder;
  std::string picture_path;
  std::string baseline_path;
  std::int64_t base_size = 0;
  std::string appended;
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_ReadAppendedBytes(benchmark::State& state) {
  Files& files = TheFiles();
  TruncateTo(files.baseline_path, files.base_size);
  for (auto _ : state) {
    state.PauseTiming();
    const std::int64_t from = FileSize(files.baseline_path);
    qkt::bench::AppendBytes(files.baseline_path, files.appended);
    state.ResumeTiming();
    benchmark::DoNotOptimize(qkt::bench::CountLineFeeds(files.baseline_path, from));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.appended.size()));
}

void BM_LiveUpdateAfterAppend(benchmark::State& state) {
  Files& files = TheFiles();
  TruncateTo(files.picture_path, files.base_size);
  const QString path = QString::fromStdString(files.picture_path);
  qkt::bench::CommandHost host(path);
  qkt::SilentDesktop desktop;
  qkt::PlotDocument session_document;
  qkt::DrawingContext session(session_document, desktop);
  qkt::PlotAll(session, host);
  qkt::RedrawPlot(session, host);  // as switching live view on does
  for (auto _ : state) {
    state.PauseTiming();
    qkt::bench::AppendBytes(files.picture_path, files.appended);
    state.ResumeTiming();
    if (qkt::UpdateLivePlot(session, host, {path}) != qkt::LiveUpdate::Continued) {
      state.SkipWithError("the update redrew the whole picture");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.appended.size()));
}

// For scale: what each update would cost if it redrew the whole picture.
void BM_FullRedraw(benchmark::State& state) {
  Files& files = TheFiles();
  TruncateTo(files.picture_path, files.base_size);
  qkt::bench::CommandHost host(QString::fromStdString(files.picture_path));
  qkt::SilentDesktop desktop;
  qkt::PlotDocument session_document;
  qkt::DrawingContext session(session_document, desktop);
  qkt::PlotAll(session, host);
  for (auto _ : state) qkt::RedrawPlot(session, host);
  state.SetBytesProcessed(state.iterations() * files.base_size);
}

// Repeated and interleaved (see main), so that all see the same machine load;
// the minimum is the run least disturbed by other work on the machine.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMicrosecond)
      ->Iterations(kAppendsPerRun)
      ->Repetitions(10)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_ReadAppendedBytes)->Apply(Configure);
BENCHMARK(BM_LiveUpdateAfterAppend)->Apply(Configure);
BENCHMARK(BM_FullRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->DisplayAggregatesOnly()
    ->ComputeStatistics("min", qkt::bench::Minimum);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);  // fonts for the legend text

  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  const Files& files = TheFiles();
  std::printf("Picture: one spectrum of %lld counts, %lld bytes; each append %zu bytes (%lld counts)\n",
              static_cast<long long>(kSpectrum), static_cast<long long>(files.base_size), files.appended.size(),
              static_cast<long long>(kAppendedCounts));
  qkt::bench::CountLineFeeds(files.picture_path, 0);  // into the page cache
  qkt::bench::CountLineFeeds(files.baseline_path, 0);

  qkt::bench::AggregateReporter reporter(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  // Wall time is what the target is about; processor time, much less
  // disturbed by other work on a shared machine, is given beside it.
  for (const bool cpu : {false, true}) {
    for (const char* statistic : {"min", "median"}) {
      std::map<std::string, double>& times = (cpu ? reporter.cpu_times : reporter.times)[statistic];
      const double baseline = times["BM_ReadAppendedBytes"];
      const double update = times["BM_LiveUpdateAfterAppend"];
      const double redraw = times["BM_FullRedraw"];
      if (baseline <= 0.0) continue;
      const char* kind = cpu ? "processor time" : "wall time";
      std::printf("live update / reading the new bytes (%s, %s): %.1f us / %.1f us = %.2f%s\n", kind, statistic, update,
                  baseline, update / baseline, cpu ? "" : " (target: at most 3)");
      if (redraw > 0.0) {
        std::printf("full redraw / reading the new bytes (%s, %s): %.1f us / %.1f us = %.1f\n", kind, statistic, redraw,
                    baseline, redraw / baseline);
      }
    }
  }
  benchmark::Shutdown();
  return 0;
}
