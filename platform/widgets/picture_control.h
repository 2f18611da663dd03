#pragma once
// The picture control: shows its plot surface scaled to fill the control,
// and reports mouse presses over it with their position in the control.

#include <QWidget>

#include "platform/plot_surface.h"

namespace qkt {

class PictureControl final : public QWidget {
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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  PlotSurface surface_;
};

}  // namespace qkt
