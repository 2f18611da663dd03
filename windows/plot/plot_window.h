#pragma once
// The plot window: the picture the plot commands draw, the four edits the
// view parameters are taken from, four buttons that repeat the file list
// window's commands (app/ connects them), and the energy and electron count
// at the point last clicked on the picture, shown as the picture's tooltip.
// It is the picture side of the plot commands, and so holds the commands of
// the picture itself: redraw (F5) and live view (Shift+F5 and the "实时"
// button), which the file list window's keys reach through app/.

#include "platform/widgets/form.h"
#include "plot/live_view.h"
#include "plot/plot_commands.h"
#include "plot/view_parameters.h"

class QAction;
class QFrame;

namespace qkt {

class BitButton;
class LabeledEdit;
class PictureControl;

class PlotWindow final : public Form, public PlotPictureSide {
  Q_OBJECT

 public:
  explicit PlotWindow(QWidget* parent = nullptr);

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
  // F5 and Shift+F5, whatever control of the window has the focus.
  QAction* redrawAction;
  QAction* liveViewAction;

  // Watches the picture's files while live view is on.
  LiveView live;

  // The view parameters of the last plot command whose edits converted.
  TReadoutScale ReadoutScale;

  // Key filters of the edits: whole numbers for the shifts, reals for the zooms.
  void IntegerKeyFilter(QChar& key);
  void RealKeyFilter(QChar& key);
  // The readout at a pointer press on the picture, as its tooltip.
  void ShowReadout(Qt::MouseButton button, int x, int y);

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();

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
  void PictureChanged() override;

 signals:
  // The picture's context menu was asked for at `global_position`; the menu is the file list window's.
  void ContextMenuRequested(const QPoint& global_position);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void LayoutControls();
  void CentreOnDesktop();
  // Live view's update: an error (an edit that does not convert) is shown and switches live view off.
  bool UpdateLiveView(const QSet<QString>& changed);

  bool placed_ = false;
};

}  // namespace qkt
