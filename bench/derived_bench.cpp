// Savitzky–Golay smoothing and differentiating of a 14-million-count
// spectrum (the 84 MB high-amplitude file of bench/spectrum_files.h) against
// reading that file with the native reader, in the same run: the reader's
// bulk pass over the counts (as the whole-spectrum view reads them, the
// figure plot_file_bench calls reading all counts), and the reading of the
// file into the spectrum a derived entry works on (x the channels, y the
// counts, through NextSample). A derived spectrum takes the spectrum moved
// in and works on it in place, so each timed pass gets a fresh copy of the
// read spectrum, made while the clock is stopped (as the evaluation gets the
// spectrum the reading has just made). Smoothing and differentiating are
// timed together for windows of 5 to 51 points, and smoothing alone with each
// convolution kernel the processor runs. For the derived entry's own
// reading (ReadDerivationInput: the native counts in bulk, converted to
// doubles, as a derived entry's input is read), the same file read that way. A long spectrum's filter runs in
// parts, one thread each (FilterParts): each window is timed with the
// automatic choice and with one and two parts forced (two were the choice
// before up to four), so that the parts' gain is measured in the same run.
// Processor time is the process's, all threads. Target: smoothing and
// differentiating take at most 1.5 times the reading's wall time.
//
// Usage: derived_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "bench/spectrum_files.h"
#include "plot/analysis/derived_spectra.h"
#include "plot/analysis/savitzky_golay.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_reader.h"

namespace {

constexpr std::int64_t kCounts = 14'000'000;

struct File {
  File() {
    if (!folder.isValid()) throw std::runtime_error("cannot create a temporary folder");
    path = QDir(folder.path()).filePath("high.dat");
    qkt::bench::WriteHighSpectrum(path.toStdString(), kCounts);
  }
  QTemporaryDir folder;
  QString path;
};

const File& TheFile() {
  static const File file;
  return file;
}

// The spectrum of a native file: x the channel (from 0), y its count.
qkt::analysis::Spectrum ReadSpectrum(const QString& path) {
  qkt::analysis::Spectrum spectrum;
  spectrum.counts = true;
  qkt::SpectrumReader reader;
  reader.Open(path);
  QByteArray header;
  reader.TakeHeaderLine(header);
  spectrum.y.reserve(static_cast<std::size_t>(kCounts));
  for (;;) {
    const qkt::SampleResult sample = reader.NextSample(static_cast<std::int64_t>(spectrum.y.size()) + 1);
    if (sample.kind != qkt::SampleResult::Kind::Sample) break;
    spectrum.y.push_back(sample.value);
  }
  spectrum.x.resize(spectrum.y.size());
  for (std::size_t i = 0; i < spectrum.x.size(); ++i) spectrum.x[i] = static_cast<double>(i);
  return spectrum;
}

const qkt::analysis::Spectrum& TheSpectrum() {
  static const qkt::analysis::Spectrum spectrum = ReadSpectrum(TheFile().path);
  return spectrum;
}

void BM_ReadCounts(benchmark::State& state) {
  std::vector<qkt::CountKey> keys(1024);
  for (auto _ : state) {
    qkt::SpectrumReader reader;
    reader.Open(TheFile().path);
    QByteArray header;
    reader.TakeHeaderLine(header);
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
    if (counts != kCounts) state.SkipWithError("the spectrum did not read whole");
  }
  state.SetItemsProcessed(state.iterations() * kCounts);
}

void BM_ReadSpectrum(benchmark::State& state) {
  for (auto _ : state) {
    const qkt::analysis::Spectrum spectrum = ReadSpectrum(TheFile().path);
    if (static_cast<std::int64_t>(spectrum.y.size()) != kCounts) state.SkipWithError("the spectrum did not read whole");
    benchmark::DoNotOptimize(spectrum.y.data());
  }
  state.SetItemsProcessed(state.iterations() * kCounts);
}

void BM_ReadDerivationInput(benchmark::State& state) {
  const std::string path = TheFile().path.toStdString();
  for (auto _ : state) {
    qkt::analysis::Derivation input = qkt::ReadDerivationInput(path);
    if (!input.spectrum || static_cast<std::int64_t>(input.spectrum->y.size()) != kCounts) {
      state.SkipWithError("the spectrum did not read whole");
      break;
    }
    benchmark::DoNotOptimize(input.spectrum->y.data());
  }
  state.SetItemsProcessed(state.iterations() * kCounts);
}

// `parts` 0 for the automatic choice.
void SmoothAndDifferentiate(benchmark::State& state, qkt::analysis::SavitzkyGolayWindow window, std::size_t parts) {
  qkt::analysis::ForceFilterParts(parts);
  for (auto _ : state) {
    state.PauseTiming();
    qkt::analysis::Spectrum smoothed = TheSpectrum();
    qkt::analysis::Spectrum differentiated = TheSpectrum();
    state.ResumeTiming();
    qkt::analysis::Derivation a = qkt::analysis::Smooth(std::move(smoothed), window);
    qkt::analysis::Derivation b = qkt::analysis::Differentiate(std::move(differentiated), window);
    if (!a.spectrum || !b.spectrum) {
      state.SkipWithError("refused");
      break;
    }
    benchmark::DoNotOptimize(a.spectrum->y.data());
    benchmark::DoNotOptimize(b.spectrum->y.data());
    state.PauseTiming();  // the results' memory is given back untimed
    a = {};
    b = {};
    state.ResumeTiming();
  }
  qkt::analysis::ForceFilterParts(0);
  state.SetItemsProcessed(state.iterations() * kCounts);
}

void SmoothWith(benchmark::State& state, qkt::analysis::ConvolutionKernel kernel) {
  const qkt::analysis::SavitzkyGolayFilter filter({11, 2}, qkt::analysis::SavitzkyGolayOutput::Value);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> values = TheSpectrum().y;
    state.ResumeTiming();
    if (!filter.Apply(values, kernel)) state.SkipWithError("not finite");
    benchmark::DoNotOptimize(values.data());
    state.PauseTiming();
    values = {};
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCounts);
}

constexpr qkt::analysis::SavitzkyGolayWindow kWindows[] = {{5, 2}, {11, 2}, {25, 4}, {51, 4}};

constexpr std::size_t kForcedParts[] = {1, 2};

std::string WindowBenchmark(qkt::analysis::SavitzkyGolayWindow window, std::size_t parts = 0) {
  return "BM_SmoothAndDifferentiate/" + std::to_string(window.points) + "/" + std::to_string(window.order) +
         (parts == 0 ? "" : "/parts:" + std::to_string(parts));
}

std::string KernelBenchmark(qkt::analysis::ConvolutionKernel kernel) {
  return std::string("BM_Smooth/11/2/") + (kernel == qkt::analysis::ConvolutionKernel::Plain ? "plain" : "avx2");
}

// Repeated and interleaved (see main), so that all see the same machine load;
// the minimum is the run least disturbed by other work on the machine.
void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Repetitions(8)
      ->MinTime(0.3)
      ->MeasureProcessCPUTime()
      ->UseRealTime()
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

void Register() {
  benchmark::RegisterBenchmark("BM_ReadCounts", BM_ReadCounts)->Apply(Configure);
  benchmark::RegisterBenchmark("BM_ReadSpectrum", BM_ReadSpectrum)->Apply(Configure);
  benchmark::RegisterBenchmark("BM_ReadDerivationInput", BM_ReadDerivationInput)->Apply(Configure);
  for (const auto window : kWindows) {
    for (const std::size_t parts : {std::size_t{0}, kForcedParts[0], kForcedParts[1]}) {
      benchmark::RegisterBenchmark(WindowBenchmark(window, parts).c_str(), SmoothAndDifferentiate, window, parts)
          ->Apply(Configure);
    }
  }
  for (const auto kernel : {qkt::analysis::ConvolutionKernel::Plain, qkt::analysis::ConvolutionKernel::Avx2}) {
    if (!qkt::analysis::Runnable(kernel)) continue;
    benchmark::RegisterBenchmark(KernelBenchmark(kernel).c_str(), SmoothWith, kernel)->Apply(Configure);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  const qkt::analysis::Spectrum& spectrum = TheSpectrum();
  std::printf("Spectrum: %zu counts; convolution kernel: %s; parts: %zu\n", spectrum.y.size(),
              qkt::analysis::BestKernel() == qkt::analysis::ConvolutionKernel::Avx2 ? "avx2" : "plain",
              qkt::analysis::FilterParts(spectrum.y.size(), std::thread::hardware_concurrency()));
  qkt::bench::CountLineFeeds(TheFile().path.toStdString());  // into the page cache

  qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ForEachTiming([](const char* kind, const char* statistic, std::map<std::string, double>& times) {
    const double counts = times["BM_ReadCounts"];
    const double read = times["BM_ReadSpectrum"];
    if (counts <= 0.0 || read <= 0.0) return;
    if (const double input = times["BM_ReadDerivationInput"]; input > 0.0) {
      std::printf(
          "Reading a derived entry's input (%s, %s): %.1f ms = %.2f x reading the counts, %.2f x reading the spectrum "
          "one count at a time\n",
          kind, statistic, input, input / counts, input / read);
    }
    for (const auto window : kWindows) {
      const double derived = times[WindowBenchmark(window)];
      if (derived <= 0.0) continue;
      std::printf(
          "Smooth + differentiate, SG %d/%d (%s, %s): %.1f ms = %.2f x reading the counts (%.1f ms; target: at most "
          "1.5), %.2f x reading the spectrum (%.1f ms)\n",
          window.points, window.order, kind, statistic, derived, derived / counts, counts, derived / read, read);
      for (const std::size_t parts : kForcedParts) {
        const double forced = times[WindowBenchmark(window, parts)];
        if (forced <= 0.0) continue;
        std::printf("  the same in %zu part%s: %.1f ms = %.2f x reading the counts; automatic / %zu: %.2f\n", parts,
                    parts == 1 ? "" : "s", forced, forced / counts, parts, derived / forced);
      }
    }
    const double plain = times[KernelBenchmark(qkt::analysis::ConvolutionKernel::Plain)];
    const double wide = times[KernelBenchmark(qkt::analysis::ConvolutionKernel::Avx2)];
    if (plain > 0.0 && wide > 0.0) {
      std::printf("Smooth, SG 11/2, avx2 / plain kernel (%s, %s): %.1f ms / %.1f ms = %.2f\n", kind, statistic, wide,
                  plain, wide / plain);
    }
  });
  benchmark::Shutdown();
  return 0;
}
