// Showing the geometry that a data file's header describes.
#include <QCoreApplication>

#include "platform/file_system.h"
#include "plot/io/derived_entry.h"
#include "plot/io/spectrum_entry.h"
#include "plot/io/spectrum_formats.h"
#include "plot/render/drawing_context.h"
#include "plot/render/geometry_view.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {

QString GeometryNotShownNote(const QString& key) {
  // A derived entry reads files but is none: it is named by its caption.
  if (IsDerivedEntry(key)) {
    return QCoreApplication::translate("qkt::FileListWindow",
                                       "%1 是派生谱，没有 F、X、Z、R 的文件头：查图只对 .dat 文件")
        .arg(CaptionOfEntry(key));
  }
  return QCoreApplication::translate("qkt::FileListWindow",
                                     "%1 不是 .dat 文件，没有 F、X、Z、R 的文件头：查图只对 .dat 文件")
      .arg(FileOfEntry(key));
}

void FileListWindow::ViewGeometry() {
  const std::optional<QString> path = FirstSelectedPath();
  if (!path) return;
  // The geometry is the ".dat" header's F, X, Z, R: other programs' files and derived entries have none.
  if (IsDerivedEntry(*path)) {
    drawing_.Note(GeometryNotShownNote(*path));
    return;
  }
  if (!FileExists(FileOfEntry(*path))) return;
  if (&FormatOfFile(FileOfEntry(*path)) != &NativeFormat()) {
    drawing_.Note(GeometryNotShownNote(*path));
    return;
  }
  const HeaderNumbers numbers = ReadGeometry(*path);
  if (links_.show_geometry) links_.show_geometry(*path, numbers);
}

}  // namespace qkt
