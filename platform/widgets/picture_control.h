#pragma once
// The picture control: shows its plot surface scaled to fill the control,
// and reports the mouse over it (presses, moves, releases, the wheel, the
// pointer leaving) with positions in the control.

#include <QWidget>

#include "platform/plot_surface.h"

namespace qkt {

class PictureControl : public QWidget {
  Q_OBJECT

 public:
  explicit PictureControl(QWidget* parent = nullptr);

  // The picture drawn on; its bitmap takes this control's size at each new picture
  // (PlotSurface::StartPicture), or at the first drawing call if none was started.
  PlotSurface& Surface() { return surface_; }
  const PlotSurface& Surface() const { return surface_; }

 signals:
  // A mouse button went down at (x, y) in the control.
  void MouseDown(Qt::MouseButton button, int x, int y);
  // The pointer moved to (x, y) with `buttons` held (also with none held).
  void MouseMove(Qt::MouseButtons buttons, int x, int y);
  // A mouse button went up at (x, y).
  void MouseUp(Qt::MouseButton button, int x, int y);
  // The wheel turned by `delta` eighths of a degree (120 a notch, away from the user positive) at (x, y).
  void Wheel(int delta, Qt::KeyboardModifiers modifiers, int x, int y);
  // The pointer left the control.
  void MouseLeave();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  PlotSurface surface_;
};

}  // namespace qkt
