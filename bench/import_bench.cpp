// Listing a VAMAS file of 1 000 blocks of 1 000 points (counts and a
// transmission, one value a line, CR LF, 16 MB): every block read, from
// memory and from the file, against a plain pass that only finds the same
// bytes' line ends (memchr), and a SpecsLab .xy and a two-column text of the
// same million points beside it. Target: the VAMAS file read in well under
// 1 s (under 0.25 s).
//
// Usage: import_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "plot/io/imported_spectrum.h"

namespace {

constexpr int kBlocks = 1000;
constexpr int kPoints = 1000;

// Counts drawn from a fixed linear congruential sequence: the same file every run.
std::uint32_t Next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

QByteArray VamasFile() {
  std::string text =
      "VAMAS Surface Chemical Analysis Standard Data Transfer Format 1988 May 4\r\nInstitution\r\nModel\r\nOperator\r\n"
      "Experiment\r\n0\r\nNORM\r\nREGULAR\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n" +
      std::to_string(kBlocks) + "\r\n";
  std::uint32_t state = 1;
  for (int b = 0; b < kBlocks; ++b) {
    text += "Region " + std::to_string(b) +
            "\r\nSample\r\n2024\r\n1\r\n2\r\n10\r\n0\r\n0\r\n0\r\n0\r\nXPS\r\nAl\r\n1486.61\r\n0\r\n0\r\n0\r\n54.5\r\n"
            "180\r\nFAT\r\n20\r\n1\r\n4.5\r\n0\r\n0\r\n0\r\n0\r\n0\r\nC\r\n1s\r\n-1\r\nKinetic Energy\r\neV\r\n"
            "1000\r\n0.1\r\n2\r\ncounts\r\nd\r\nTransmission\r\nd\r\npulse counting\r\n0.1\r\n1\r\n0\r\n0\r\n0\r\n"
            "0\r\n0\r\n" +
            std::to_string(2 * kPoints) + "\r\n0\r\n100000\r\n0\r\n100\r\n";
    for (int p = 0; p < kPoints; ++p) {
      text += std::to_string(Next(state) % 100000) + "\r\n" + std::to_string(50 + Next(state) % 5000 / 100.0) + "\r\n";
    }
  }
  text += "end of experiment\r\n";
  return QByteArray::fromStdString(text);
}

QByteArray SpecsFile() {
  std::string text = "# Created by:        SpecsLab Prodigy, Version 4.100.1\n#   Energy Axis: Kinetic Energy\n";
  std::uint32_t state = 1;
  for (int b = 0; b < kBlocks; ++b) {
    text += "\n# Region:                       Region " + std::to_string(b) +
            "\n# Values/Curve:                 1000\n# Cycle: 0, Curve: 0, Scan: 0\n"
            "# ColumnLabels:                 energy counts/s\n";
    for (int p = 0; p < kPoints; ++p) {
      text += std::to_string(1000 + p / 10.0) + "  " + std::to_string(Next(state) % 1000000 / 10.0) + "\n";
    }
  }
  return QByteArray::fromStdString(text);
}

QByteArray TextFile() {
  std::string text = "BE/eV,counts\n";
  std::uint32_t state = 1;
  for (int p = 0; p < kBlocks * kPoints; ++p) {
    text += std::to_string(1000 + p / 1000.0) + "," + std::to_string(Next(state) % 100000) + "\n";
  }
  return QByteArray::fromStdString(text);
}

const QByteArray& Vamas() {
  static const QByteArray bytes = VamasFile();
  return bytes;
}

struct WrittenFile {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("survey.vms"));
  WrittenFile() {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Vamas()) != Vamas().size()) std::abort();
  }
};

const QString& VamasPath() {
  static const WrittenFile file;
  return file.path;
}

std::size_t AllPoints(const qkt::ImportOutcome& outcome) {
  std::size_t points = 0;
  for (const qkt::ImportedBlock& block : outcome.blocks) points += block.values.size();
  return points;
}

void Check(benchmark::State& state, const qkt::ImportOutcome& outcome) {
  if (outcome.blocks.empty() || AllPoints(outcome) != std::size_t{kBlocks} * kPoints) {
    state.SkipWithError("the file was not read whole");
  }
}

void BM_FindLineEnds(benchmark::State& state) {
  const QByteArray& bytes = Vamas();
  for (auto _ : state) {
    std::size_t lines = 0;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      p = static_cast<const char*>(lf) + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
}

void BM_ReadVamas(benchmark::State& state) {
  for (auto _ : state) {
    const qkt::ImportOutcome outcome = qkt::ReadVamas(Vamas(), QStringLiteral("survey.vms"));
    Check(state, outcome);
    benchmark::DoNotOptimize(outcome.blocks.data());
  }
}

void BM_ReadVamasFile(benchmark::State& state) {
  const QString& path = VamasPath();
  for (auto _ : state) {
    const qkt::ImportOutcome outcome = qkt::ReadImportedFile(path);
    Check(state, outcome);
    benchmark::DoNotOptimize(outcome.blocks.data());
  }
}

void BM_ReadSpecsXy(benchmark::State& state) {
  static const QByteArray bytes = SpecsFile();
  for (auto _ : state) {
    const qkt::ImportOutcome outcome = qkt::ReadSpecsXy(bytes, QStringLiteral("survey.xy"));
    Check(state, outcome);
    benchmark::DoNotOptimize(outcome.blocks.data());
  }
}

void BM_ReadTwoColumnText(benchmark::State& state) {
  static const QByteArray bytes = TextFile();
  for (auto _ : state) {
    const qkt::ImportOutcome outcome = qkt::ReadTwoColumnText(bytes, QStringLiteral("survey.csv"));
    Check(state, outcome);
    benchmark::DoNotOptimize(outcome.blocks.data());
  }
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Repetitions(5)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_FindLineEnds)->Apply(Configure);
BENCHMARK(BM_ReadVamas)->Apply(Configure);
BENCHMARK(BM_ReadVamasFile)->Apply(Configure);
BENCHMARK(BM_ReadSpecsXy)->Apply(Configure);
BENCHMARK(BM_ReadTwoColumnText)->Apply(Configure);

}  // namespace

int main(int argc, char** argv) {
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  std::printf("VAMAS file: %d blocks of %d points, %.1f MB\n", kBlocks, kPoints,
              static_cast<double>(Vamas().size()) / 1e6);
  qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ForEachTiming([](const char* kind, const char* statistic, std::map<std::string, double>& times) {
    const double baseline = times["BM_FindLineEnds"];
    if (baseline <= 0.0) return;
    for (const char* name : {"BM_ReadVamas", "BM_ReadVamasFile", "BM_ReadSpecsXy", "BM_ReadTwoColumnText"}) {
      const double time = times[name];
      if (time <= 0.0) continue;
      std::printf("%s (%s, %s): %.1f ms, %.1f times finding the VAMAS file's line ends (%.2f ms)\n", name, kind,
                  statistic, time, time / baseline, baseline);
    }
  });
  benchmark::Shutdown();
  return 0;
}
