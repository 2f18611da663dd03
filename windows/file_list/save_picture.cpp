// Saving the plot window's picture as a JPEG file.
#include <QImage>

#include "platform/colour.h"
#include "platform/jpeg_image.h"
#include "platform/plot_surface.h"
#include "windows/file_list/file_list_window.h"

namespace qkt {
namespace {

// The picture as it stands: its bitmap at its own size. A picture never drawn
// on has no bitmap yet; it is then saved as the blank picture its first
// drawing would start from (white, the control's current size), without
// making the bitmap, so that a later plot still fixes the size.
QImage PictureToSave(const PlotSurface& surface) {
  if (surface.HasBitmap()) return surface.Bitmap();
  QImage blank(surface.ControlWidth(), surface.ControlHeight(), QImage::Format_RGB32);
  blank.fill(colours::kWhite.Argb());
  return blank;
}

}  // namespace

void FileListWindow::SavePicture() {
  // Only a picture on show can be saved.
  const PlotSurface* picture = links_.shown_picture ? links_.shown_picture() : nullptr;
  if (picture == nullptr) return;
  const std::optional<QString> path = CurrentFileDialogs().SavePicture(this, savePictureDialog);
  if (!path) return;
  SaveJpeg(PictureToSave(*picture), *path);
}

}  // namespace qkt
