// From Enter in the file list to the picture of a long spectrum on screen in
// the plot window, against the renderer's drawing of the same file in the
// same process: plot-all over a one-file list on a headless host, as
// qktplot-render draws (no window, no events, no painting). The repetitions of
// the two run interleaved in random order, so that both see the same machine
// load; the ratio of their medians is what this benchmark reports.
//
// The window side runs the real windows (offscreen unless QT_QPA_PLATFORM
// says otherwise): the file is in the list, Enter goes to the list, and the
// clock stops when the picture control has painted after the command drew.
//
// Usage: plot_window_bench [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QDir>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/window_set.h"
#include "bench/aggregate_reporter.h"
#include "bench/interleaved_start.h"
#include "bench/one_file_dialog.h"
#include "bench/spectrum_files.h"
#include "platform/desktop.h"
#include "platform/plot_surface.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/picture_control.h"
#include "platform/widgets/print_dialogs.h"
#include "plot/commands/plot_commands.h"
#include "plot/render/drawing_context.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_window.h"

namespace {

constexpr std::int64_t kCounts = 14'000'000;

QString spectrum_path;

// The renderer's host: a one-file list and a picture of the plot window's
// size, with the plot window's default edit texts.
class HeadlessHost final : public qkt::PlotCommandHost {
 public:
  explicit HeadlessHost(QSize picture_size)
      : list_(QStringList{spectrum_path}), selection_(&list_), picture_([picture_size] { return picture_size; }) {}

  const QAbstractItemModel& ListModel() const override { return list_; }
  const QItemSelectionModel& ListSelection() const override { return selection_; }
  std::array<QString, 4> ViewParameterTexts() const override {
    return {QStringLiteral("0"), QStringLiteral("1.0"), QStringLiteral("0"), QStringLiteral("1.0")};
  }
  void SetReadoutScale(const qkt::TReadoutScale&) override {}
  std::int32_t& PlotCounter() override { return plot_count_; }
  void RunAdd() override {}
  void ClickPlotSelected() override {}
  void ShowPlotWindow() override {}
  qkt::PlotSurface& PlotPicture() override { return picture_; }
  void ProcessEvents() override {}

 private:
  QStringListModel list_;
  QItemSelectionModel selection_;
  qkt::PlotSurface picture_;
  std::int32_t plot_count_ = 0;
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

PaintCounter* paint_counter = nullptr;
qkt::WindowSet* the_windows = nullptr;
QSize picture_size;

// Enter in the list, then events until the picture control has painted. The
// command draws the whole file before it first lets events run, so any paint
// after the key shows the finished picture.
void PressEnterAndWaitForThePicture() {
  qkt::FileListWindow& list = the_windows->FileList();
  const int paints = paint_counter->paints;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(list.fileList, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(list.fileList, &release);
  while (paint_counter->paints == paints) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
}

void BM_EnterToPicture(benchmark::State& state) {
  for (auto _ : state) PressEnterAndWaitForThePicture();
  const qkt::PlotWindow& plot = the_windows->Plot();
  if (!plot.isVisible() || plot.picture->Surface().Bitmap().size() != picture_size) {
    state.SkipWithError("the plot window does not show the picture");
  }
}

void BM_RendererPlotAll(benchmark::State& state) {
  HeadlessHost host(picture_size);
  qkt::SilentDesktop desktop;
  qkt::PlotDocument session_document;
  qkt::DrawingContext session(session_document, desktop);
  qkt::PlotAll(session, host);  // the bitmap is made at the first drawing, as in the window before timing
  for (auto _ : state) qkt::PlotAll(session, host);
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->Repetitions(10)->MinTime(0.3)->DisplayAggregatesOnly()->UseRealTime();
}

BENCHMARK(BM_EnterToPicture)->Apply(Configure);
BENCHMARK(BM_RendererPlotAll)->Apply(Configure);

std::int64_t FileSize(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_size : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qkt::Application application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!qkt::bench::InitializeInterleaved(argc, argv)) return 1;

  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  spectrum_path = QDir(folder.path()).filePath(QStringLiteral("long.dat"));
  qkt::bench::WriteSpectrum(spectrum_path.toStdString(), kCounts);

  qkt::bench::OneFileDialog dialog(spectrum_path);
  {
    qkt::SilentDesktop desktop;
    qkt::QtPrintDialogs printing;  // never shown: nothing prints
    qkt::WindowSet windows(desktop, dialog, printing);
    the_windows = &windows;
    windows.FileList().addFilesButton->click();
    PaintCounter counter;
    paint_counter = &counter;
    qkt::PlotWindow& plot = windows.Plot();
    plot.picture->installEventFilter(&counter);
    // The first Enter shows the plot window and makes its bitmap; the file is in the page cache after it.
    PressEnterAndWaitForThePicture();
    picture_size = plot.picture->size();
    std::printf("Spectrum: %lld counts, %lld bytes; picture %d x %d (%s)\n", static_cast<long long>(kCounts),
                static_cast<long long>(FileSize(spectrum_path)), picture_size.width(), picture_size.height(),
                qPrintable(QGuiApplication::platformName()));

    qkt::bench::AggregateReporter reporter(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [](std::map<std::string, double>& times) {
      const double window = times["BM_EnterToPicture"];
      const double renderer = times["BM_RendererPlotAll"];
      return renderer > 0 ? window / renderer : 0.0;
    };
    std::printf(
        "\nEnter to picture / renderer's plot-all (medians): real time %.2f ms / %.2f ms = %.2f, "
        "CPU time %.2f (target: at most 1.5)\n",
        reporter.times["median"]["BM_EnterToPicture"], reporter.times["median"]["BM_RendererPlotAll"],
        ratio(reporter.times["median"]), ratio(reporter.cpu_times["median"]));
  }
  benchmark::Shutdown();
  return 0;
}
