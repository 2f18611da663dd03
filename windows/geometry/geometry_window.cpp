// The geometry view: its picture, filling the window.
#include "windows/geometry/geometry_window.h"

#include "platform/widgets/picture_control.h"
#include "plot/render/geometry_view.h"

namespace qkt {

GeometryWindow::GeometryWindow(QWidget* parent) : Form(tr("图形相互关系"), true, parent) {
  setObjectName(QStringLiteral("geometryWindow"));
  SetBounds(283, 165, 399, 334);
  picture = new PictureControl(this);
  picture->setObjectName(QStringLiteral("picture"));
  picture->setGeometry(rect());
}

void GeometryWindow::ShowGeometry(const QString& path, const HeaderNumbers& numbers) {
  BringToFront();
  setWindowTitle(tr("图形相互关系：") + path);
  // W and H are read now that the window shows, at its present size.
  DrawGeometry(picture->Surface(), numbers);
}

void GeometryWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  picture->setGeometry(rect());
}

}  // namespace qkt
