// Showing the geometry that a data file's header describes.
#include "platform/file_system.h"
#include "plot/render/geometry_view.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {

void FileListWindow::ViewGeometry() {
  const std::optional<QString> path = FirstSelectedPath();
  if (!path || !FileExists(*path)) return;
  const HeaderNumbers numbers = ReadGeometry(*path);
  if (links_.show_geometry) links_.show_geometry(*path, numbers);
}

}  // namespace qkt
