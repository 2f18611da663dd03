#pragma once
// The file list window, the program's main window: the list of spectrum data
// files, filled by the open-file dialog and by files dropped from the
// desktop, and every command of the program on its tool bar, its context
// menu, its keys and a double-click in the list. It is the list side of the
// plot commands, which it runs on the plot session it is given; the plot
// window (the picture side, which holds the picture's own commands: saving,
// redraw, live view) and the geometry view are reached only through the
// links that app/ connects.

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/form.h"
#include "plot/commands/plot_commands.h"
#include "plot/io/spectrum_entry.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace qkt {

class BitButton;

// The entry key (spectrum_entry.h) a list item stands for: its caption, or
// the key it holds apart from it (a block of a file of several).
QString EntryKeyOf(const QTreeWidgetItem* item);
// The question "添加" asks of a two-column text file whose energies are of no kind given:
// "结合能" (OK) or "动能" (Cancel).
struct MessageRequest;
MessageRequest AxisKindQuestion(const QString& path);
// The note "查图" leaves for an entry of another program's file instead of a picture.
QString GeometryNotShownNote(const QString& key);
class ColumnMenu;
class Desktop;
class DrawingContext;
struct HeaderNumbers;

class FileListWindow final : public Form, private PlotListSide {
  Q_OBJECT

 public:
  // What the commands need of the other windows.
  struct Links {
    // The plot window's side of the plot commands (the window may be created at this call).
    std::function<PlotPictureSide&()> plot;
    // Shows the geometry of the file at `path` in the geometry view.
    std::function<void(const QString& path, const HeaderNumbers& numbers)> show_geometry;
    // The plot window's commands of the picture itself: saving it, drawing it
    // again, switching live view.
    std::function<void()> save_picture;
    std::function<void()> redraw;
    std::function<void()> toggle_live_view;
    // The sessions: saving what the windows hold, opening a saved one.
    std::function<void()> save_session;
    std::function<void()> open_session;
    // Asked before the window closes (and the program ends): false keeps it open.
    std::function<bool()> may_quit;
  };

  // `session`, `desktop` (which opens the listed files) and `dialogs` (the
  // open-file dialog) are not owned and must outlive the window.
  FileListWindow(DrawingContext& drawing, Desktop& desktop, FileDialogs& dialogs, QWidget* parent = nullptr);
  void Connect(Links links) { links_ = std::move(links); }

  // Tool bar, left to right.
  QWidget* toolBar;
  BitButton* addFilesButton;
  BitButton* deleteFilesButton;
  BitButton* clearListButton;
  BitButton* plotAllButton;
  BitButton* plotSelectedButton;
  BitButton* addToPlotButton;
  BitButton* clearPlotButton;
  BitButton* savePictureButton;
  BitButton* viewGeometryButton;
  BitButton* viewDataButton;
  QTreeWidget* fileList;
  // The context menu of the list, the tool bar and the plot window's picture.
  ColumnMenu* contextMenu;
  QAction* viewGeometryAction;
  QAction* viewDataAction;
  QAction* plotSelectedAction;
  QAction* clearPlotAction;
  QAction* addFilesAction;
  QAction* deleteFilesAction;
  QAction* clearListAction;
  QAction* savePictureAction;
  QAction* plotAllAction;
  QAction* addToPlotAction;
  QAction* exitAction;
  // F5 and Shift+F5 (no button, not in the menu): the plot window's picture
  // commands, whatever control of this window has the focus.
  QAction* redrawAction;
  QAction* liveViewAction;
  // Ctrl+S and Ctrl+O (no button, not in the menu): saving and opening a session.
  QAction* saveSessionAction;
  QAction* openSessionAction;
  OpenFileRequest openDialog;

  // The number of list entries taken by the current picture.
  std::int32_t PlotCount = 0;

  // Commands, each bound to its button, its menu item and its keys.
  void AddFiles();
  void DeleteSelectedFiles();
  void ClearList();
  void PlotAllFiles();
  void PlotSelectedFiles();
  void AddSelectedToPlot();
  void ClearPicture();
  void SavePicture();
  void ViewGeometry();
  void OpenSelectedFiles();
  void Exit();
  void RedrawPicture();
  void ToggleLiveView();
  void SaveSession();
  void OpenSession();
  // Events of the window and the list.
  void ListKeyDown(QKeyEvent* key);
  void AddDroppedFiles(const QList<QUrl>& files);
  void ShowContextMenu(const QPoint& global_position);

  // Lists `paths` as "添加" lists the files chosen in its dialog (the command line's FILEs).
  void AddPaths(const QStringList& paths) { AppendItems(paths); }
  // Lists `entries` as they are (a session's list), and sorts the list.
  void AddEntries(const std::vector<ListedEntry>& entries);

  // The files the listed entries read, in list order: an entry's file (a
  // block's too), a derived entry's inputs. What a save must not overwrite.
  QStringList ListedFiles() const;

  // The keys of the selected entries, in list order.
  QStringList SelectedEntries() const;
  // Selects exactly the entry `key` (if listed) and makes it current.
  void SelectEntry(const QString& key);

  // The path of the first selected item in list order, if any.
  std::optional<QString> FirstSelectedPath() const;

  // Shows or hides the window; the first time, the list follows once the window is mapped.
  void setVisible(bool visible) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void LayoutControls();
  void ShowList();
  // Lists the files that no longer exist in grey, and those back again as
  // usual: every row, or the selected ones only.
  void MarkMissingFiles(bool selected_only);
  // Appends one item per entry of each path's file and sorts the list.
  void AppendItems(const QStringList& paths);
  // Appends one item per entry and sorts the list.
  void AppendEntries(const std::vector<ListedEntry>& entries);
  // Asks, once per file, whether two-column text of no kind given holds binding or kinetic energies.
  void AskAxisKinds(const std::vector<ListedEntry>& entries);
  PlotPictureSide& PlotWindow() const;

  // PlotListSide.
  const QAbstractItemModel& ListModel() const override;
  const QItemSelectionModel& ListSelection() const override;
  std::int32_t& PlotCounter() override;
  void RunAdd() override;
  void ClickPlotSelected() override;
  void ProcessEvents() override;

  DrawingContext& drawing_;
  Desktop& desktop_;
  FileDialogs& dialogs_;
  Links links_;
  bool list_shown_ = false;
};

}  // namespace qkt
