// Watching an acquisition in the real windows: an 84 MB spectrum plotted
// with its end in view at 1 pixel per 100 channels, live view on in the
// keep-the-view mode with no regions, and a writer thread that appends 100
// lines 50 times a second. Reported: the latency from each write's return to
// the end of the first paint of the picture that shows its counts (median,
// 95th percentile, worst); the program's processor time (getrusage, the
// writer thread's own taken off) as a share of one core; and its resident
// memory after the first minute and at the end. The view keeps still, so the
// latency is that of the writes while the file's end is in view; the soak's
// processor time and memory cover the whole run.
//
// The paint is stamped in the program: a filter on the picture control notes
// how many bytes of the file each paint shows (where live view's last curve
// stopped) and, from a call the paint queues, when the paint has ended. Run it under an
// X server (bench/live_watch starts Xvfb and openbox) or offscreen.
//
// Usage: live_watch_bench [--seconds N]   (default 600; the soak's length)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/window_set.h"
#include "bench/one_file_dialog.h"
#include "bench/spectrum_files.h"
#include "platform/desktop.h"
#include "platform/number_conversion.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bit_button.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/labeled_edit.h"
#include "platform/widgets/picture_control.h"
#include "platform/widgets/print_dialogs.h"
#include "plot/render/drawing_context.h"
#include "windows/file_list/file_list_window.h"
#include "windows/plot/picture_view.h"
#include "windows/plot/plot_window.h"

namespace {

constexpr std::int64_t kCounts = 14'000'000;  // 84 MB
constexpr int kLinesPerWrite = 100;
constexpr auto kWriteInterval = std::chrono::milliseconds(20);  // 50 writes a second

using Clock = std::chrono::steady_clock;

QString spectrum_path;

struct Stamp {
  Clock::time_point at;
  std::int64_t bytes;  // of the file, shown by the picture (writes) or painted (paints)
};

// Notes each paint of the picture control: the bytes its bitmap shows as the
// paint starts, and the moment the event loop comes back from the paint and
// its flush to the window (a call queued from the paint runs then).
class PaintStamps final : public QObject {
 public:
  explicit PaintStamps(const qkt::DrawingContext& session) : session_(session) {}
  std::vector<Stamp> stamps;
  int paints = 0;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const qkt::CurveTail& tail = session_.Tail;
      const std::int64_t shown = tail.valid ? tail.text_end : -1;
      QMetaObject::invokeMethod(
          this,
          [this, shown] {
            ++paints;
            stamps.push_back({Clock::now(), shown});
          },
          Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  const qkt::DrawingContext& session_;
};

// Appends kLinesPerWrite counts every kWriteInterval until stopped.
class Writer {
 public:
  Writer(const std::string& path, std::int64_t first_channel) : path_(path), channel_(first_channel) {}

  void Start() {
    thread_ = std::thread([this] { Run(); });
  }
  void Stop() {
    stop_ = true;
    thread_.join();
  }
  const std::vector<Stamp>& Writes() const { return writes_; }
  double CpuSeconds() const { return cpu_seconds_; }

 private:
  void Run() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return;
    std::int64_t size = ::lseek(fd, 0, SEEK_END);
    Clock::time_point next = Clock::now();
    while (!stop_) {
      next += kWriteInterval;
      std::this_thread::sleep_until(next);
      const std::string lines = qkt::bench::SpectrumCounts(channel_, kLinesPerWrite);
      std::size_t done = 0;
      while (done < lines.size()) {
        const ssize_t n = ::write(fd, lines.data() + done, lines.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
      }
      const Clock::time_point returned = Clock::now();
      size += static_cast<std::int64_t>(done);
      channel_ += kLinesPerWrite;
      writes_.push_back({returned, size});
    }
    ::close(fd);
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    cpu_seconds_ = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }
  static double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  }

  std::string path_;
  std::int64_t channel_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<Stamp> writes_;  // read once the thread has ended
  double cpu_seconds_ = 0;
};

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The resident set in kB, from /proc/self/status.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[at];
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: live_watch_bench [--seconds N]\n");
      return 2;
    }
  }
  if (seconds < 1) {
    std::fprintf(stderr, "live_watch_bench: --seconds must be 1 or more\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qkt::Application application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  QTemporaryDir folder;
  if (!folder.isValid()) return 1;
  spectrum_path = QDir(folder.path()).filePath(QStringLiteral("acquisition.dat"));
  qkt::bench::WriteHighSpectrum(spectrum_path.toStdString(), kCounts);

  qkt::bench::OneFileDialog dialog(spectrum_path);
  qkt::SilentDesktop desktop;
  qkt::QtPrintDialogs printing;  // never shown: nothing prints
  qkt::WindowSet windows(desktop, dialog, printing);
  windows.FileList().addFilesButton->click();
  qkt::PlotWindow& plot = windows.Plot();
  // 1 pixel per 100 channels (zoom 0.115), the file's end at column 20: the
  // appends (50 columns a second) stay in view for about 18 s, and are drawn
  // beyond the right edge after that, where no paint shows them.
  plot.findChild<qkt::LabeledEdit*>(QStringLiteral("xZoomEdit"))
      ->setText(QStringLiteral("0") + qkt::DecimalSeparator() + QStringLiteral("115"));
  plot.findChild<qkt::LabeledEdit*>(QStringLiteral("xShiftEdit"))
      ->setText(QString::number(20 - 10 - (kCounts - 1) / 100));
  PaintStamps stamps(windows.Drawing());
  plot.picture->installEventFilter(&stamps);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(windows.FileList().fileList, &press);
  while (stamps.paints == 0) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  plot.SwitchLiveView(true);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  std::printf("Spectrum: %lld counts; picture %d x %d (%s); %d s of %d lines every %lld ms\n",
              static_cast<long long>(kCounts), plot.picture->width(), plot.picture->height(),
              qPrintable(QGuiApplication::platformName()), seconds, kLinesPerWrite,
              static_cast<long long>(kWriteInterval.count()));

  stamps.stamps.clear();
  const double cpu_start = ProcessCpuSeconds();
  const Clock::time_point start = Clock::now();
  long resident_minute = -1;
  Writer writer(spectrum_path.toStdString(), kCounts);
  writer.Start();
  QEventLoop loop;
  QTimer::singleShot(std::chrono::seconds(std::min(seconds, 60)), [&] { resident_minute = ResidentKb(); });
  QTimer::singleShot(std::chrono::seconds(seconds), &loop, &QEventLoop::quit);
  loop.exec();
  writer.Stop();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpu_start - writer.CpuSeconds();
  const long resident_end = ResidentKb();
  // Drains the paints of the last writes.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  // Each write against the first paint that showed its bytes.
  std::vector<double> latencies;
  std::size_t unseen = 0;
  std::size_t paint = 0;
  const std::vector<Stamp>& paints = stamps.stamps;
  for (const Stamp& write : writer.Writes()) {
    while (paint < paints.size() && paints[paint].bytes < write.bytes) ++paint;
    if (paint == paints.size()) {
      ++unseen;
      continue;
    }
    latencies.push_back(std::max(0.0, Milliseconds(paints[paint].at - write.at)));
  }
  std::printf(
      "Writes: %zu, paints: %zu; writes shown: %zu, shown by no paint (drawn beyond the view, or the last ones): %zu; "
      "live view %s, drawn to byte %lld of %lld\n",
      writer.Writes().size(), paints.size(), latencies.size(), unseen, plot.live.IsOn() ? "on" : "off",
      static_cast<long long>(windows.Drawing().Tail.text_end),
      static_cast<long long>(writer.Writes().empty() ? 0 : writer.Writes().back().bytes));
  std::printf(
      "Latency, write's return to the end of the paint that shows it: median %.1f ms, "
      "95th percentile %.1f ms, worst %.1f ms (targets: under 60 and 120 ms)\n",
      Percentile(latencies, 0.5), Percentile(latencies, 0.95), Percentile(latencies, 1.0));
  std::printf(
      "Processor time: %.2f s in %.1f s = %.1f %% of one core (target: under 15 %%; writer's %.2f s taken off)\n", cpu,
      wall, 100.0 * cpu / wall, writer.CpuSeconds());
  std::printf("Resident memory: %ld kB after %d s, %ld kB at the end: %+ld kB (target: at most +5120 kB)\n",
              resident_minute, std::min(seconds, 60), resident_end, resident_end - resident_minute);
  return latencies.empty() ? 1 : 0;
}
