#pragma once
// The program's three windows, the document and drawing context they share
// and the wiring between them, the only place where windows meet: the plot
// window's requests (its buttons and picture menu items that run on the
// list, the sessions) run the file list window's plot commands (the same
// commands, not clicks of its buttons), the file list
// window's plot commands draw on the plot window, its geometry command shows
// the geometry view, and its "存图", F5 and Shift+F5 reach the plot window's
// picture commands. Start-up creates and shows only the file list window;
// the two hidden windows are created when first needed, always in start-up
// order (the plot window before the geometry view), so that nothing they
// cost delays the main window's first frame.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/widgets/file_dialogs.h"

#include "plot/model/session_file.h"
#include "plot/render/drawing_context.h"

namespace qkt {

class Desktop;
class FileDialogs;
class PrintDialogs;
class FileListWindow;
class PlotWindow;
class GeometryWindow;
class DeriveDialog;

// The application's title: its task-bar text and the caption of its exception report.
inline constexpr char kApplicationTitle[] = "QKT数据绘图";

class WindowSet {
 public:
  // Creates the file list window and shows it at once. The services are not
  // owned and must outlive the set.
  WindowSet(Desktop& desktop, FileDialogs& dialogs, PrintDialogs& printing);
  // Destroys the windows in reverse order.
  ~WindowSet();
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  FileListWindow& FileList() const { return *file_list_; }
  // The plot window and the geometry view, hidden until a command shows
  // them; each is created, connected, at its first use here.
  PlotWindow& Plot();
  GeometryWindow& Geometry();
  // "派生谱…" (the picture menu): the derived spectra's dialog over the
  // entries selected in the file list, created at its first use. While it
  // is open its result is previewed on the picture as one more entry, in the
  // slot the next "加绘" would take (on a picture of its own when none is
  // drawn); "取消" restores the picture as it was, "确定" lists the derived
  // entry, selects it and keeps it drawn in that slot, as "加绘" would have.
  // A plot command run meanwhile makes the picture its own: the preview is
  // then neither restored nor kept.
  void OpenDerive();
  // The dialog, or nullptr before it was first opened.
  DeriveDialog* Derive() const { return derive_; }
  // The picture the windows show: what it is, and what was drawn of it.
  PlotDocument& Document() { return document_; }
  DrawingContext& Drawing() { return drawing_; }

  // Sessions. "保存会话" (the picture menu, Ctrl+S in the list window) writes
  // what the windows hold to the session file named in a save dialog;
  // "打开会话" (Ctrl+O) restores the one chosen in an open dialog.
  // Whether a session was written: a dialog cancelled writes none.
  bool SaveSession();
  void OpenSession();
  // Closing the file list window ends the program: with work a session does
  // not hold yet (PlotDocument::HasUnsavedWork), "保存会话？" asks first:
  // "保存" runs the session's save dialog (cancelled there, the program goes
  // on), "不保存" ends it, "取消" goes on. Without such work it ends at once.
  bool MayQuit();
  // Restores the session file at `path`: the list, the edits, the view's
  // switches, the calibration, the regions and the picture, drawn as saved
  // with PlotCount after its last slot. Files that are missing keep their
  // slots and are named in one message (the first kMissingFilesNamed of
  // them, then how many more). A file that is not a session this program
  // reads is refused with a message naming it and the problem, and nothing
  // changes; false then. A session whose picture cannot be drawn with its
  // view (X放大 0) is opened with the picture stopped where a plot command
  // with that view stops, and a message naming the session.
  bool OpenSessionFile(const QString& path);
  static constexpr qsizetype kMissingFilesNamed = 10;
  // What the windows hold now, as a session.
  qkt::Session CurrentSession();
  // The session dialogs' settings.
  SavePictureRequest saveSessionDialog;
  OpenFileRequest openSessionDialog;

 private:
  void ConnectPlot();
  void PreviewDerived(const QString& key);
  void RestorePreviewed();
  void AddDerived(const QString& key, const QString& caption);

  Desktop& desktop_;
  FileDialogs& dialogs_;
  PrintDialogs& printing_;
  PlotDocument document_;
  DrawingContext drawing_;
  std::unique_ptr<FileListWindow> file_list_;
  std::unique_ptr<PlotWindow> plot_;
  std::unique_ptr<GeometryWindow> geometry_;
  DeriveDialog* derive_ = nullptr;  // owned by the plot window
  // The picture before the derived spectrum's preview, and the record's
  // changes once the preview was drawn (it is the preview's while they hold).
  std::optional<PictureRecord> before_preview_;
  std::uint64_t preview_changes_ = 0;
};

}  // namespace qkt
