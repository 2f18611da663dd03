#pragma once
// The plot window: the picture the plot commands draw, the four edits the
// view parameters are taken from, four buttons that repeat the file list
// window's commands, and the energy and electron count at the point last
// clicked on the picture, shown as the picture's tooltip.

#include "platform/widgets/form.h"
#include "plot/view_parameters.h"

class QFrame;

namespace qkt {

class BitButton;
class LabeledEdit;
class PictureControl;

class TForm2 final : public Form {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  // Controls.
  QFrame* Panel1;
  LabeledEdit* LabeledEdit1;
  LabeledEdit* LabeledEdit2;
  LabeledEdit* LabeledEdit3;
  LabeledEdit* LabeledEdit4;
  BitButton* bbnAll;
  BitButton* bbnPar;
  BitButton* bbnSP;
  BitButton* bbnClr;
  PictureControl* Image1;

  // The view parameters of the last plot command whose edits converted.
  TReadoutScale ReadoutScale;

  // Event handlers.
  void FormCreate();
  void LabeledEdit1KeyPress(QChar& key);
  void LabeledEdit2KeyPress(QChar& key);
  void bbnAllClick();
  void bbnParClick();
  void bbnSPClick();
  void bbnClrClick();
  void Image1MouseDown(Qt::MouseButton button, int x, int y);
  void Image1ContextPopup(const QPoint& position);

  // Shows the window in front of the others, centred on the desktop the first time.
  void ShowInFront();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void WireControls();
  void LayoutControls();
  void CentreOnDesktop();

  bool placed_ = false;
};

// The plot window, set while it exists.
extern TForm2* Form2;

}  // namespace qkt
