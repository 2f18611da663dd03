// Creating the windows in start-up order, the hidden ones at their first use, and connecting them.
#include "app/window_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/file_names.h"
#include "platform/file_system.h"
#include "platform/widgets/exception_report.h"
#include "plot/commands/picture_redraw.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/model/view_switches.h"
#include "plot/render/energy_entries.h"
#include "plot/render/plot_rendering.h"

#include "platform/widgets/handlers.h"
#include "windows/derive/derive_dialog.h"
#include "windows/file_list/file_list_window.h"
#include "windows/geometry/geometry_window.h"
#include "windows/plot/plot_window.h"

namespace qkt {

WindowSet::WindowSet(Desktop& desktop, FileDialogs& dialogs, PrintDialogs& printing)
    : desktop_(desktop), dialogs_(dialogs), printing_(printing), drawing_(document_, desktop) {
  saveSessionDialog.filter = QCoreApplication::translate("qkt::WindowSet", "QKT会话 (*.qkt)|*.qkt");
  saveSessionDialog.default_extension = QStringLiteral("qkt");
  saveSessionDialog.confirm_overwrite = true;
  openSessionDialog.filter = QCoreApplication::translate("qkt::WindowSet", "QKT会话 (*.qkt)|*.qkt");
  openSessionDialog.multiple_selection = false;
  openSessionDialog.must_exist = true;
  saveSessionDialog.remembered_folder = kSessionFolder;
  openSessionDialog.remembered_folder = kSessionFolder;
  file_list_ = std::make_unique<FileListWindow>(drawing_, desktop, dialogs);
  file_list_->show();
  file_list_->Connect({
      .plot = [this]() -> PlotPictureSide& { return Plot(); },
      .show_geometry = [this](const QString& path,
                              const HeaderNumbers& numbers) { Geometry().ShowGeometry(path, numbers); },
      // The picture's own commands live in the plot window. Before it exists
      // there is no picture to save or draw again (a window not yet created is
      // hidden), but live view may be switched on for the next one.
      .save_picture =
          [this] {
            if (plot_ != nullptr) plot_->SavePicture();
          },
      .redraw =
          [this] {
            if (plot_ != nullptr) plot_->RedrawPicture();
          },
      .toggle_live_view = [this] { Plot().ToggleLiveView(); },
      .save_session = [this] { SaveSession(); },
      .open_session = [this] { OpenSession(); },
      .may_quit = [this] { return MayQuit(); },
  });
}

// The list window goes last because the plot window was built with a pointer to it. session_ is a
// member and is destroyed only after this body, so the windows can still use it while they close.
WindowSet::~WindowSet() {
  geometry_.reset();
  plot_.reset();
  file_list_.reset();
}

PlotWindow& WindowSet::Plot() {
  if (plot_ == nullptr) {
    // The save and print dialogs stay the file list window's, which stays on top.
    plot_ = std::make_unique<PlotWindow>(drawing_, dialogs_, printing_, file_list_.get());
    ConnectPlot();
  }
  return *plot_;
}

GeometryWindow& WindowSet::Geometry() {
  if (geometry_ == nullptr) {
    Plot();  // start-up order: the plot window first
    geometry_ = std::make_unique<GeometryWindow>();
  }
  return *geometry_;
}

void WindowSet::ConnectPlot() {
  FileListWindow* list = file_list_.get();
  PlotWindow& plot = *plot_;
  plot.ListedFiles = [list] { return list->ListedFiles(); };
  // The plot window's buttons and picture menu items run the same commands as the file list window's.
  ConnectHandler(&plot, &PlotWindow::PlotAllRequested, list, &FileListWindow::PlotAllFiles);
  ConnectHandler(&plot, &PlotWindow::PlotSelectedRequested, list, &FileListWindow::PlotSelectedFiles);
  ConnectHandler(&plot, &PlotWindow::ClearPictureRequested, list, &FileListWindow::ClearPicture);
  ConnectHandler(&plot, &PlotWindow::ContextMenuRequested, list, &FileListWindow::ShowContextMenu);
  QObject::connect(&plot, &PlotWindow::SaveSessionRequested, list, [this] { RunHandler([this] { SaveSession(); }); });
  QObject::connect(&plot, &PlotWindow::OpenSessionRequested, list, [this] { RunHandler([this] { OpenSession(); }); });
  QObject::connect(&plot, &PlotWindow::DeriveRequested, list, [this] { RunHandler([this] { OpenDerive(); }); });
}

void WindowSet::OpenDerive() {
  PlotWindow& plot = Plot();
  if (derive_ == nullptr) {
    derive_ = new DeriveDialog(&plot);
    QObject::connect(derive_, &DeriveDialog::PreviewChanged, &plot,
                     [this](const QString& key) { RunHandler([this, &key] { PreviewDerived(key); }); });
    QObject::connect(derive_, &DeriveDialog::Accepted, &plot, [this](const QString& key, const QString& caption) {
      RunHandler([this, &key, &caption] { AddDerived(key, caption); });
    });
  }
  derive_->Open(file_list_->SelectedEntries());
}

void WindowSet::PreviewDerived(const QString& key) {
  // A command that changed the picture since the preview made it its own.
  if (before_preview_ && document_.Picture().changes != preview_changes_) before_preview_.reset();
  if (key.isEmpty()) {
    RestorePreviewed();
    return;
  }
  if (!before_preview_) before_preview_ = document_.Picture();
  PictureRecord shown = *before_preview_;
  std::int32_t slot = file_list_->PlotCount;
  if (!shown.framed) {
    shown.Start();
    slot = 0;
    const QString keys[] = {key};
    shown.energy_axis = EnergyAxisOfEntries(document_, keys);
  }
  shown.Add(key, slot);
  shown.starts = document_.Picture().starts + 1;
  shown.changes = document_.Picture().changes + 1;
  document_.SetPicture(shown);
  PlotWindow& plot = Plot();
  // The dialog keeps the keyboard: the picture is drawn again behind it,
  // the plot window brought out only if it was not shown.
  if (!plot.isVisible()) plot.ShowInFront();
  plot.RedrawPicture();
  preview_changes_ = document_.Picture().changes;
}

void WindowSet::RestorePreviewed() {
  if (!before_preview_) return;
  PictureRecord back = *std::exchange(before_preview_, std::nullopt);
  back.starts = document_.Picture().starts + 1;
  back.changes = document_.Picture().changes + 1;
  document_.SetPicture(back);
  if (back.framed) {
    Plot().RedrawPicture();
  } else {
    file_list_->ClearPicture();
  }
}

void WindowSet::AddDerived(const QString& key, const QString& caption) {
  file_list_->AddEntries({{key, caption}});
  file_list_->SelectEntry(key);
  if (!before_preview_) return;
  const bool kept = document_.Picture().changes == preview_changes_ && !document_.Picture().files.empty() &&
                    document_.Picture().files.back().path == key;
  if (kept) {
    // The preview stays, in the slot it was drawn in: the picture has taken one more entry.
    file_list_->PlotCount = document_.Picture().files.back().n + 1;
    before_preview_.reset();
  } else {
    RestorePreviewed();
  }
}

namespace {

MessageRequest SessionMessage(const QString& text, MessageIcon icon) {
  MessageRequest request;
  request.text = text;
  request.caption = QCoreApplication::translate("qkt::WindowSet", "打开会话");
  request.icon = icon;
  return request;
}

}  // namespace

qkt::Session WindowSet::CurrentSession() {
  qkt::Session saved;
  const QTreeWidget& list = *file_list_->fileList;
  for (int row = 0; row < list.topLevelItemCount(); ++row) {
    const QTreeWidgetItem* item = list.topLevelItem(row);
    const QString key = EntryKeyOf(item);
    saved.list.push_back(key);
    // A block's caption is its file's path, " ▸ " and its name.
    const QString prefix = FileOfEntry(key) + QString::fromUtf16(kBlockCaptionMark);
    if (IsBlockEntry(key) && item->text(0).startsWith(prefix))
      saved.block_names[key] = item->text(0).mid(prefix.size());
  }
  if (document_.Picture().framed) {
    for (const PictureFile& entry : document_.Picture().files) {
      saved.picture.push_back({entry.path, entry.n, CurveColourFor(entry.n)});
    }
  }
  if (plot_ != nullptr) saved.edits = plot_->ViewParameterTexts();
  CopyViewSwitches(document_.View(), saved.switches);
  saved.calibration = document_.Calibration();
  // The pairs the calibration was fitted to, as the dialog holds them.
  if (saved.calibration && plot_ != nullptr) saved.calibration_pairs = plot_->CalibrationPairs();
  saved.regions = document_.Regions();
  saved.energy_shifts = document_.EnergyShifts();
  saved.axis_kinds = document_.AxisKinds();
  saved.marked_elements = document_.MarkedElements();
  saved.quantification = document_.Quantification();
  if (document_.Picture().framed) saved.energy_axis = document_.Picture().energy_axis;
  return saved;
}

bool WindowSet::SaveSession() {
  const std::optional<QString> path = dialogs_.SavePicture(file_list_.get(), saveSessionDialog);
  if (!path) return false;
  const qkt::Session saved = CurrentSession();
  // Never over one of the session's own data files (a block's is its file, a derived entry's are its inputs).
  QStringList inputs;
  const auto note_input = [&inputs](const QString& key) { inputs.append(FilesOfEntry(key)); };
  for (const QString& key : saved.list) note_input(key);
  for (const SessionEntry& entry : saved.picture) note_input(entry.path);
  RefuseOverwritingInputs(*path, inputs);
  WriteSessionFile(saved, *path);
  document_.MarkSaved();
  return true;
}

bool WindowSet::MayQuit() {
  if (!document_.HasUnsavedWork()) return true;
  MessageRequest request;
  request.caption = QCoreApplication::translate("qkt::WindowSet", "保存会话？");
  request.text = QCoreApplication::translate("qkt::WindowSet", "区域或能量标定尚未保存在会话中。退出前保存会话吗？");
  request.buttons = MessageButtons::SaveDiscardCancel;
  request.icon = MessageIcon::Warning;
  request.default_answer = MessageAnswer::Save;
  switch (desktop_.ShowMessage(request)) {
    case MessageAnswer::Save:
      return SaveSession();
    case MessageAnswer::Discard:
      return true;
    default:
      return false;
  }
}

void WindowSet::OpenSession() {
  const std::optional<QStringList> chosen = dialogs_.OpenFiles(file_list_.get(), openSessionDialog);
  // No answer and an empty answer both count as a cancelled dialog; front() needs at least one
  // entry.
  if (!chosen || chosen->isEmpty()) return;
  OpenSessionFile(chosen->front());
}

bool WindowSet::OpenSessionFile(const QString& path) {
  const SessionReading reading = ReadSessionFile(path);
  if (!reading.session) {
    desktop_.ShowMessage(SessionMessage(reading.error, MessageIcon::Error));
    return false;
  }
  const qkt::Session& opened = *reading.session;
  // The edits must convert, or the picture could not be drawn as saved:
  // refused before anything changes, naming the edit.
  TViewParameters view;
  std::optional<QString> problem = SessionEditsProblem(opened);
  if (!problem) {
    try {
      view = SessionView(opened);
    } catch (const PlatformError& error) {
      problem = error.Message();
    }
  }
  if (problem) {
    desktop_.ShowMessage(SessionMessage(QCoreApplication::translate("qkt::WindowSet", "会话文件 %1 不是有效的会话：%2")
                                            .arg(QDir::toNativeSeparators(path), *problem),
                                        MessageIcon::Error));
    return false;
  }

  FileListWindow& list = *file_list_;
  list.ClearList();
  // The entries as saved: a block keeps its key and takes its caption from its saved name.
  std::vector<ListedEntry> listed;
  for (const QString& key : opened.list) {
    const auto name = opened.block_names.find(key);
    const QString caption = IsDerivedEntry(key)  ? CaptionOfEntry(key)
                            : !IsBlockEntry(key) ? key
                            : name != opened.block_names.end()
                                ? BlockCaption(FileOfEntry(key), name->second)
                                : BlockCaption(FileOfEntry(key), QString::number(*BlockOfEntry(key) + 1));
    listed.push_back({key, caption});
  }
  list.AddEntries(listed);
  PlotWindow& plot = Plot();
  plot.ShowEditTexts(opened.edits);
  document_.SetCalibration(opened.calibration);
  plot.ShowSessionCalibration(opened.calibration, opened.calibration_pairs);
  document_.SetRegions(opened.regions);
  document_.SetEnergyShifts(opened.energy_shifts);
  document_.SetAxisKinds(opened.axis_kinds);
  document_.SetMarkedElements(opened.marked_elements);
  document_.SetQuantification(opened.quantification);
  // The edits before the session's are not the session's to take back, and
  // what it holds is saved.
  document_.UndoStack().clear();
  document_.MarkSaved();
  document_.TakeViewTexts(opened.edits);
  document_.SetView(view);
  drawing_.AddToPlotPending = false;

  // One message for the missing files, each named once: the first few, then how many more.
  QStringList missing;
  qsizetype more = 0;
  QSet<QString> seen;
  auto note_missing_file = [&](const QString& file) {
    if (seen.contains(file)) return;
    seen.insert(file);
    if (FileExists(file)) return;
    if (missing.size() < kMissingFilesNamed) {
      missing.append(ReadablePath(QDir::toNativeSeparators(file)));
    } else {
      ++more;
    }
  };
  // A derived entry names its inputs that are missing.
  auto note_missing = [&](const QString& entry) {
    if (!IsDerivedEntry(entry)) {
      note_missing_file(FileOfEntry(entry));
      return;
    }
    for (const QString& input : FilesOfEntry(entry)) note_missing_file(input);
  };
  for (const QString& file : opened.list) note_missing(file);
  for (const SessionEntry& entry : opened.picture) note_missing(entry.path);
  if (!missing.isEmpty()) {
    QString names = missing.join(u'\n');
    if (more > 0) names += QCoreApplication::translate("qkt::WindowSet", "\n……以及另外 %1 个文件").arg(more);
    desktop_.ShowMessage(SessionMessage(
        QCoreApplication::translate("qkt::WindowSet", "会话 %1 中的这些文件不存在，它们在图中的位置留空：\n%2")
            .arg(QDir::toNativeSeparators(path), names),
        MessageIcon::Warning));
  }

  if (opened.picture.empty()) {
    list.PlotCount = 0;
    if (plot.isVisible()) list.ClearPicture();
    return true;
  }
  // The picture as saved: its entries in their slots, drawn as a redraw
  // draws them, and "加绘" going on after the last slot.
  document_.StartPicture();
  document_.SetEnergyAxis(opened.energy_axis);
  std::int32_t next = 0;
  for (const SessionEntry& entry : opened.picture) {
    document_.AddEntry(entry.path, entry.slot);
    next = std::max(next, entry.slot + 1);
  }
  list.PlotCount = next;
  plot.ShowInFront();
  plot.SetReadoutScale(ReadoutScaleOf(view));
  try {
    DrawRecordedPicture(drawing_, PictureToDraw(drawing_, plot), view);
  } catch (const PlatformError& error) {
    // A view that converts but cannot be drawn (X放大 0 divides the tick
    // labels by zero) stops the picture as a plot command with it would:
    // the session is open, its picture waits for a view that draws.
    desktop_.ShowMessage(
        SessionMessage(QCoreApplication::translate("qkt::WindowSet",
                                                   "会话 %1 已打开，但它的图无法按保存的视图画出：%2。改正视图后可重画")
                           .arg(QDir::toNativeSeparators(path), error.Message()),
                       MessageIcon::Warning));
  }
  return true;
}

}  // namespace qkt
