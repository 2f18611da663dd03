#include "tools/render/render_job.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QStringListModel>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "plot/io/derived_entry.h"
#include "platform/errors.h"
#include "platform/file_error.h"
#include "platform/file_names.h"
#include "platform/file_replacement.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/terminal.h"
#include "platform/vector_picture.h"
#include "plot/analysis/region_table.h"
#include "plot/axes/view_fit.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/data_export.h"
#include "plot/commands/picture_export.h"
#include "plot/commands/picture_redraw.h"
#include "plot/commands/plot_commands.h"
#include "plot/axes/energy_axis.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/energy_entries.h"
#include "plot/model/session_file.h"
#include "plot/render/geometry_view.h"
#include "plot/render/plot_rendering.h"
#include "plot/render/drawing_context.h"
#include "tools/render/console.h"
#include "tools/render/element_stage.h"
#include "tools/render/energy_options.h"
#include "tools/render/fit_stage.h"
#include "tools/render/make_folders.h"
#include "tools/render/picture_writer.h"
#include "tools/render/render_run.h"

namespace qkt::render {
namespace {

// One picture per file is encoded and written by two threads while the next
// is drawn; writing mostly waits for the disk. The budget holds a few
// pictures of the plot window's size.
constexpr int kWriterThreads = 2;
constexpr std::int64_t kWriterMemoryBudget = std::int64_t{16} << 20;

using job::kPrefix;

// Why a listed path is not drawn: it is missing, or it is a folder.
QString MissingFileMessage(const QString& path) {
  struct stat info {};
  if (::stat(NativePath(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return kPrefix + QStringLiteral("%1: a folder, not a data file").arg(ReadablePath(path));
  }
  return kPrefix + QStringLiteral("%1: no such file").arg(ReadablePath(path));
}

// The four edit texts of the command line, each converted alone in the
// plot window's order, so that the first that does not convert is named
// with its option before anything is drawn.
void CheckViewTexts(const RenderOptions& options) {
  const std::array<std::pair<const char*, const QString*>, 4> texts{{{"--x-shift", &options.x_shift},
                                                                     {"--x-zoom", &options.x_zoom},
                                                                     {"--y-shift", &options.y_shift},
                                                                     {"--y-zoom", &options.y_zoom}}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::array<QString, 4> alone;
    alone[i] = *texts[i].second;
    TViewParameters scratch;
    try {
      TakeViewParameters(scratch, alone[0], alone[1], alone[2], alone[3]);
    } catch (const PlatformError& error) {
      const QString option = QLatin1String(texts[i].first);
      const QString& text = *texts[i].second;
      // "'abc' is not a valid integer value" quotes the text already; "Floating point overflow" does not.
      throw PlatformError(error.Message().contains(u'\'' + text + u'\'')
                              ? QStringLiteral("%1: %2").arg(option, error.Message())
                              : QStringLiteral("%1 %2: %3").arg(option, text, error.Message()));
    }
  }
}

// The drawing of a vector picture of `size`: `draw` on a fresh surface whose
// drawing calls go to the recorder as they are made.
std::function<void(SurfaceRecorder&)> DrawnOnRecorder(QSize size, std::function<void(PlotSurface&)> draw) {
  return [size, draw = std::move(draw)](SurfaceRecorder& recorder) {
    PlotSurface surface([size] { return size; });
    surface.SetRecorder(&recorder);
    draw(surface);
  };
}

// The file list window and the plot window as the plot commands see them:
// the list holds the files of one picture, the edits the command line's texts.
class RenderHost final : public PlotCommandHost {
 public:
  // `after_entry(row)` runs where plot-all lets events run, once per list entry.
  RenderHost(const QStringList& files, const std::array<QString, 4>& texts, PlotSurface& picture,
             std::function<void(qsizetype row)> after_entry)
      : list_(files), selection_(&list_), texts_(texts), picture_(picture), after_entry_(std::move(after_entry)) {}

  const QAbstractItemModel& ListModel() const override { return list_; }
  const QItemSelectionModel& ListSelection() const override { return selection_; }
  std::array<QString, 4> ViewParameterTexts() const override { return texts_; }
  void SetReadoutScale(const TReadoutScale& scale) override { readout_scale_ = scale; }
  std::int32_t& PlotCounter() override { return plot_count_; }
  // Plot-all runs only over a list with files, so there is never an open-file dialog to show.
  void RunAdd() override {}
  void ClickPlotSelected() override {}
  void ShowPlotWindow() override {}
  PlotSurface& PlotPicture() override { return picture_; }
  void ProcessEvents() override { after_entry_(rows_done_++); }

  const TReadoutScale& ReadoutScale() const { return readout_scale_; }

 private:
  QStringListModel list_;
  QItemSelectionModel selection_;
  std::array<QString, 4> texts_;
  PlotSurface& picture_;
  std::function<void(qsizetype)> after_entry_;
  TReadoutScale readout_scale_;
  std::int32_t plot_count_ = 0;
  qsizetype rows_done_ = 0;
};

// Draws on `surface` what the plot window's plot-all draws for a list of
// `files`, by running that very command; `after_entry(index, existed)` runs
// after each list entry. With no file it draws the frame, as plot-all does
// for a list none of whose files exists. Returns the readout scale the command
// leaves; throws PlatformError where the command ends with an error.
TReadoutScale DrawPlotAll(DrawingContext& session, PlotSurface& surface, const QStringList& files,
                          const std::array<QString, 4>& texts,
                          const std::function<void(qsizetype index, bool existed)>& after_entry) {
  if (files.isEmpty()) {
    session.Document().TakeViewTexts(texts);
    NewPicture(session, surface);
    PlotFrame(session, surface, session.Document().View());
    return ReadoutScaleOf(session.Document().View());
  }
  RenderHost host(files, texts, surface, [&](qsizetype row) { after_entry(row, EntryExists(files[row])); });
  PlotAll(session, host);
  return host.ReadoutScale();
}

}  // namespace

namespace job {

int Run::Execute() {
  try {
    if (options_.kind == PictureKind::Geometry) {
      DrawGeometries();
      return status_;
    }
    if (options_.session.isEmpty()) {
      if (!options_.fit_view) CheckViewTexts(options_);
      TakeCalibration();
      TakeEnergyOptions();
    }
    if (!options_.fit_model.isEmpty() && !StartFits()) return kExitFailed;
    if (!options_.session.isEmpty()) {
      DrawSession();
    } else if (options_.output.isEmpty()) {
      DrawEach();
    } else {
      DrawIntoOne();
    }
  } catch (const FileError& error) {
    console_.Message(kPrefix + error.Message());
    return kExitFailed;
  } catch (const PlatformError& error) {
    // An error of the drawing's arithmetic (a zoom of 0, a picture too low
    // for its legend) names the picture it stopped.
    console_.Message(kPrefix +
                     (output_.isEmpty()
                          ? error.Message()
                          : QStringLiteral("cannot draw %1: %2").arg(ReadablePath(output_), error.Message())));
    return kExitFailed;
  }
  console_.FinishProgress();
  ReportUnplacedLines(document_, console_);
  PrintReadouts();
  PrintRegionTable();
  if (fits_) PrintFits(*fits_);
  return fits_ && fits_->refused ? kExitFailed : status_;
}

bool Run::StartFits() {
  // After the calibration: the model's range is in the x the axis shows.
  fits_ = RunFits(options_.fit_model, document_, keys_, captions_, PictureAxis(), console_);
  if (fits_ && fits_->region) document_.SetRegions({*fits_->region});
  return fits_.has_value();
}

void Run::MakeEachFolder() const { MakeFolders(options_.each_folder); }

void Run::TakeCalibration() {
  if (!options_.calibration) return;
  // Checked over the channels of the longest file, as the plot window checks over its picture's curves.
  const std::vector<CurveExtent> extents = Measure(keys_);
  if (const std::optional<QString> refusal = CalibrationRefusal(*options_.calibration, LastChannel(extents))) {
    throw PlatformError(QStringLiteral("--calibration: ") + *refusal);
  }
  document_.SetCalibration(options_.calibration);
}

std::vector<CurveExtent> Run::Measure(const QStringList& files) {
  if (files != keys_) return MeasureFiles(files);
  if (!list_extents_) list_extents_ = MeasureFiles(files);
  return *list_extents_;
}

std::array<QString, 4> Run::TextsFor(const QStringList& files) {
  if (!options_.fit_view) return {options_.x_shift, options_.x_zoom, options_.y_shift, options_.y_zoom};
  const std::optional<Calibration> energies =
      document_.Calibration() ? document_.Calibration() : EnergyAxisOfEntries(document_, files);
  const std::vector<CurveExtent> extents = energies ? MeasureEntries(document_, files, &*energies) : Measure(files);
  const CountAxis axis = document_.View().YLog ? CountAxis::Log : CountAxis::Linear;
  // Plot-all draws the files' legend lines in slots 0, 1, ...: the counts fit under them.
  const LegendLines legend{
      static_cast<std::int32_t>(std::min<qsizetype>(files.size(), std::numeric_limits<std::int32_t>::max()))};
  return FitView(extents, options_.size.width(), options_.size.height(), axis, legend).texts;
}

void Run::DrawVector(const QStringList& files, const QString& path, PictureFileFormat format, bool& any_drawn) {
  const QSize size = options_.size;
  const QByteArray bytes = VectorPictureBytes(
      VectorFormatOf(format), PlotSurface::BitmapSizeFor(size),
      DrawnOnRecorder(size, [&](PlotSurface& surface) { DrawFiles(surface, files, any_drawn); }), options_.print_size);
  // Only a picture with a curve is written with --each; -o always writes one.
  if (any_drawn || !options_.output.isEmpty()) ReplaceFileContents(path, bytes);
}

void Run::DrawSession() {
  const SessionReading reading = ReadSessionFile(options_.session);
  if (!reading.session) throw PlatformError(reading.error);
  const qkt::Session& opened = *reading.session;
  QStringList entries;
  for (const SessionEntry& entry : opened.picture) entries.push_back(entry.path);
  if (const std::optional<QString> input = InputOverwrittenBy(options_.output, entries)) {
    throw PlatformError(QStringLiteral("the output %1 would overwrite the session's data file %2")
                            .arg(ReadablePath(options_.output), ReadablePath(*input)));
  }
  TViewParameters view;
  try {
    view = SessionView(opened);
  } catch (const PlatformError& error) {
    throw PlatformError(
        QStringLiteral("the session %1 cannot be drawn: %2").arg(ReadablePath(options_.session), error.Message()));
  }
  output_ = options_.output;
  document_.SetCalibration(opened.calibration);
  document_.SetRegions(opened.regions);
  document_.SetEnergyShifts(opened.energy_shifts);
  document_.SetAxisKinds(opened.axis_kinds);
  document_.SetMarkedElements(opened.marked_elements);
  document_.StartPicture();
  document_.SetEnergyAxis(opened.energy_axis);
  entries_total_ = static_cast<std::int64_t>(opened.picture.size());
  for (const SessionEntry& entry : opened.picture) {
    document_.AddEntry(entry.path, entry.slot);
    const QString file = FileOfEntry(entry.path);
    NoteEntryDone(entry.path, FileExists(file), FileExists(file) ? FileSize(file) : 0);
  }
  readout_scale_ = ReadoutScaleOf(view);
  const QSize size = options_.size;
  const int messages_before = desktop_.MessagesShown();
  // A view that converts but cannot be drawn (X放大 0) names the session it came from.
  const auto draw = [&](PlotSurface& surface) {
    try {
      DrawRecordedPicture(drawing_, surface, view);
    } catch (const FileError&) {
      throw;
    } catch (const PlatformError& error) {
      output_.clear();
      throw PlatformError(QStringLiteral("the session %1 cannot be drawn into %2: %3")
                              .arg(ReadablePath(options_.session), ReadablePath(options_.output), error.Message()));
    }
  };
  if (options_.output_data) {
    QStringList paths;
    for (const SessionEntry& entry : opened.picture) paths.push_back(entry.path);
    WriteSessionData(paths, view);
  } else if (IsVectorFormat(options_.output_format)) {
    SaveVectorPicture(options_.output, VectorFormatOf(options_.output_format), PlotSurface::BitmapSizeFor(size),
                      DrawnOnRecorder(size, draw), options_.print_size);
  } else {
    PlotSurface surface([size] { return size; });
    draw(surface);
    SavePicturePixels(surface.Bitmap(), options_.output, options_.output_format, options_.print_size);
  }
  if (desktop_.MessagesShown() != messages_before) NoteFileProblem();
}

void Run::DrawIntoOne() {
  output_ = options_.output;
  if (options_.output_data) {
    WriteFilesData();
    return;
  }
  if (IsVectorFormat(options_.output_format)) {
    bool any_drawn = false;
    DrawVector(keys_, options_.output, options_.output_format, any_drawn);
    KeepRegionRows(0);
    return;
  }
  const QSize size = options_.size;
  PlotSurface surface([size] { return size; });
  bool any_drawn = false;
  DrawFiles(surface, keys_, any_drawn);
  KeepRegionRows(0);
  SavePicturePixels(surface.Bitmap(), options_.output, options_.output_format, options_.print_size);
}

void Run::DrawEach() {
  MakeEachFolder();
  const QSize size = options_.size;
  PictureWriter writer(kWriterThreads, kWriterMemoryBudget, options_.print_size);
  for (qsizetype index = 0; index < keys_.size(); ++index) {
    const QString& path = keys_[index];
    output_ = EachPictureName(options_.each_folder, path, options_.each_format);
    if (IsVectorFormat(options_.each_format)) {
      bool drawn = false;
      DrawVector(QStringList{path}, EachPictureName(options_.each_folder, path, options_.each_format),
                 options_.each_format, drawn);
      KeepRegionRows(index);
      continue;
    }
    PlotSurface surface([size] { return size; });
    bool drawn = false;
    DrawFiles(surface, QStringList{path}, drawn);
    KeepRegionRows(index);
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
  if (each) MakeEachFolder();
  const QStringList files = each ? options_.files : options_.files.mid(0, 1);
  const QSize size = options_.size;
  PictureWriter writer(kWriterThreads, kWriterMemoryBudget, options_.print_size);
  for (const QString& path : files) {
    const bool existed = FileExists(path);
    if (existed) {
      const HeaderNumbers numbers = ReadGeometry(path);
      if (numbers.numbers_read < 4) {  // F, X, Z and R
        console_.Message(
            kPrefix + QStringLiteral("%1: the header line does not begin with F, X, Z and R").arg(ReadablePath(path)));
        NoteFileProblem();
      }
      const QString picture =
          each ? EachPictureName(options_.each_folder, path, options_.each_format) : options_.output;
      output_ = picture;
      const PictureFileFormat format = each ? options_.each_format : options_.output_format;
      if (IsVectorFormat(format)) {
        SaveVectorPicture(picture, VectorFormatOf(format), PlotSurface::BitmapSizeFor(size),
                          DrawnOnRecorder(size, [&](PlotSurface& surface) { DrawGeometry(surface, numbers); }),
                          options_.print_size);
      } else {
        PlotSurface surface([size] { return size; });
        DrawGeometry(surface, numbers);
        writer.Write(surface.Bitmap(), picture, format);
      }
    }
    NoteEntryDone(path, existed, 0);  // only the header line is read
  }
  writer.Finish();
  console_.FinishProgress();
}

void Run::DrawFiles(PlotSurface& surface, const QStringList& files, bool& any_drawn) {
  const int messages_before = desktop_.MessagesShown();
  readout_scale_ = DrawPlotAll(drawing_, surface, files, TextsFor(files), [&](qsizetype index, bool existed) {
    any_drawn = any_drawn || existed;
    NoteEntryDone(files[index], existed, existed ? FileSize(FileOfEntry(files[index])) : 0);
  });
  if (desktop_.MessagesShown() != messages_before) NoteFileProblem();
}

void Run::NoteEntryDone(const QString& path, bool existed, std::int64_t bytes) {
  if (existed) {
    bytes_read_ += bytes;
  } else {
    console_.Message(MissingFileMessage(MissingFileOfEntry(path)));
    NoteFileProblem();
  }
  ++entries_done_;
  const bool only_first = options_.kind == PictureKind::Geometry && !options_.output.isEmpty();
  console_.Progress(entries_done_, only_first ? 1 : entries_total_, bytes_read_);
}

}  // namespace job

int RunRender(const RenderOptions& options, CurveSource* prepared, Console& console) {
  return job::Run(options, prepared, console).Execute();
}

int RunRender(const RenderOptions& options, CurveSource* prepared) {
  Console console(IsTerminal(StandardStream::Error));
  return RunRender(options, prepared, console);
}

}  // namespace qkt::render
