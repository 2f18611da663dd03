// The line fit of three Voigt components on an active Shirley step over
// 1000 channels (target: under 5 ms), against reading the same template,
// the cost of a fit that a user sees on every change to a model. The counts
// are drawn with Poisson noise from a fixed seed; the fit starts where a
// user's template would put it (positions 0.1 eV off, widths 15 %, areas
// 20 %). bench/fit_speed.py times lmfit on the very same counts and model
// in the same run.
//
// Usage: fit_bench [Google Benchmark flags]
//        fit_bench --write FOLDER   (writes FOLDER/counts.txt and FOLDER/model.json, and exits)
#include <benchmark/benchmark.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "plot/analysis/fit_model.h"
#include "plot/analysis/fit_template.h"

namespace {

constexpr int kChannels = 1000;

// The template as a user would write it.
constexpr const char* kModel = R"({"from": 280, "to": 295, "weights": "poisson",
  "background": {"kind": "shirley-active"},
  "components": [
    {"name": "C-C", "shape": "voigt", "position": 284.9, "fwhm": 1.3, "mix": 0.3, "area": 16000},
    {"name": "C-O", "shape": "voigt", "position": 286.3, "fwhm": 1.5, "mix": 0.3, "area": 4800},
    {"name": "O-C=O", "shape": "voigt", "position": 289.1, "fwhm": 1.2, "mix": 0.3, "area": 2400}]})";

struct Spectrum {
  std::vector<double> x, y;
};

// The true model's curve (its lines and step through FitCurves), with Poisson noise.
const Spectrum& Counts() {
  static const Spectrum spectrum = [] {
    Spectrum s;
    for (int i = 0; i < kChannels; ++i) s.x.push_back(280.0 + 15.0 * i / (kChannels - 1));
    qkt::analysis::FitModel truth = *qkt::analysis::ReadFitTemplate(kModel, "truth").model;
    const double positions[] = {284.8, 286.4, 289.0};
    const double widths[] = {1.1, 1.3, 1.4};
    const double mixes[] = {0.3, 0.25, 0.35};
    const double areas[] = {2e4, 6e3, 3e3};
    for (std::size_t c = 0; c < 3; ++c) {
      truth.components[c].position = qkt::analysis::FreeParameter(positions[c]);
      truth.components[c].fwhm = qkt::analysis::FreeParameter(widths[c]);
      truth.components[c].mix = qkt::analysis::FreeParameter(mixes[c]);
      truth.components[c].area = qkt::analysis::FreeParameter(areas[c]);
    }
    truth.background.offset = qkt::analysis::FreeParameter(150.0);
    truth.background.scale = qkt::analysis::FreeParameter(0.004);
    const std::vector<double> flat(s.x.size(), 0.0);
    const auto curves = qkt::analysis::FitCurves::Make(truth, {s.x, flat, qkt::analysis::XScale::BindingEnergy});
    const std::vector<double> expected = curves->Sum(s.x);
    const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937), gsl_rng_free);
    gsl_rng_set(rng.get(), 1000);
    for (double e : expected) s.y.push_back(static_cast<double>(gsl_ran_poisson(rng.get(), e)));
    return s;
  }();
  return spectrum;
}

const qkt::analysis::FitModel& Model() {
  static const qkt::analysis::FitModel model = *qkt::analysis::ReadFitTemplate(kModel, "model").model;
  return model;
}

void BM_ReadTemplate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(qkt::analysis::ReadFitTemplate(kModel, "model"));
}

void BM_FitThreeVoigts(benchmark::State& state) {
  const Spectrum& s = Counts();
  for (auto _ : state) {
    const auto result = qkt::analysis::FitSpectrum(Model(), {s.x, s.y, qkt::analysis::XScale::BindingEnergy});
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMicrosecond)
      ->Repetitions(10)
      ->DisplayAggregatesOnly()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

BENCHMARK(BM_ReadTemplate)->Apply(Configure);
BENCHMARK(BM_FitThreeVoigts)->Apply(Configure);

int Write(const std::string& folder) {
  const Spectrum& s = Counts();
  std::FILE* counts = std::fopen((folder + "/counts.txt").c_str(), "w");
  std::FILE* model = std::fopen((folder + "/model.json").c_str(), "w");
  if (!counts || !model) return 1;
  for (std::size_t i = 0; i < s.x.size(); ++i) std::fprintf(counts, "%.17g %.17g\n", s.x[i], s.y[i]);
  std::fputs(kModel, model);
  std::fclose(counts);
  std::fclose(model);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return Write(argv[2]);
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  const Spectrum& s = Counts();
  const auto probe = qkt::analysis::FitSpectrum(Model(), {s.x, s.y, qkt::analysis::XScale::BindingEnergy});
  std::printf("Fit: %d points, %d free parameters, %d iterations, chi2 %.6f, chi2/ndf %.4f, %s\n", probe.points,
              probe.free_parameters, probe.iterations, probe.chi2, probe.chi2_ndf, probe.ok ? "ok" : "failed");
  qkt::bench::AggregateReporter reporter(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.ForEachTiming([](const char* kind, const char* statistic, std::map<std::string, double>& times) {
    const double fit = times["BM_FitThreeVoigts"];
    if (fit <= 0.0) return;
    std::printf("BM_FitThreeVoigts (%s, %s): %.1f us (target: under 5000 us)\n", kind, statistic, fit);
  });
  benchmark::Shutdown();
  return 0;
}
