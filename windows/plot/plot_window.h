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
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/plot_commands.h"
#include "plot/interaction/region_gestures.h"
#include "plot/interaction/view_history.h"
#include "plot/live/live_status.h"
#include "plot/live/live_view.h"
#include "plot/live/status_line.h"
#include "plot/live/view_follow.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QRubberBand;
class QTimer;

namespace qkt {

class BitButton;
class CalibrationDialog;
class LabeledEdit;
class PictureControl;
class DrawingContext;
class RegionTableWindow;

class PlotWindow final : public Form, public PlotPictureSide {
  Q_OBJECT

 public:
  // `session` and `dialogs` (the save dialog, owned by `dialog_owner`) are not
  // owned and must outlive the window.
  PlotWindow(DrawingContext& drawing, FileDialogs& dialogs, QWidget* dialog_owner, QWidget* parent = nullptr);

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
  // Under the picture: what the pointer is over (the status line's left
  // part), then live view's part or a short note (its right part, before
  // the button), and at its right end the button "工具" that opens the picture menu.
  QLabel* statusLine = nullptr;
  QLabel* statusRight = nullptr;
  BitButton* toolsButton;
  // Ends a note's time in the status line.
  QTimer* noteTimer = nullptr;
  // Reads the status line again once a plot command has changed the picture
  // and events run: the pointer may not move again for a while.
  QTimer* statusRefresh = nullptr;
  // Runs every second while live view is on: live view's part of the status
  // line is worked out again, so that the counting rate falls when nothing arrives.
  QTimer* liveRateTimer = nullptr;
  // The picture menu: the picture's commands with their keys. It opens from
  // "工具", the Menu key over the picture and Shift+right-click on it (a plain
  // right-click opens the file list window's menu).
  QMenu* pictureMenu;
  QAction* redrawAction;        // F5, whatever control of the window has the focus
  QAction* liveViewAction;      // Shift+F5, the same
  QAction* resetViewAction;     // Home with the pointer over the picture
  QAction* fitViewAction;       // A with the pointer over the picture
  QAction* previousViewAction;  // Alt+Left with the pointer over the picture
  QAction* calibrationAction;   // opens the energy calibration dialog
  QAction* plotAllAction;       // these three run on the file list: app/ connects them
  QAction* plotSelectedAction;
  QAction* clearPlotAction;
  QAction* savePictureAction;
  QAction* deleteRegionAction;  // "删除区域": the region under the point the menu opened at
  QAction* regionTableAction;   // "区域列表": shows the region table

  // The region table, made when first shown (by "区域列表" or the first region made).
  RegionTableWindow* regionTable = nullptr;
  // The view's drawing switches, checked while on; their keys act with the pointer over the picture.
  QAction* logYAction;         // L: "对数纵轴"
  QAction* niceAxesAction;     // T: "刻度随视图"
  QAction* stepsAction;        // S: "阶梯"
  QAction* legendNamesAction;  // "图例显示文件名", checkable: the file names in the legend

  // "跟随", after "实时": how live view's picture follows the data, one of three.
  QMenu* followMenu = nullptr;
  QAction* keepViewAction = nullptr;  // checked at start
  QAction* followEndAction = nullptr;
  QAction* fitCountsAction = nullptr;
  QAction* exportDataAction;   // the counts in view as CSV
  QAction* saveSessionAction;  // these two are the sessions': app/ connects them
  QAction* openSessionAction;

  // Watches the picture's files while live view is on.
  LiveView live;
  // What live view's part of the status line says after each update (tests
  // give it a clock of their own, for the rate).
  LiveStatusKeeper liveStatus{SteadyClock()};
  // The energy calibration dialog, made when it is first opened; while it
  // shows, a click on the picture adds the channel of the peak there to it.
  CalibrationDialog* calibrationDialog = nullptr;
  // The four edit texts of the pictures before the present one, for "上一视图".
  ViewHistory history;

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
  // "适合数据": the four edits set so that the picture's files fit the
  // picture (the files read once for their lengths and highest counts), and
  // the picture drawn again.
  void FitToData();
  // "上一视图": the edits of the picture before the last new view, and the picture drawn again with them.
  void GoBack();
  // Opens the energy calibration dialog, or brings it to the front.
  void OpenCalibration();
  // The energy calibration dialog, made (not shown) if it is not yet: a session opened fills its pairs.
  CalibrationDialog& MadeCalibrationDialog();
  // The dialog's "应用": a calibration the picture's curves accept becomes the
  // session's and the picture is drawn again; one refused leaves the one before.
  void ApplyCalibration(const std::optional<Calibration>& calibration);
  // A click at `at` (in the picture's pixels) with the dialog open: the
  // channel of the top of the peak of the curve there, from the counts of the
  // channels within 5 pixels of the click, joins the dialog's pairs.
  void AddPeakAt(QPoint at);
  // Opens the picture menu at `global_position`.
  void ShowPictureMenu(const QPoint& global_position);

  // Regions of interest. Shift + a left press on the picture grabs a region's
  // end, its inside or room for a new one (GrabRegion); the drag shows the
  // region's columns, and the release makes the change in the plot model,
  // whose new ranges draw the picture again.
  bool StartRegionDrag(QPoint at);
  void TrackRegionDrag(QPoint at);
  bool FinishRegionDrag(QPoint at);
  // "删除区域": removes the region under the point the picture menu opened at.
  void DeleteRegion();
  // "区域列表": shows the region table.
  void ShowRegionTable();

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();

  // Saves the picture on show under the name given in the save dialog, in
  // the format of the filter chosen there (JPEG, PNG, SVG, PDF); a hidden
  // window's picture is not saved.
  void SavePicture();
  // Writes the counts in view of the picture on show as CSV, under the name
  // given in the export dialog; a hidden window's picture is not exported.
  void ExportData();
  // Draws the picture's files again with the edits' present values.
  void RedrawPicture();
  // Switches live view on or off; switching on redraws the picture at once,
  // and a redraw that fails (an edit that does not convert) leaves it off.
  void SwitchLiveView(bool on);
  void ToggleLiveView();
  // Each flips its switch of the view and draws the picture again with it.
  void ToggleLogY();
  void ToggleNiceAxes();
  void ToggleSteps();
  // The legend's lines start with their file's name, or not, as the picture
  // menu's check says; the picture is drawn again.
  void SwitchLegendNames();
  // How live view's picture follows the data from the next update on.
  void SetFollowMode(FollowMode mode);
  FollowMode Following() const { return follow_mode_; }

  // PlotPictureSide.
  std::array<QString, 4> ViewParameterTexts() const override;
  void SetReadoutScale(const TReadoutScale& scale) override;
  void ShowPlotWindow() override;
  PlotSurface& PlotPicture() override;
  // A command draws the picture with the view it took: the view history notes the one before.
  void NoteDrawnView();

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
  // The session's calibration, or nullptr without one.
  const Calibration* Calibrated() const;
  // The mapping the picture was drawn with, or nullptr while it shows no frame.
  const PlotMapping* ShownMapping() const;
  // A position in the picture control as a position in the picture's own pixels.
  QPoint ToPicture(QPoint at) const;
  // A gesture's view: set in the session (the edits show it) and the picture drawn again with it.
  void ShowView(const TViewParameters& view);
  // Flips one drawing switch of the session's view and shows the view.
  void ToggleDrawingSwitch(bool TViewParameters::*field);
  // The switches' check marks as the session's view has them.
  void ShowDrawingSwitches();
  // Writes `view` into the edits, leaving those that already hold its value.
  void ShowInEdits(const TViewParameters& view);
  // Writes a gesture's text into an edit, its beginning on show.
  void WriteEdit(LabeledEdit* edit, const QString& text);
  // While a left press is dragged: a rectangle (with width and height) is no
  // click, and the tooltip is the one before the press; else the press's readout.
  void ShowPressTooltip(bool rectangle);
  void UpdateStatus();
  // Live view's part of the status line; nothing while live view is off.
  void ShowLiveStatus(std::optional<LiveStatus> status);
  // A short note in the status line's right part for StatusLine::kNoteDuration.
  void ShowNote(const QString& text);
  // Lays the status line's two parts out from `status_`, eliding what does not fit.
  void FitStatusLine();
  // A key of the picture (Home, Menu...) with the pointer over it, from
  // whichever control has the focus; false when the key is not one.
  bool HandlePictureKey(const QKeyEvent& key);
  // The regions changed: a change of their ranges draws the picture again.
  void RegionsChanged();
  // The regions' band being dragged, in the picture control's coordinates.
  void ShowRegionBand(const std::vector<RegionOfInterest>& regions, std::size_t index);
  // Live view's update: an error (an edit that does not convert) is shown and switches live view off.
  bool UpdateLiveView(const QSet<QString>& changed);
  // Live view's part of the status line after an update, or switched off.
  void RefreshLiveStatus();
  // Live view's part of the status line as of now, its file not read again (liveRateTimer).
  void RefreshLiveRate();
  // Before a live update in a following mode: the view that keeps the data
  // in the picture, set in the session and shown in the edits.
  void FollowTheData();
  // A gesture's view set in the session, its short texts in the edits.
  void TakeGestureView(const TViewParameters& view);

  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  StatusLine status_{SteadyClock()};
  QWidget* dialog_owner_;
  std::vector<PictureKey> picture_keys_;
  // The edits' texts when they were last taken for a drawing, until that
  // drawing takes the picture: then the history notes the change of view.
  std::optional<ViewTextSet> texts_taken_;
  std::optional<ViewTextSet> texts_shown_;  // those of the picture on show
  bool going_back_ = false;                 // the picture "上一视图" draws is not noted
  bool placed_ = false;
  QRubberBand* rubber_band_ = nullptr;
  std::optional<QPoint> rectangle_from_;         // where a left press started a rectangle
  std::optional<QPoint> pointer_;                // the pointer over the picture, if it is
  std::optional<QString> tooltip_before_press_;  // the tooltip before a left press's readout
  QString press_tooltip_;                        // that readout
  std::optional<RegionDrag> region_drag_;        // a Shift drag over the picture under way
  std::optional<QPoint> menu_point_;             // where over the picture the picture menu last opened
  std::vector<analysis::Region> drawn_ranges_;   // the regions' ranges the picture was last drawn with
  FollowMode follow_mode_ = FollowMode::KeepView;
};

}  // namespace qkt
