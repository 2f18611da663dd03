// Showing the geometry that a data file's header describes.
#include "platform/file_system.h"
#include "windows/filelist/unit1.h"

namespace qkt {

void TForm1::bbnVClick() {
  const std::optional<QString> path = FirstSelectedPath();
  if (!path || !FileExists(*path)) return;
}

}  // namespace qkt
