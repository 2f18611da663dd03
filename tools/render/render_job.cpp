#include "render_job.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "console.h"
#include "picture_file.h"
#include "picture_writer.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/terminal.h"
#include "plot/geometry_view.h"
#include "plot/plot_rendering.h"
#include "plot/view_parameters.h"

namespace qkt::render {
namespace {

// Installs a desktop for the lifetime of this object.
class DesktopInstallation {
 public:
  explicit DesktopInstallation(Desktop* desktop) : previous_(InstallDesktop(desktop)) {}
  ~DesktopInstallation() { InstallDesktop(previous_); }
  DesktopInstallation(const DesktopInstallation&) = delete;
  DesktopInstallation& operator=(const DesktopInstallation&) = delete;

 private:
  Desktop* previous_;
};

// One picture per file is encoded and written by two threads while the next
// is drawn; writing mostly waits for the disk. The budget holds a few
// pictures of the plot window's size.
constexpr int kWriterThreads = 2;
constexpr std::int64_t kWriterMemoryBudget = std::int64_t{16} << 20;

// Why a listed path is not drawn: it is missing, or it is a folder.
QString MissingFileMessage(const QString& path) {
  if (QFileInfo(path).isDir()) return QStringLiteral("qktplot-render: %1: a folder, not a data file").arg(path);
  return QStringLiteral("qktplot-render: %1: no such file").arg(path);
}

std::int64_t FileSize(const QString& path) { return QFileInfo(path).size(); }

// One run: its console, its desktop and the worst outcome so far.
class Run {
 public:
  explicit Run(const RenderOptions& options)
      : options_(options), console_(IsTerminal(StandardStream::Error)), desktop_(console_) {}

  int Execute();

 private:
  void DrawIntoOne();
  void DrawEach();
  void DrawGeometries();
  void PrintReadouts();
  // Draws `files` as plot-all does and notes missing files and format errors.
  void DrawFiles(PlotSurface& surface, const QStringList& files, bool& any_drawn);
  // Counts a list entry as done; `bytes` read from it, when it existed.
  void NoteEntryDone(const QString& path, bool existed, std::int64_t bytes);
  void NoteFileProblem() { status_ = std::max(status_, kExitFileProblem); }

  const RenderOptions& options_;
  Console console_;
  ConsoleDesktop desktop_;
  int status_ = kExitAllDrawn;
  std::int64_t entries_done_ = 0;
  std::int64_t bytes_read_ = 0;
};

int Run::Execute() {
  const DesktopInstallation installed(&desktop_);
  try {
    if (options_.kind == PictureKind::Geometry) {
      DrawGeometries();
      return status_;
    }
    TakeViewParameters(ViewParameters, options_.x_shift, options_.x_zoom, options_.y_shift, options_.y_zoom);
    if (options_.output.isEmpty()) {
      DrawEach();
    } else {
      DrawIntoOne();
    }
  } catch (const PlatformError& error) {
    console_.Message(error.Message());
    return kExitFailed;
  }
  console_.FinishProgress();
  PrintReadouts();
  return status_;
}

void Run::DrawIntoOne() {
  const QSize size = options_.size;
  PlotSurface surface([size] { return size; });
  bool any_drawn = false;
  DrawFiles(surface, options_.files, any_drawn);
  WritePicture(surface.Bitmap(), options_.output, options_.output_format);
}

void Run::DrawEach() {
  if (!QDir().mkpath(options_.each_folder)) {
    throw PlatformError(QStringLiteral("qktplot-render: cannot create the folder %1").arg(options_.each_folder));
  }
  const QSize size = options_.size;
  PictureWriter writer(kWriterThreads, kWriterMemoryBudget);
  for (const QString& path : options_.files) {
    PlotSurface surface([size] { return size; });
    bool drawn = false;
    DrawFiles(surface, QStringList{path}, drawn);
    if (drawn) {
      writer.Write(surface.Bitmap(), EachPictureName(options_.each_folder, path, options_.each_format),
                   options_.each_format);
    }
  }
  writer.Finish();
}

// The geometry view of the first file into -o, or of every file with --each,
// each on a fresh picture, as the view's first showing draws it.
void Run::DrawGeometries() {
  const bool each = options_.output.isEmpty();
  if (each && !QDir().mkpath(options_.each_folder)) {
    throw PlatformError(QStringLiteral("qktplot-render: cannot create the folder %1").arg(options_.each_folder));
  }
  const QStringList files = each ? options_.files : options_.files.mid(0, 1);
  const QSize size = options_.size;
  PictureWriter writer(kWriterThreads, kWriterMemoryBudget);
  for (const QString& path : files) {
    const bool existed = FileExists(path);
    if (existed) {
      const HeaderNumbers numbers = ReadGeometry(path);
      if (numbers.numbers_read < 4) {  // F, X, Z and R
        console_.Message(QStringLiteral("qktplot-render: %1: the header line does not begin with F, X, Z and R")
                             .arg(path));
        NoteFileProblem();
      }
      PlotSurface surface([size] { return size; });
      DrawGeometry(surface, numbers);
      writer.Write(surface.Bitmap(), each ? EachPictureName(options_.each_folder, path, options_.each_format)
                                          : options_.output,
                   each ? options_.each_format : options_.output_format);
    }
    NoteEntryDone(path, existed, 0);  // only the header line is read
  }
  writer.Finish();
  console_.FinishProgress();
}

void Run::DrawFiles(PlotSurface& surface, const QStringList& files, bool& any_drawn) {
  const int messages_before = desktop_.MessagesShown();
  DrawPlotAll(surface, ViewParameters, files, [&](qsizetype index, bool existed) {
    any_drawn = any_drawn || existed;
    NoteEntryDone(files[index], existed, existed ? FileSize(files[index]) : 0);
  });
  if (desktop_.MessagesShown() != messages_before) NoteFileProblem();
}

void Run::NoteEntryDone(const QString& path, bool existed, std::int64_t bytes) {
  if (existed) {
    bytes_read_ += bytes;
  } else {
    console_.Message(MissingFileMessage(path));
    NoteFileProblem();
  }
  ++entries_done_;
  const bool only_first = options_.kind == PictureKind::Geometry && !options_.output.isEmpty();
  console_.Progress(entries_done_, only_first ? 1 : options_.files.size(), bytes_read_);
}

void Run::PrintReadouts() {
  const TReadoutScale scale = ReadoutScaleOf(ViewParameters);
  for (const QPoint& point : options_.readouts) {
    try {
      PrintLine(ReadoutText(ReadoutAt(scale, options_.size.height(), point.x(), point.y())));
    } catch (const PlatformError& error) {
      console_.Message(error.Message());
      status_ = kExitFailed;
    }
  }
}

}  // namespace

void DrawPlotAll(PlotSurface& surface, const TViewParameters& parameters, const QStringList& files,
                 const std::function<void(qsizetype index, bool existed)>& after_entry) {
  std::int32_t plot_count = 0;
  ClearSurface(surface);
  PlotFrame(surface, parameters);
  for (qsizetype index = 0; index < files.size(); ++index) {
    const bool existed = FileExists(files[index]);
    if (existed) PlotFile(surface, parameters, files[index], plot_count);
    ++plot_count;
    if (after_entry) after_entry(index, existed);
  }
}

int RunRender(const RenderOptions& options) { return Run(options).Execute(); }

}  // namespace qkt::render
