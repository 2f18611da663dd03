#pragma once
// The plot window: the picture the plot commands draw, the four edits the
// view parameters are taken from, four buttons that repeat the file list
// window's commands (app/ connects them), and the energy and electron count
// at the point last clicked on the picture, shown as the picture's tooltip.
// It is the picture side of the plot commands.

#include "platform/widgets/form.h"
#include "plot/plot_commands.h"
#include "plot/view_parameters.h"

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
  PictureControl* picture;

  // The view parameters of the last plot command whose edits converted.
  TReadoutScale ReadoutScale;

  // Key filters of the edits: whole numbers for the shifts, reals for the zooms.
  void IntegerKeyFilter(QChar& key);
  void RealKeyFilter(QChar& key);
  // The readout at a pointer press on the picture, as its tooltip.
  void ShowReadout(Qt::MouseButton button, int x, int y);

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();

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

 private:
  void CreateControls();
  void LayoutControls();
  void CentreOnDesktop();

  bool placed_ = false;
};

}  // namespace qkt
