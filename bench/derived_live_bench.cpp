// Live view of a derived entry: an acquisition appends 100 lines of counts
// to a spectrum whose smoothed spectrum (smooth(file, 11, 2)) is the
// picture's one entry, and live view brings the picture up to date: the
// derived entry is computed again from its input read whole and the picture
// redrawn. The spectrum holds about 1 MB (170 000 counts) or 84 MB (14
// million counts, whose filter runs in parts on several threads). Live
// view's latency targets are a median of 60 ms and a 95th percentile of
// 120 ms from a write to its paint (bench/live_watch), of which a write
// waits up to 40 ms for the redraw interval's end; this is the update's
// share. For scale, the same update with the file itself drawn (its last
// curve continued).
//
// Usage: derived_live_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/command_host.h"
#include "bench/interleaved_start.h"
#include "bench/spectrum_files.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "plot/analysis/derive_recipe.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/derived_entry.h"
#include "plot/render/drawing_context.h"

namespace {

// The whole spectrum in view: X放大 0.005.
const qkt::bench::CommandHost::ViewTexts kWholeView = {QStringLiteral("0"), QStringLiteral("0.005"),
                                                       QStringLiteral("0"), QStringLiteral("1.0")};

constexpr std::int64_t kSizes[] = {170'000, 14'000'000};  // about 1 MB and 84 MB
constexpr std::int64_t kAppendedCounts = 100;

struct Files {
  explicit Files(std::int64_t size) : counts(size) {
    if (!folder.isValid()) throw std::runtime_error("cannot create a temporary folder");
    path = QDir(folder.path()).filePath("acquisition.dat").toStdString();
    appended = qkt::bench::SpectrumCounts(size, kAppendedCounts);
  }
  std::int64_t counts;
  QTemporaryDir folder;
  std::string path;
  std::string appended;
};

Files& TheFiles(std::int64_t counts) {
  static std::map<std::int64_t, std::unique_ptr<Files>> files;
  std::unique_ptr<Files>& made = files[counts];
  if (!made) made = std::make_unique<Files>(counts);
  return *made;
}

QString SmoothedKey(const std::string& path) {
  return qkt::DerivedEntryKey(qkt::analysis::SmoothRecipe(qkt::analysis::InputRecipe(path), {11, 2}));
}

void LiveUpdateOfASmoothedSpectrum(benchmark::State& state, std::int64_t counts) {
  Files& files = TheFiles(counts);
  qkt::bench::WriteSpectrum(files.path, files.counts);
  const QString file = QString::fromStdString(files.path);
  qkt::bench::CommandHost host(SmoothedKey(files.path), kWholeView);
  qkt::SilentDesktop desktop;
  qkt::PlotDocument document;
  qkt::DrawingContext drawing(document, desktop);
  qkt::PlotAll(drawing, host);
  qkt::RedrawPlot(drawing, host);  // as switching live view on does
  for (auto _ : state) {
    state.PauseTiming();
    qkt::bench::AppendBytes(files.path, files.appended);
    state.ResumeTiming();
    if (qkt::UpdateLivePlot(drawing, host, {file}) == qkt::LiveUpdate::Nothing) {
      state.SkipWithError("the update drew nothing");
      break;
    }
  }
}

// For scale: the same update of the file itself drawn (its last curve continued).
void LiveUpdateOfTheFile(benchmark::State& state, std::int64_t counts) {
  Files& files = TheFiles(counts);
  qkt::bench::WriteSpectrum(files.path, files.counts);
  const QString file = QString::fromStdString(files.path);
  qkt::bench::CommandHost host(file, kWholeView);
  qkt::SilentDesktop desktop;
  qkt::PlotDocument document;
  qkt::DrawingContext drawing(document, desktop);
  qkt::PlotAll(drawing, host);
  qkt::RedrawPlot(drawing, host);
  for (auto _ : state) {
    state.PauseTiming();
    qkt::bench::AppendBytes(files.path, files.appended);
    state.ResumeTiming();
    if (qkt::UpdateLivePlot(drawing, host, {file}) == qkt::LiveUpdate::Nothing) {
      state.SkipWithError("the update drew nothing");
      break;
    }
  }
}

std::string Name(const char* benchmark, std::int64_t counts) {
  return std::string(benchmark) + "/" + std::to_string(counts);
}

// Eight updates a repetition: the long spectrum's redraws take about half a second each.
void Register() {
  for (const std::int64_t counts : kSizes) {
    using Function = void (*)(benchmark::State&, std::int64_t);
    for (const auto& [name, function] :
         {std::pair<const char*, Function>{"BM_LiveUpdateOfASmoothedSpectrum", LiveUpdateOfASmoothedSpectrum},
          std::pair<const char*, Function>{"BM_LiveUpdateOfTheFile", LiveUpdateOfTheFile}}) {
      benchmark::RegisterBenchmark(Name(name, counts).c_str(), function, counts)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(8)
          ->Repetitions(10)
          ->DisplayAggregatesOnly()
          ->ComputeStatistics("min", qkt::bench::Minimum)
          ->ComputeStatistics(
              "max", [](const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); });
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);  // fonts for the legend text
  Register();
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const char* statistic : {"min", "median", "max"}) {
    std::map<std::string, double>& times = reporter.times[statistic];
    for (const std::int64_t counts : kSizes) {
      if (times[Name("BM_LiveUpdateOfASmoothedSpectrum", counts)] <= 0.0) continue;  // not run
      std::printf(
          "live update of smooth(%lld counts, 11, 2) (wall time, %s of 10): %.2f ms; of the file itself: %.2f ms "
          "(targets, from a write to its paint: a median of 60 ms, a 95th percentile of 120 ms)\n",
          static_cast<long long>(counts), statistic, times[Name("BM_LiveUpdateOfASmoothedSpectrum", counts)],
          times[Name("BM_LiveUpdateOfTheFile", counts)]);
    }
  }
  benchmark::Shutdown();
  return 0;
}
