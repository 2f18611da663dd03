// The file list window with 10 000 entries: adding them through the dialog and
// through a drop, deleting half, clearing, and plot-all over small files,
// missing paths and a mix, against baselines measured in the same run (a
// plain sort of the same captions, and the same command over 1 000 entries).
// Then a soak: 1 000 plot commands in this process, with resident memory read
// after every 100.
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/window_set.h"
#include "platform/desktop.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/caption_collation.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/print_dialogs.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/plot_window.h"

namespace {

constexpr int kMany = 10000;

// Answers the open-file dialog with the lists queued here, in turn.
class ScriptedDialogs final : public qkt::FileDialogs {
 public:
  std::deque<QStringList> answers;
  std::optional<QStringList> OpenFiles(QWidget*, const qkt::OpenFileRequest&) override {
    if (answers.empty()) return std::nullopt;
    QStringList files = std::move(answers.front());
    answers.pop_front();
    return files;
  }
  std::optional<QString> SavePicture(QWidget*, const qkt::SavePictureRequest&) override { return std::nullopt; }
};

// 10 000 small spectra (20 counts each) and as many missing paths, in random order.
struct Files {
  QTemporaryDir dir;
  QStringList small;
  QStringList missing;
  QStringList samples;  // a few larger spectra for the soak

  Files() {
    QByteArray text = "100 10 -5 4\n";
    for (int i = 0; i < 20; ++i) text += QByteArray::number(1400 + 100 * i) + "\n";
    for (int i = 0; i < kMany; ++i) {
      const QString path = dir.filePath(QStringLiteral("s%1.dat").arg(i, 5, 10, QLatin1Char('0')));
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
      small << path;
      missing << dir.filePath(QStringLiteral("m%1.dat").arg(i, 5, 10, QLatin1Char('0')));
    }
    QRandomGenerator random(7);
    std::shuffle(small.begin(), small.end(), random);
    std::shuffle(missing.begin(), missing.end(), random);
    QByteArray sample = "100 10 -5 4\n";
    for (int i = 0; i < 2000; ++i) sample += QByteArray::number(1400 + (i * 37) % 9000) + "\n";
    for (int i = 0; i < 4; ++i) {
      const QString path = dir.filePath(QStringLiteral("sample%1.dat").arg(i));
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly) || file.write(sample) != sample.size()) std::abort();
      samples << path;
    }
  }
};

Files* files = nullptr;
ScriptedDialogs* dialogs = nullptr;

// The window set of the run, while it exists.
qkt::WindowSet* the_windows = nullptr;

QTreeWidget* List() { return the_windows->FileList().fileList; }

void ClearList() { the_windows->FileList().clearListButton->click(); }

void AddThroughDialog(const QStringList& paths) {
  dialogs->answers.push_back(paths);
  the_windows->FileList().addFilesButton->click();
}

void Drop(const QStringList& paths) {
  QList<QUrl> urls;
  urls.reserve(paths.size());
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&the_windows->FileList(), &enter);
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&the_windows->FileList(), &drop);
}

// The first `count` small files; with `missing_every` > 0, each such one is a missing path instead.
QStringList Paths(int count, int missing_every) {
  QStringList paths = files->small.mid(0, count);
  if (missing_every > 0) {
    for (int i = 0; i < count; i += missing_every) paths[i] = files->missing[i];
  }
  return paths;
}

void Expect(bool condition, benchmark::State& state, const char* what) {
  if (!condition) state.SkipWithError(what);
}

void BM_SortCaptions(benchmark::State& state) {
  const QStringList captions = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    QStringList copy = captions;
    std::stable_sort(copy.begin(), copy.end(),
                     [](const QString& a, const QString& b) { return qkt::CompareCaptions(a, b) < 0; });
    benchmark::DoNotOptimize(copy.data());
  }
}

void BM_AddThroughDialog(benchmark::State& state) {
  const QStringList paths = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    ClearList();
    state.ResumeTiming();
    AddThroughDialog(paths);
  }
  Expect(List()->topLevelItemCount() == paths.size(), state, "not all added");
}

void BM_AddThroughDrop(benchmark::State& state) {
  const QStringList paths = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    ClearList();
    state.ResumeTiming();
    Drop(paths);
  }
  Expect(List()->topLevelItemCount() == paths.size(), state, "not all dropped");
}

// One Add command per file: each sorts the list, as the user sees it after each.
void BM_AddOneAtATime(benchmark::State& state) {
  const QStringList paths = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    ClearList();
    state.ResumeTiming();
    for (const QString& path : paths) AddThroughDialog({path});
  }
}

void BM_DeleteHalf(benchmark::State& state) {
  const QStringList paths = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    ClearList();
    AddThroughDialog(paths);
    for (int row = 0; row < List()->topLevelItemCount(); row += 2) List()->topLevelItem(row)->setSelected(true);
    state.ResumeTiming();
    the_windows->FileList().deleteFilesButton->click();
  }
  Expect(List()->topLevelItemCount() == paths.size() / 2, state, "not half deleted");
}

void BM_ClearList(benchmark::State& state) {
  const QStringList paths = Paths(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    state.PauseTiming();
    ClearList();
    AddThroughDialog(paths);
    state.ResumeTiming();
    ClearList();
  }
}

// Plot-all over range(0) entries; range(1): 0 all files, 1 all missing, 2 every second missing.
void BM_PlotAll(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int kind = static_cast<int>(state.range(1));
  const QStringList paths = kind == 0 ? Paths(count, 0) : kind == 1 ? Paths(count, 1) : Paths(count, 2);
  ClearList();
  AddThroughDialog(paths);
  for (auto _ : state) the_windows->FileList().plotAllButton->click();
  Expect(the_windows->FileList().PlotCount == count, state, "not all visited");
  ClearList();
}

constexpr int kShort = 1000;
BENCHMARK(BM_SortCaptions)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddThroughDialog)->Arg(kShort)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddThroughDrop)->Arg(kShort)->Arg(kMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddOneAtATime)->Arg(100)->Arg(kShort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DeleteHalf)->Arg(kShort)->Arg(kMany)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClearList)->Arg(kShort)->Arg(kMany)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlotAll)
    ->Args({kShort, 0})
    ->Args({kMany, 0})
    ->Args({kMany, 1})
    ->Args({kMany, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Resident memory in KiB, from /proc/self/statm.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// 1 000 plot commands over a few samples, cycling plot-all, clear, select, add-to-plot, plot-selected.
void Soak() {
  ClearList();
  AddThroughDialog(files->samples);
  std::map<int, long> rss;
  for (int command = 1; command <= 1000; ++command) {
    switch (command % 4) {
      case 0:
        the_windows->FileList().plotAllButton->click();
        break;
      case 1:
        the_windows->FileList().clearPlotButton->click();
        break;
      case 2:
        List()->clearSelection();
        List()->topLevelItem(command % static_cast<int>(files->samples.size()))->setSelected(true);
        the_windows->FileList().addToPlotButton->click();
        break;
      default:
        List()->topLevelItem(0)->setSelected(true);
        the_windows->FileList().plotSelectedButton->click();
        break;
    }
    if (command % 100 == 0) rss[command] = ResidentKiB();
  }
  std::printf("\nSoak, resident memory after n plot commands (KiB):");
  for (const auto& [command, kib] : rss) std::printf(" %d: %ld", command, kib);
  std::printf("\nSoak: after 1000 / after 100 = %.3f (%+ld KiB)\n",
              static_cast<double>(rss[1000]) / static_cast<double>(rss[100]), rss[1000] - rss[100]);
  ClearList();
}

// CPU times by benchmark name (with its arguments), for the ratios: on a shared
// machine they vary less than wall-clock times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  double Ratio(const std::string& a, const std::string& b) const {
    const auto x = times.find(a);
    const auto y = times.find(b);
    return x == times.end() || y == times.end() || y->second == 0 ? 0.0 : x->second / y->second;
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qkt::Application application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Files made;
  files = &made;
  ScriptedDialogs scripted;
  dialogs = &scripted;
  {
    qkt::SilentDesktop desktop;
    qkt::QtPrintDialogs printing;  // never shown: nothing prints
    qkt::WindowSet windows(desktop, scripted, printing);
    the_windows = &windows;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string n = std::to_string(kMany);
    const std::string k = std::to_string(kShort);
    const std::string sort = "BM_SortCaptions/" + n;
    std::printf("\nRatios (10 000 entries against a plain sort of their captions, and against 1 000):\n");
    for (const char* name : {"BM_AddThroughDialog", "BM_AddThroughDrop", "BM_DeleteHalf", "BM_ClearList"}) {
      const std::string runs = std::string(name).find("Add") != std::string::npos ? "" : "/iterations:5";
      std::printf("  %-20s 10000 / sort %.2f   10000 / 1000 %.2f\n", name + 3,
                  reporter.Ratio(std::string(name) + "/" + n + runs, sort),
                  reporter.Ratio(std::string(name) + "/" + n + runs, std::string(name) + "/" + k + runs));
    }
    std::printf("  %-20s 1000 one at a time / 100 one at a time %.2f\n", "AddOneAtATime",
                reporter.Ratio("BM_AddOneAtATime/1000/iterations:3", "BM_AddOneAtATime/100/iterations:3"));
    const std::string plot = "BM_PlotAll/";
    const std::string suffix = "/iterations:2";
    std::printf("  %-20s 10000 files / 1000 files %.2f; 10000 missing / 10000 files %.2f; mix / files %.2f\n",
                "PlotAll", reporter.Ratio(plot + n + "/0" + suffix, plot + k + "/0" + suffix),
                reporter.Ratio(plot + n + "/1" + suffix, plot + n + "/0" + suffix),
                reporter.Ratio(plot + n + "/2" + suffix, plot + n + "/0" + suffix));
    Soak();
  }
  benchmark::Shutdown();
  return 0;
}
