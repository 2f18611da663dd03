#pragma once
// The plot window: the picture the plot commands draw, the four edits the
// view parameters are taken from, buttons for the plot commands (app/
// connects the three that run on the file list, to the same commands as the
// file list window's), the status line under the picture and the picture
// menu. It is the picture side of the plot commands, and so holds the
// commands of the picture itself: saving it and its counts in view, printing it, redraw
// (F5), live view (Shift+F5 and the "实时" button) with the ways its picture
// follows the data, the view's reset, the fit to the data and the way back,
// which the file list window reaches through app/.
//
// It composes: what happens over the picture is the picture view's
// (picture_view.h), the regions and the calibration are their controllers'
// (region_controller.h, calibration_controller.h), the status line is its
// own bar (plot_status_bar.h), saving the picture and its counts is
// picture_saving.h's, printing it picture_printing.h's, the menu is made from rows (picture_menu.h),
// and every control stands where plot_window_layout.h places it. The
// gestures' views are set in the document, whose view the four edits then
// show; the texts they write show their beginning and carry at most 7
// significant digits, and the picture is drawn with exactly those.

#include <QPoint>
#include <QStringList>
#include <functional>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/form.h"
#include "plot/axes/calibration.h"
#include "plot/axes/view_parameters.h"
#include "plot/commands/plot_commands.h"
#include "plot/interaction/view_history.h"
#include "plot/live/live_status.h"
#include "plot/live/live_view.h"
#include "plot/live/view_follow.h"
#include "plot/model/view_switches.h"

class QAbstractButton;
class QActionGroup;
class QTimer;
class QUndoStack;

namespace qkt {

class CalibrationController;
class ChargeCorrectionDialog;
class DrawingContext;
class FitController;
class ElementController;
class QuantifyController;
class PictureMenu;
class PicturePrinting;
class PictureSaving;
class PrintDialogs;
class PictureView;
class PlotStatusBar;
class RegionController;
class ViewEdits;

class PlotWindow final : public Form, public PlotPictureSide {
  Q_OBJECT

 public:
  // `drawing`, `dialogs` and `printing` (the save and print dialogs, owned
  // by `dialog_owner`) are not owned and must outlive the window.
  PlotWindow(DrawingContext& drawing, FileDialogs& dialogs, PrintDialogs& printing, QWidget* dialog_owner,
             QWidget* parent = nullptr);
  ~PlotWindow() override;

  // The picture and what happens over it. The window's other controls and
  // the picture menu's items are found by their object names.
  PictureView* picture;
  // Watches the picture's files while live view is on.
  LiveView live;
  // What live view's part of the status line says after each update (tests
  // give it a clock of their own, for the rate).
  LiveStatusKeeper liveStatus{SteadyClock()};
  // The four edit texts of the pictures before the present one, for "上一视图".
  ViewHistory history;

  // The view parameters of the last plot command whose edits converted.
  const TReadoutScale& ReadoutScale() const;
  // The files the file list's entries read (app/ sets it): saving the picture, the counts in
  // view or the region table over one of them, or over a file of the
  // picture, is refused, as it would destroy the data.
  std::function<QStringList()> ListedFiles;
  // The files a save must not overwrite: the list's and the picture's.
  QStringList InputFiles() const;
  // Writes a session's texts into the four edits, their beginnings on show.
  void ShowEditTexts(const std::array<QString, 4>& texts);
  // The calibration dialog's pairs that a session keeps (none before the dialog was first opened).
  std::vector<CalibrationPair> CalibrationPairs() const;
  // A session's calibration and pairs in the calibration dialog (CalibrationController::ShowSession).
  void ShowSessionCalibration(const std::optional<Calibration>& calibration, std::span<const CalibrationPair> pairs);

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();
  // Opens the picture menu at `global_position`.
  void ShowPictureMenu(const QPoint& global_position);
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
  // How live view's picture follows the data from the next update on.
  void SetFollowMode(FollowMode mode);
  FollowMode Following() const { return follow_mode_; }

  // PlotPictureSide.
  std::array<QString, 4> ViewParameterTexts() const override;
  void SetReadoutScale(const TReadoutScale& scale) override;
  void ShowPlotWindow() override;
  PlotSurface& PlotPicture() override;

  // "荷电校正…": opens the charge correction's dialog (made when first opened), or brings it to the front.
  void OpenChargeCorrection();
  // The dialog, or nullptr before it was first opened.
  ChargeCorrectionDialog* ChargeCorrection() const { return charge_; }
  // The regions' line fits and their window.
  FitController* Fits() const { return fits_; }
  // The elements' lines: the periodic table and the identification of peaks.
  ElementController* Elements() const { return elements_; }
  // "定量…": the atomic percentages of the regions' peaks.
  QuantifyController* Quantification() const { return quantify_; }

 signals:
  // The picture's context menu was asked for at `global_position`; the menu is the file list window's.
  void ContextMenuRequested(const QPoint& global_position);
  // The buttons and picture menu items of the commands that run on the file
  // list ("全体绘图", "部分绘图", "清除图像") and of the sessions: app/ carries them out.
  void PlotAllRequested();
  void PlotSelectedRequested();
  void ClearPictureRequested();
  void SaveSessionRequested();
  void OpenSessionRequested();
  // "派生谱…": app/ opens the derived spectra's dialog over the entries selected in the file list.
  void DeriveRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void CreatePanel();
  void CreatePictureMenu();
  // Live view's button, status timer and update (plot_window_live.cpp).
  void ConnectLiveView();
  void LayoutControls();
  void CentreOnDesktop();
  // Home over the picture: the edits' initial texts, and the picture drawn again.
  void ResetView();
  // "适合数据": the four edits set so that the picture's files fit the
  // picture (the files read once for their lengths and highest counts), and
  // the picture drawn again.
  void FitToData();
  // "上一视图": the edits of the picture before the last new view, and the picture drawn again with them.
  void GoBack();
  // "撤销", "重做": a step of the document's undo stack (the regions, the
  // calibration), and the picture drawn again when the calibration changed.
  void StepUndo(void (QUndoStack::*step)());
  // Flips a drawing switch of the view (a row of kViewSwitches) and draws the picture again with it.
  void ToggleDrawingSwitch(const ViewSwitch& row);
  // A gesture's view: set in the document (the edits show it) and the picture drawn again with it.
  void ShowView(const TViewParameters& view);
  // A gesture's view set in the document, its short texts in the edits.
  void TakeGestureView(const TViewParameters& view);
  // The picture drawn again with the edits (the regions changed), the status following.
  void DrawAgain();
  void UpdateStatus();
  // A command draws the picture with the view it took: the view history notes the one before.
  void NoteDrawnView();
  // Live view's update: an error (an edit that does not convert) is shown and switches live view off.
  bool UpdateLiveView(const QSet<QString>& changed);
  // Live view's part of the status line after an update, or switched off.
  void RefreshLiveStatus();
  // Live view's part of the status line as of now, its file not read again (live_rate_timer_).
  void RefreshLiveRate();
  // Before a live update in a following mode: the view that keeps the data
  // in the picture, set in the document and shown in the edits.
  void FollowTheData();

  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  QWidget* dialog_owner_;
  QWidget* panel_ = nullptr;
  ViewEdits* edits_ = nullptr;
  QAbstractButton* live_view_button_ = nullptr;
  PlotStatusBar* status_bar_ = nullptr;
  PictureMenu* menu_ = nullptr;
  QActionGroup* follow_group_ = nullptr;
  RegionController* regions_ = nullptr;
  FitController* fits_ = nullptr;  // "峰拟合"
  CalibrationController* calibration_ = nullptr;
  ChargeCorrectionDialog* charge_ = nullptr;
  ElementController* elements_ = nullptr;   // "元素谱线…", "识别峰"
  QuantifyController* quantify_ = nullptr;  // "定量…"
  PictureSaving* saving_ = nullptr;         // "存储图像", "导出数据…"
  PicturePrinting* printing_ = nullptr;     // "打印…"
  // Reads the status line again once a plot command has changed the picture
  // and events run: the pointer may not move again for a while.
  QTimer* status_refresh_ = nullptr;
  // "liveRateTimer": runs every second while live view is on, so that live
  // view's part of the status line is worked out again and the counting rate
  // falls when nothing arrives.
  QTimer* live_rate_timer_ = nullptr;
  // The edits' texts when they were last taken for a drawing, until that
  // drawing takes the picture: then the history notes the change of view.
  std::optional<ViewTextSet> texts_taken_;
  std::optional<ViewTextSet> texts_shown_;  // those of the picture on show
  bool going_back_ = false;                 // the picture "上一视图" draws is not noted
  bool placed_ = false;
  FollowMode follow_mode_ = FollowMode::KeepView;
};

}  // namespace qkt
