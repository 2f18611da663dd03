// Other programs' spectra in the program: a VAMAS file of 1 000 blocks of
// 1 000 points listed (its entries, one per block: the file read once) and
// plotted whole (plot-all over its 1 000 entries, the file read afresh), beside
// plot-all over 1 000 ".dat" files of the same counts, in the same run.
// Targets: listing under 1 s; plotting at most 2 times the ".dat" files'.
//
// Usage: instruments_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/command_host.h"
#include "bench/interleaved_start.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/imported_blocks.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/plot_document.h"
#include "plot/render/drawing_context.h"

namespace {

constexpr int kBlocks = 1000;
constexpr int kPoints = 1000;

std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// The counts of block b, the same in the VAMAS file and the ".dat" files.
std::vector<int> Counts(int b) {
  std::uint32_t state = 1u + static_cast<std::uint32_t>(b);
  std::vector<int> counts(kPoints);
  for (int& count : counts) count = static_cast<int>(Next(state) % 60000);
  return counts;
}

struct Files {
  QTemporaryDir dir;
  QString vamas = dir.filePath(QStringLiteral("survey.vms"));
  QStringList dat;

  Files() {
    std::string text =
        "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4\r\nInstitution\r\nModel\r\n"
        "Operator\r\nExperiment\r\n0\r\nNORM\r\nREGULAR\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" +
        std::to_string(kBlocks) + "\r\n";
    for (int b = 0; b < kBlocks; ++b) {
      text += "Region " + std::to_string(b) +
              "\r\nSample\r\n2024\r\n1\r\n2\r\n10\r\n0\r\n0\r\n0\r\n0\r\nXPS\r\nAl\r\n1486.61\r\n0\r\n0\r\n0\r\n"
              "54.5\r\n180\r\nFAT\r\n20\r\n1\r\n4.5\r\n0\r\n0\r\n0\r\n0\r\n0\r\nC\r\n1s\r\n-1\r\nKinetic Energy\r\n"
              "eV\r\n1000\r\n0.1\r\n1\r\ncounts\r\nd\r\npulse counting\r\n0.1\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" +
              std::to_string(kPoints) + "\r\n0\r\n100000\r\n";
      std::string dat_text = "1 0.0 0.0 1.0\n";
      for (const int count : Counts(b)) {
        text += std::to_string(count) + "\r\n";
        dat_text += std::to_string(count) + "\n";
      }
      const QString path = dir.filePath(QStringLiteral("block%1.dat").arg(b, 4, 10, QLatin1Char('0')));
      Write(path, dat_text);
      dat << path;
    }
    text += "end of experiment\r\n";
    Write(vamas, text);
  }
  static void Write(const QString& path, const std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
      std::abort();
    }
  }
};

Files& TheFiles() {
  static Files files;
  return files;
}

void PlotAll(const std::vector<qkt::ListedEntry>& entries) {
  qkt::SilentDesktop desktop;
  qkt::PlotDocument document;
  qkt::DrawingContext drawing(document, desktop);
  qkt::bench::CommandHost host(entries);
  qkt::PlotAll(drawing, host);
  benchmark::DoNotOptimize(drawing.Pixels.Curves().size());
}

void BM_ListVamas(benchmark::State& state) {
  const QString& path = TheFiles().vamas;
  for (auto _ : state) {
    qkt::ForgetImportedBlocks();
    const std::vector<qkt::ListedEntry> entries = qkt::EntriesOfFile(path);
    if (entries.size() != kBlocks) state.SkipWithError("not one entry per block");
    benchmark::DoNotOptimize(entries.data());
  }
}

void BM_PlotVamasBlocks(benchmark::State& state) {
  const std::vector<qkt::ListedEntry> entries = qkt::EntriesOfFile(TheFiles().vamas);
  for (auto _ : state) {
    qkt::ForgetImportedBlocks();  // read again, as a plot of a file not listed just before
    PlotAll(entries);
  }
}

void BM_PlotDatFiles(benchmark::State& state) {
  std::vector<qkt::ListedEntry> entries;
  for (const QString& path : TheFiles().dat) entries.push_back({path, path});
  for (auto _ : state) PlotAll(entries);
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_ListVamas)->Apply(Configure);
BENCHMARK(BM_PlotDatFiles)->Apply(Configure);
BENCHMARK(BM_PlotVamasBlocks)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  QGuiApplication application(argc, argv);  // fonts for the legend text
  std::printf("VAMAS file: %d blocks of %d points; %d .dat files of the same counts\n", kBlocks, kPoints, kBlocks);
  TheFiles();
  qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ForEachTiming([](const char* kind, const char* statistic, std::map<std::string, double>& times) {
    const double dat = times["BM_PlotDatFiles"];
    const double vamas = times["BM_PlotVamasBlocks"];
    std::printf("listing (%s, %s): %.1f ms (target: under 1000 ms)\n", kind, statistic, times["BM_ListVamas"]);
    if (dat > 0.0) {
      std::printf("plotting its blocks (%s, %s): %.1f ms, %.2f times the .dat files' %.1f ms (target: at most 2)\n",
                  kind, statistic, vamas, vamas / dat, dat);
    }
  });
  benchmark::Shutdown();
  return 0;
}
