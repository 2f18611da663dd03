// The fit window's "拟合" (target: under 50 ms) on the models of the fit
// documentation, against the fit engine alone on the same points in the same
// run: three Voigt lines on an active Shirley step over 1000 channels, and a
// 2p doublet (its second line at the splitting, half the area, the same
// width) on an active Shirley step over 1000 channels. The counts are drawn
// from each true model with Poisson noise from a fixed seed into a .dat file;
// a calibration puts the channels on a binding-energy axis; the fit starts
// where a user's template would put it (positions 0.1 eV off, widths 15 %,
// areas 20 %).
//
// The window side runs the real windows (offscreen unless QT_QPA_PLATFORM
// says otherwise): the file added and plotted, the region over the whole
// spectrum holding the starting model, its fit window open. The clock runs
// from the click on "拟合" (the controller's fit of the region's model over
// the picture's first curve, the document's undoable edit, the fit window's
// table and report, the picture drawn again) until the picture control has
// painted; between repetitions "撤销" takes the fit back, outside the clock.
//
// Usage: fit_window_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <gsl/gsl_randist.h>
#include <gsl/gsl_rng.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/window_set.h"
#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "platform/desktop.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/picture_control.h"
#include "platform/widgets/print_dialogs.h"
#include "plot/analysis/fit_model.h"
#include "plot/analysis/fit_template.h"
#include "plot/model/plot_document.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/fit_controller.h"
#include "windows/plot/fit_window.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_window.h"

namespace {

constexpr int kChannels = 1000;
constexpr double kPhotonEnergy = 1486.6;

// A documented model: the true one the counts are drawn from, the template a
// user starts from, and the binding energies of the first and last channel.
struct Case {
  const char* name;
  const char* key;  // the benchmarks' names end in it
  const char* truth;
  const char* start;
  double first_energy;
  double last_energy;
};

const Case kCases[] = {
    {"three Voigt lines", "voigts",
     R"({"from": 280, "to": 295, "weights": "poisson",
      "background": {"kind": "shirley-active", "offset": 150, "scale": 0.004},
      "components": [
        {"name": "C-C", "shape": "voigt", "position": 284.8, "fwhm": 1.1, "mix": 0.3, "area": 20000},
        {"name": "C-O", "shape": "voigt", "position": 286.4, "fwhm": 1.3, "mix": 0.25, "area": 6000},
        {"name": "O-C=O", "shape": "voigt", "position": 289.0, "fwhm": 1.4, "mix": 0.35, "area": 3000}]})",
     R"({"from": 280, "to": 295, "weights": "poisson",
      "background": {"kind": "shirley-active"},
      "components": [
        {"name": "C-C", "shape": "voigt", "position": 284.9, "fwhm": 1.3, "mix": 0.3, "area": 16000},
        {"name": "C-O", "shape": "voigt", "position": 286.3, "fwhm": 1.5, "mix": 0.3, "area": 4800},
        {"name": "O-C=O", "shape": "voigt", "position": 289.1, "fwhm": 1.2, "mix": 0.3, "area": 2400}]})",
     295.0, 280.0},
    {"a 2p doublet", "doublet",
     R"({"from": 925, "to": 965, "weights": "poisson",
      "background": {"kind": "shirley-active", "offset": 400, "scale": 0.01},
      "components": [
        {"name": "Cu 2p", "shape": "voigt", "position": 932.7, "fwhm": 1.6, "mix": 0.3, "area": 40000,
         "doublet": {"splitting": 19.8, "orbital": "p"}}]})",
     R"({"from": 925, "to": 965, "weights": "poisson",
      "background": {"kind": "shirley-active"},
      "components": [
        {"name": "Cu 2p", "shape": "voigt", "position": 932.8, "fwhm": 1.85, "mix": 0.3, "area": 32000,
         "doublet": {"splitting": 19.7, "orbital": "p"}}]})",
     965.0, 925.0},
};

qkt::analysis::FitModel Template(const char* text) { return *qkt::analysis::ReadFitTemplate(text, "bench").model; }

// The calibration that puts channel 0 at `first_energy` and the last at
// `last_energy` binding energy.
qkt::Calibration CalibrationOf(const Case& c) {
  qkt::Calibration calibration;
  calibration.A = kPhotonEnergy - c.first_energy;
  calibration.B = (c.first_energy - c.last_energy) / (kChannels - 1);
  calibration.binding = true;
  calibration.photon_energy = kPhotonEnergy;
  return calibration;
}

struct Spectrum {
  std::vector<double> x, y;  // binding energies, counts
};

// The true model's curve with Poisson noise from a fixed seed.
Spectrum CountsOf(const Case& c) {
  Spectrum s;
  const qkt::Calibration calibration = CalibrationOf(c);
  for (int i = 0; i < kChannels; ++i) s.x.push_back(calibration.Shown(i));
  const std::vector<double> flat(s.x.size(), 0.0);
  const auto curves =
      qkt::analysis::FitCurves::Make(Template(c.truth), {s.x, flat, qkt::analysis::XScale::BindingEnergy});
  const std::vector<double> expected = curves->Sum(s.x);
  const std::unique_ptr<gsl_rng, void (*)(gsl_rng*)> rng(gsl_rng_alloc(gsl_rng_mt19937), gsl_rng_free);
  gsl_rng_set(rng.get(), 1000);
  for (double e : expected) s.y.push_back(static_cast<double>(gsl_ran_poisson(rng.get(), e)));
  return s;
}

bool WriteDat(const QString& path, const Spectrum& s) {
  QByteArray text = "100 10 -5 4\n";
  for (double y : s.y) text += QByteArray::number(static_cast<qint64>(y)) + '\n';
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The open-file dialog: answers with the file of the case being set up.
class CaseDialog final : public qkt::FileDialogs {
 public:
  QString path;
  std::optional<QStringList> OpenFiles(QWidget*, const qkt::OpenFileRequest&) override { return QStringList{path}; }
  std::optional<QString> SavePicture(QWidget*, const qkt::SavePictureRequest&) override { return std::nullopt; }
};

// Counts the paint events that reach the picture control.
class PaintCounter final : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

QTemporaryDir* folder = nullptr;
CaseDialog* dialog = nullptr;
qkt::WindowSet* the_windows = nullptr;
PaintCounter* paint_counter = nullptr;

// Events until the picture control has painted once more than `paints`.
void WaitForPaint(int paints) {
  while (paint_counter->paints == paints) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
}

// The case's file alone in the list and drawn, its region over every channel
// holding the starting model, its fit window open; false with the reason in `why`.
bool SetUp(const Case& c, std::string& why) {
  qkt::FileListWindow& list = the_windows->FileList();
  qkt::PlotWindow& plot = the_windows->Plot();
  qkt::PlotDocument& document = the_windows->Document();
  list.clearListButton->click();
  dialog->path = QDir(folder->path()).filePath(QString::fromUtf8(c.name) + QStringLiteral(".dat"));
  if (!WriteDat(dialog->path, CountsOf(c))) {
    why = "cannot write " + dialog->path.toStdString();
    return false;
  }
  list.addFilesButton->click();
  document.SetCalibration(CalibrationOf(c));
  qkt::RegionOfInterest region;
  region.channels = {0, kChannels - 1};
  region.fit = qkt::RegionFit{Template(c.start), std::nullopt};
  document.SetRegions({region});
  const int paints = paint_counter->paints;
  list.plotAllButton->click();
  WaitForPaint(paints);
  // The region's columns at zoom 1: 11.5 channels a pixel from column 10.
  plot.Fits()->OpenAt(QPoint(10 + kChannels / 23, plot.picture->height() / 2));
  if (plot.Fits()->Window() == nullptr || plot.Fits()->RegionShown() != std::optional<std::size_t>(0)) {
    why = "the fit window did not open on the region";
    return false;
  }
  return true;
}

const std::optional<qkt::RegionFit>& RegionFitShown() { return the_windows->Document().Regions().at(0).fit; }

void BM_FitButton(benchmark::State& state, const Case& c) {
  std::string why;
  if (!SetUp(c, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  QPushButton* fit = the_windows->Plot().Fits()->Window()->fitButton;
  QUndoStack& undo = the_windows->Document().UndoStack();
  for (auto _ : state) {
    const int paints = paint_counter->paints;
    fit->click();
    WaitForPaint(paints);
    state.PauseTiming();
    const bool fitted = RegionFitShown() && RegionFitShown()->result && RegionFitShown()->result->ok;
    if (fitted) {
      const int before = paint_counter->paints;
      undo.undo();
      WaitForPaint(before);
    }
    state.ResumeTiming();
    if (!fitted) {
      state.SkipWithError("拟合 did not fit the region");
      break;
    }
  }
}

void BM_FitEngine(benchmark::State& state, const Case& c) {
  const Spectrum s = CountsOf(c);
  const qkt::analysis::FitModel model = Template(c.start);
  for (auto _ : state) {
    const auto result = qkt::analysis::FitSpectrum(model, {s.x, s.y, qkt::analysis::XScale::BindingEnergy});
    if (!result.ok) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)
      ->Repetitions(10)
      ->DisplayAggregatesOnly()
      ->UseRealTime()
      ->ComputeStatistics("min", qkt::bench::Minimum);
}

std::string Name(const char* benchmark, const Case& c) { return std::string(benchmark) + "/" + c.key; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qkt::Application application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;
  for (const Case& c : kCases) {
    benchmark::RegisterBenchmark(Name("BM_FitButton", c).c_str(), BM_FitButton, c)->Apply(Configure);
    benchmark::RegisterBenchmark(Name("BM_FitEngine", c).c_str(), BM_FitEngine, c)->Apply(Configure);
  }
  QTemporaryDir temporary;
  if (!temporary.isValid()) return 1;
  folder = &temporary;
  for (const Case& c : kCases) {
    const Spectrum s = CountsOf(c);
    const auto probe = qkt::analysis::FitSpectrum(Template(c.start), {s.x, s.y, qkt::analysis::XScale::BindingEnergy});
    std::printf("%s: %d points, %d free parameters, %d iterations, chi2/ndf %.4f, %s\n", c.name, probe.points,
                probe.free_parameters, probe.iterations, probe.chi2_ndf, probe.ok ? "ok" : "failed");
  }
  {
    qkt::SilentDesktop desktop;
    qkt::QtPrintDialogs printing;  // never shown: nothing prints
    CaseDialog case_dialog;
    dialog = &case_dialog;
    qkt::WindowSet windows(desktop, case_dialog, printing);
    the_windows = &windows;
    PaintCounter counter;
    paint_counter = &counter;
    windows.Plot().picture->installEventFilter(&counter);
    qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const Case& c : kCases) {
      const double window = reporter.times["median"][Name("BM_FitButton", c)];
      const double engine = reporter.times["median"][Name("BM_FitEngine", c)];
      const double fastest = reporter.times["min"][Name("BM_FitButton", c)];
      if (window <= 0.0 || engine <= 0.0) continue;
      std::printf(
          "%s: 拟合 %.2f ms (median; fastest %.2f ms), the engine alone %.2f ms (median): %.2f times; "
          "target under 50 ms: %s\n",
          c.name, window, fastest, engine, window / engine, window < 50.0 ? "met" : "not met");
    }
  }
  benchmark::Shutdown();
  return 0;
}
