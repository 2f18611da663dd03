#pragma once
// The plot window: the picture the plot commands draw, the four edits the
// view parameters are taken from, buttons for the plot commands (app/
// connects the three that run on the file list, to the same commands as the
// file list window's), and the energy and electron count at the point last
// clicked on the picture, shown as the picture's tooltip. It is the picture
// side of the plot commands, and so holds the commands of the picture
// itself: saving it, redraw (F5) and live view (Shift+F5 and the "实时"
// button), which the file list window reaches through app/.
//
// The mouse zooms and pans: a rectangle dragged with the left button, the
// wheel (Ctrl+wheel up and down) and Home over the picture set the view they
// ask for in the plot session, whose view the four edits then show, and
// redraw the picture; the texts they write show their beginning and carry at
// most 7 significant digits, and the picture is drawn with exactly those. A
// status line under the picture names the channel, the count and the file of
// the curve under the pointer with its count there, read again after every
// new picture.

#include <QKeySequence>
#include <QPoint>
#include <optional>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/form.h"
#include "plot/live_view.h"
#include "plot/plot_commands.h"
#include "plot/view_parameters.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRubberBand;

namespace qkt {

class BitButton;
class LabeledEdit;
class PictureControl;
class PlotSession;

class PlotWindow final : public Form, public PlotPictureSide {
  Q_OBJECT

 public:
  // `session` and `dialogs` (the save dialog, owned by `dialog_owner`) are not
  // owned and must outlive the window.
  PlotWindow(PlotSession& session, FileDialogs& dialogs, QWidget* dialog_owner, QWidget* parent = nullptr);

  // The panel across the top, left to right.
  QFrame* panel;
  LabeledEdit* xShiftEdit;
  LabeledEdit* xZoomEdit;
  LabeledEdit* yShiftEdit;
  LabeledEdit* yZoomEdit;
  BitButton* plotAllButton;
  BitButton* plotSelectedButton;
  BitButton* savePictureButton;
  BitButton* clearPlotButton;
  BitButton* liveViewButton;  // checkable: checked while live view is on
  PictureControl* picture;
  // Under the picture: what the pointer is over, and at its right end the
  // button "工具" that opens the picture menu.
  QLabel* statusLine;
  BitButton* toolsButton;
  // The picture menu: the picture's commands with their keys. It opens from
  // "工具", the Menu key over the picture and Shift+right-click on it (a plain
  // right-click opens the file list window's menu).
  QMenu* pictureMenu;
  QAction* redrawAction;     // F5, whatever control of the window has the focus
  QAction* liveViewAction;   // Shift+F5, the same
  QAction* resetViewAction;  // Home with the pointer over the picture
  QAction* plotAllAction;    // these three run on the file list: app/ connects them
  QAction* plotSelectedAction;
  QAction* clearPlotAction;
  QAction* savePictureAction;
  QAction* exportDataAction;   // the counts in view as CSV
  QAction* saveSessionAction;  // these two are the sessions': app/ connects them
  QAction* openSessionAction;

  // Watches the picture's files while live view is on.
  LiveView live;

  // The view parameters of the last plot command whose edits converted.
  TReadoutScale ReadoutScale;
  // The save dialog's settings.
  SavePictureRequest savePictureDialog;
  // The data export dialog's settings.
  SavePictureRequest exportDataDialog;

  // Key filters of the edits: whole numbers for the shifts, reals for the zooms.
  void IntegerKeyFilter(QChar& key);
  void RealKeyFilter(QChar& key);
  // The readout at a pointer press on the picture, as its tooltip.
  void ShowReadout(Qt::MouseButton button, int x, int y);

  // The mouse over the picture (positions in the picture control).
  // A left press may start a rectangle.
  void StartRectangle(Qt::MouseButton button, int x, int y);
  // The status line follows the pointer; a rectangle being dragged shows.
  void TrackPointer(Qt::MouseButtons buttons, int x, int y);
  // A left release after a drag shows the rectangle across the picture; one
  // without a drag (or without width or height) was a click.
  void FinishRectangle(Qt::MouseButton button, int x, int y);
  // The wheel zooms across about the pointer; with Ctrl, up and down.
  void ZoomByWheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y);
  // The pointer left the picture.
  void PointerLeft();
  // Home over the picture: the edits' initial texts, and the picture drawn again.
  void ResetView();
  // Opens the picture menu at `global_position`.
  void ShowPictureMenu(const QPoint& global_position);

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();

  // Saves the picture on show under the name given in the save dialog, in
  // the format of the filter chosen there (JPEG, PNG, SVG, PDF); a hidden
  // window's picture is not saved.
  void SavePicture();
  void ExportData();
  // Draws the picture's files again with the edits' present values.
  void RedrawPicture();
  // Switches live view on or off; switching on redraws the picture at once,
  // and a redraw that fails (an edit that does not convert) leaves it off.
  void SwitchLiveView(bool on);
  void ToggleLiveView();

  // PlotPictureSide.
  std::array<QString, 4> ViewParameterTexts() const override;
  void SetReadoutScale(const TReadoutScale& scale) override;
  void ShowPlotWindow() override;
  PlotSurface& PlotPicture() override;

 signals:
  // The picture's context menu was asked for at `global_position`; the menu is the file list window's.
  void ContextMenuRequested(const QPoint& global_position);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Where a picture command's key acts.
  enum class KeyScope {
    Window,       // anywhere in the window: a shortcut of the window
    OverPicture,  // while the pointer is over the picture, whatever has the focus
  };
  // One command of the picture menu. A new command is one more row in
  // CreatePictureMenu; its handler runs inside RunHandler.
  struct PictureCommand {
    QAction* PlotWindow::*action = nullptr;  // where the window keeps it, if it does
    const char* name = nullptr;              // its object name; nullptr: a separator
    const char* caption = nullptr;
    QKeySequence keys;
    KeyScope scope = KeyScope::Window;
    void (PlotWindow::*handler)() = nullptr;  // nullptr: app/ connects it
  };
  struct PictureKey {
    QKeySequence keys;
    QAction* action;
  };

  void CreateControls();
  void CreatePictureMenu();
  QAction* AddPictureCommand(const PictureCommand& command);
  void LayoutControls();
  void CentreOnDesktop();
  // The mapping the picture was drawn with, or nullptr while it shows no frame.
  const PlotMapping* ShownMapping() const;
  // A position in the picture control as a position in the picture's own pixels.
  QPoint ToPicture(QPoint at) const;
  // A gesture's view: set in the session (the edits show it) and the picture drawn again with it.
  void ShowView(const TViewParameters& view);
  // Writes `view` into the edits, leaving those that already hold its value.
  void ShowInEdits(const TViewParameters& view);
  // Writes a gesture's text into an edit, its beginning on show.
  void WriteEdit(LabeledEdit* edit, const QString& text);
  // While a left press is dragged: a rectangle (with width and height) is no
  // click, and the tooltip is the one before the press; else the press's readout.
  void ShowPressTooltip(bool rectangle);
  void UpdateStatus();
  // A key of the picture (Home, Menu...) with the pointer over it, from
  // whichever control has the focus; false when the key is not one.
  bool HandlePictureKey(const QKeyEvent& key);
  // Live view's update: an error (an edit that does not convert) is shown and switches live view off.
  bool UpdateLiveView(const QSet<QString>& changed);

  PlotSession& session_;
  FileDialogs& dialogs_;
  QWidget* dialog_owner_;
  std::vector<PictureKey> picture_keys_;
  bool placed_ = false;
  QRubberBand* rubber_band_ = nullptr;
  std::optional<QPoint> rectangle_from_;         // where a left press started a rectangle
  std::optional<QPoint> pointer_;                // the pointer over the picture, if it is
  std::optional<QString> tooltip_before_press_;  // the tooltip before a left press's readout
  QString press_tooltip_;                        // that readout
};

}  // namespace qkt
