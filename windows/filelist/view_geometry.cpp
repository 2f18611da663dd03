// Showing the geometry that a data file's header describes.
#include "platform/file_system.h"
#include "platform/widgets/picture_control.h"
#include "plot/geometry_view.h"
#include "windows/filelist/unit1.h"
#include "windows/geometry/unit3.h"

namespace qkt {

void TForm1::bbnVClick() {
  const std::optional<QString> path = FirstSelectedPath();
  if (!path || !FileExists(*path)) return;
  const HeaderNumbers numbers = ReadGeometry(*path);
  Form3->BringToFront();
  Form3->setWindowTitle(QStringLiteral("图形相互关系：") + *path);
  // W and H are read now that the window shows, at its present size.
  DrawGeometry(Form3->Image1->Surface(), numbers);
}

}  // namespace qkt
