// PlotFile on a long spectrum against the plainest pass over the same file:
// counting its line feeds with read() in large blocks. Both read the file from
// the page cache; the ratio of their times is what this benchmark reports.
// A second spectrum of high amplitude (counts of tens of thousands, where a
// column of the whole-spectrum view holds thousands of segments over hundreds
// of rows) is plotted in the default view and with the whole spectrum in view:
// the ratio of those two is the cost of the view; drawn whole on the
// logarithmic count axis against the linear one, the cost of the logarithms.
// Reading every count of
// that spectrum (in bulk, as the whole-spectrum view reads them) without
// drawing anything shows how much of the whole view's time is the reading.
// That reading, and skipping over every count (as a curve that has left the
// picture reads the rest), are timed with each way of scanning the processor
// runs (plain, SSE2, AVX2, AVX-512), each against the plain one.
// With regions of interest the curve's drawing keeps the counts the regions
// hold: a region in view costs next to nothing, one at the file's end makes
// the reading go on converting keys where it would skip; each is set beside
// the same plot without regions.
// Afterwards two child runs plot a 14-million-count and a 1.4-million-count
// file once each and report their peak resident memory, which must not grow
// with the file.
//
// Usage: plot_file_bench [Google Benchmark flags]
//        plot_file_bench --plot-once <path>   (the child run: prints peak RSS in KiB)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "bench/spectrum_files.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/count_scanning.h"
#include "plot/io/spectrum_reader.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"

namespace {

constexpr std::int64_t kLongSpectrum = 14'000'000;
constexpr std::int64_t kShortSpectrum = 1'400'000;
constexpr std::int64_t kHighSpectrum = 14'000'000;
constexpr QSize kPicture(913, 645);
// The X zoom that brings all 14 million channels into the 913-pixel picture.
constexpr float kWholeSpectrumZoom = 0.0007F;

// The spectra, written once for the whole run into a folder removed at its end.
struct Spectra {
  Spectra() {
    if (!folder.isValid()) throw std::runtime_error("cannot create a temporary folder");
    long_path = QDir(folder.path()).filePath("long.dat").toStdString();
    short_path = QDir(folder.path()).filePath("short.dat").toStdString();
    high_path = QDir(folder.path()).filePath("high.dat").toStdString();
    qkt::bench::WriteSpectrum(long_path, kLongSpectrum);
    qkt::bench::WriteSpectrum(short_path, kShortSpectrum);
    qkt::bench::WriteHighSpectrum(high_path, kHighSpectrum);
  }
  QTemporaryDir folder;
  std::string long_path;
  std::string short_path;
  std::string high_path;
};

Spectra& TheSpectra() {
  static Spectra spectra;
  return spectra;
}

std::int64_t FileSize(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void BM_CountLineFeeds(benchmark::State& state) {
  const std::string& path = TheSpectra().long_path;
  for (auto _ : state) benchmark::DoNotOptimize(qkt::bench::CountLineFeeds(path));
  state.SetBytesProcessed(state.iterations() * FileSize(path));
  state.SetItemsProcessed(state.iterations() * kLongSpectrum);
}

void PlotWithZoom(benchmark::State& state, const std::string& file, std::int64_t counts, float x_zoom,
                  bool log_counts = false, const std::vector<qkt::RegionOfInterest>& regions = {}) {
  const QString path = QString::fromStdString(file);
  qkt::PlotSurface surface([] { return kPicture; });
  qkt::SilentDesktop desktop;
  qkt::PlotDocument session_document;
  qkt::DrawingContext session(session_document, desktop);
  session.Document().SetRegions(regions);
  qkt::ClearSurface(session, surface);
  qkt::TViewParameters parameters{0, x_zoom, 0, 1.0F};
  parameters.YLog = log_counts;
  for (auto _ : state) {
    qkt::PlotFile(session, surface, parameters, path, 0);
    session.RegionCounts.Blanked();  // one curve's counts kept at a time
  }
  state.SetBytesProcessed(state.iterations() * FileSize(file));
  state.SetItemsProcessed(state.iterations() * counts);
}

// The default view: the first 10 000 channels or so fill the picture.
void BM_PlotFile(benchmark::State& state) { PlotWithZoom(state, TheSpectra().long_path, kLongSpectrum, 1.0F); }

// Zoomed out until the whole spectrum fits the picture: every segment is drawn.
void BM_PlotFileWholeSpectrumInView(benchmark::State& state) {
  PlotWithZoom(state, TheSpectra().long_path, kLongSpectrum, static_cast<float>(900 * 11.5 / kLongSpectrum));
}

// The spectrum of high amplitude in the default view, and whole.
void BM_PlotHighAmplitude(benchmark::State& state) { PlotWithZoom(state, TheSpectra().high_path, kHighSpectrum, 1.0F); }
void BM_PlotHighAmplitudeWholeSpectrumInView(benchmark::State& state) {
  PlotWithZoom(state, TheSpectra().high_path, kHighSpectrum, kWholeSpectrumZoom);
}
// The same on the logarithmic count axis: against the linear one, the cost of
// the logarithms (two a column's batch, not one a count).
void BM_PlotHighAmplitudeWholeSpectrumInViewLog(benchmark::State& state) {
  PlotWithZoom(state, TheSpectra().high_path, kHighSpectrum, kWholeSpectrumZoom, true);
}

// The default view with a region of 1000 channels in view, and at the file's end.
void BM_PlotHighAmplitudeRegionInView(benchmark::State& state) {
  PlotWithZoom(state, TheSpectra().high_path, kHighSpectrum, 1.0F, false, {{{4000, 4999}}});
}
void BM_PlotHighAmplitudeRegionAtTheEnd(benchmark::State& state) {
  PlotWithZoom(state, TheSpectra().high_path, kHighSpectrum, 1.0F, false,
               {{{kHighSpectrum - 1000, kHighSpectrum - 1}}});
}

// Every count of the high-amplitude spectrum read by `read_all` (which
// answers how many it read) with the reader scanning by `variant`.
template <typename ReadAll>
void ReadHighAmplitude(benchmark::State& state, qkt::count_scanning::Variant variant, ReadAll read_all) {
  const QString path = QString::fromStdString(TheSpectra().high_path);
  for (auto _ : state) {
    qkt::SpectrumReader reader(qkt::kReadBufferSize, variant);
    reader.Open(path);
    QByteArray header;
    reader.TakeHeaderLine(header);
    if (read_all(reader) != kHighSpectrum) state.SkipWithError("the spectrum did not read whole");
  }
  state.SetBytesProcessed(state.iterations() * FileSize(TheSpectra().high_path));
  state.SetItemsProcessed(state.iterations() * kHighSpectrum);
}

// Read as keys, as the whole spectrum in view reads them, and nothing drawn:
// the floor of that view.
void ReadHighAmplitudeCounts(benchmark::State& state, qkt::count_scanning::Variant variant) {
  std::vector<qkt::CountKey> keys(1024);
  ReadHighAmplitude(state, variant, [&keys](qkt::SpectrumReader& reader) {
    std::int64_t counts = 0;
    qkt::CountKey smallest = 0;
    qkt::CountKey largest = 0;
    for (;;) {
      const std::size_t taken = reader.TakeCountKeys(keys.data(), keys.size(), smallest, largest);
      if (taken > 0) {
        counts += static_cast<std::int64_t>(taken);
        continue;
      }
      if (reader.NextSample(counts + 1).kind != qkt::SampleResult::Kind::Sample) break;
      ++counts;
    }
    benchmark::DoNotOptimize(largest);
    return counts;
  });
}

// Skipped in one call, only the last count converted, as a curve that has
// left the picture reads the rest.
void SkipHighAmplitudeCounts(benchmark::State& state, qkt::count_scanning::Variant variant) {
  ReadHighAmplitude(state, variant, [](qkt::SpectrumReader& reader) {
    std::int64_t counts = 0;
    std::int32_t last = 0;
    const bool ended = reader.SkipSamples(1, counts, last).kind == qkt::SampleResult::Kind::End;
    benchmark::DoNotOptimize(last);
    return ended ? counts : -1;
  });
}

// The name of a variant's benchmark: "BM_ReadHighAmplitudeCounts/sse2".
std::string VariantBenchmark(const char* name, qkt::count_scanning::Variant variant) {
  return std::string(name) + "/" + qkt::count_scanning::NameOf(variant);
}

// Repeated and interleaved (see main), so that all see the same machine load;
// the minimum is the run least disturbed by other work on the machine.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Repetitions(10)
      ->MinTime(0.5)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_CountLineFeeds)->Apply(Configure);
BENCHMARK(BM_PlotFile)->Apply(Configure);
BENCHMARK(BM_PlotFileWholeSpectrumInView)->Apply(Configure);
BENCHMARK(BM_PlotHighAmplitude)->Apply(Configure);
BENCHMARK(BM_PlotHighAmplitudeWholeSpectrumInView)->Apply(Configure);
BENCHMARK(BM_PlotHighAmplitudeRegionInView)->Apply(Configure);
BENCHMARK(BM_PlotHighAmplitudeRegionAtTheEnd)->Apply(Configure);
BENCHMARK(BM_PlotHighAmplitudeWholeSpectrumInViewLog)->Apply(Configure);

// The reading and skipping benchmarks, one per variant this processor runs.
void RegisterVariantBenchmarks() {
  for (const auto variant : qkt::count_scanning::kVariants) {
    if (!qkt::count_scanning::Runnable(variant)) continue;
    benchmark::RegisterBenchmark(VariantBenchmark("BM_ReadHighAmplitudeCounts", variant).c_str(),
                                 ReadHighAmplitudeCounts, variant)
        ->Apply(Configure);
    benchmark::RegisterBenchmark(VariantBenchmark("BM_SkipHighAmplitudeCounts", variant).c_str(),
                                 SkipHighAmplitudeCounts, variant)
        ->Apply(Configure);
  }
}

// Peak resident memory of a child run that plots `path` once, in KiB.
long PeakRssOfOnePlot(const std::string& path) {
  const char* self = "/proc/self/exe";
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    ::execl(self, self, "--plot-once", path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe_ends[1]);
  char text[64] = {};
  const ssize_t n = ::read(pipe_ends[0], text, sizeof text - 1);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return n > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atol(text) : -1;
}

int PlotOnce(const char* path) {
  qkt::PlotSurface surface([] { return kPicture; });
  qkt::SilentDesktop desktop;
  qkt::PlotDocument session_document;
  qkt::DrawingContext session(session_document, desktop);
  qkt::ClearSurface(session, surface);
  qkt::PlotFile(session, surface, {}, QString::fromLocal8Bit(path), 0);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);  // fonts for the legend text
  if (argc == 3 && std::strcmp(argv[1], "--plot-once") == 0) return PlotOnce(argv[2]);

  RegisterVariantBenchmarks();
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  const Spectra& spectra = TheSpectra();
  std::printf("Spectrum: %lld counts, %lld bytes; high amplitude: %lld counts, %lld bytes; picture %d x %d\n",
              static_cast<long long>(kLongSpectrum), static_cast<long long>(FileSize(spectra.long_path)),
              static_cast<long long>(kHighSpectrum), static_cast<long long>(FileSize(spectra.high_path)),
              kPicture.width(), kPicture.height());
  qkt::bench::CountLineFeeds(spectra.long_path);  // into the page cache
  qkt::bench::CountLineFeeds(spectra.high_path);

  qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const char* statistic : {"min", "median"}) {
    const std::map<std::string, double>& times = reporter.times[statistic];
    const auto baseline = times.find("BM_CountLineFeeds");
    for (const char* name : {"BM_PlotFile", "BM_PlotFileWholeSpectrumInView"}) {
      const auto plot = times.find(name);
      if (plot == times.end() || baseline == times.end()) continue;
      std::printf("%s / line-feed count (%s): %.2f ms / %.2f ms = %.2f%s\n", name + 3, statistic, plot->second,
                  baseline->second, plot->second / baseline->second,
                  std::strcmp(name, "BM_PlotFile") == 0 ? " (target: at most 3)" : "");
    }
    const auto high = times.find("BM_PlotHighAmplitude");
    const auto high_whole = times.find("BM_PlotHighAmplitudeWholeSpectrumInView");
    if (high_whole != times.end() && baseline != times.end()) {
      std::printf(
          "High amplitude, whole spectrum in view / line-feed count (%s): %.2f ms / %.2f ms = %.2f "
          "(target: at most 1.3)\n",
          statistic, high_whole->second, baseline->second, high_whole->second / baseline->second);
    }
    if (high != times.end() && high_whole != times.end()) {
      std::printf(
          "High amplitude, whole spectrum in view / default view (%s): %.2f ms / %.2f ms = %.2f "
          "(target: at most 1.5)\n",
          statistic, high_whole->second, high->second, high_whole->second / high->second);
    }
    for (const char* name : {"BM_PlotHighAmplitudeRegionInView", "BM_PlotHighAmplitudeRegionAtTheEnd"}) {
      const auto regions = times.find(name);
      if (high == times.end() || regions == times.end()) continue;
      std::printf("%s / without regions (%s): %.2f ms / %.2f ms = %.2f\n", name + 3, statistic, regions->second,
                  high->second, regions->second / high->second);
    }
    const auto high_log = times.find("BM_PlotHighAmplitudeWholeSpectrumInViewLog");
    if (high_whole != times.end() && high_log != times.end()) {
      std::printf(
          "High amplitude, whole spectrum in view, log counts / linear counts (%s): %.2f ms / %.2f ms = %.2f "
          "(target: at most 1.1)\n",
          statistic, high_log->second, high_whole->second, high_log->second / high_whole->second);
    }
    const std::string best = VariantBenchmark("BM_ReadHighAmplitudeCounts", qkt::count_scanning::BestVariant());
    const auto reading = times.find(best);
    if (high_whole != times.end() && reading != times.end()) {
      std::printf("High amplitude, whole spectrum in view / reading all its counts (%s): %.2f ms / %.2f ms = %.2f\n",
                  statistic, high_whole->second, reading->second, high_whole->second / reading->second);
    }
    for (const char* name : {"BM_ReadHighAmplitudeCounts", "BM_SkipHighAmplitudeCounts"}) {
      const auto plain = times.find(VariantBenchmark(name, qkt::count_scanning::Variant::Plain));
      for (const auto variant : {qkt::count_scanning::Variant::Sse2, qkt::count_scanning::Variant::Avx2,
                                 qkt::count_scanning::Variant::Avx512}) {
        const auto timed = times.find(VariantBenchmark(name, variant));
        if (plain == times.end() || timed == times.end()) continue;
        std::printf("%s, %s / plain (%s): %.2f ms / %.2f ms = %.2f\n", name + 3, qkt::count_scanning::NameOf(variant),
                    statistic, timed->second, plain->second, timed->second / plain->second);
      }
    }
  }
  const long rss_long = PeakRssOfOnePlot(spectra.long_path);
  const long rss_short = PeakRssOfOnePlot(spectra.short_path);
  std::printf("Peak RSS of one plot: %lld counts %ld KiB, %lld counts %ld KiB (ratio %.3f)\n",
              static_cast<long long>(kLongSpectrum), rss_long, static_cast<long long>(kShortSpectrum), rss_short,
              rss_short > 0 ? static_cast<double>(rss_long) / static_cast<double>(rss_short) : 0.0);
  benchmark::Shutdown();
  return 0;
}
