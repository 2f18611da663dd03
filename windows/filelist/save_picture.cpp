// Saving the plot window's picture as a JPEG file.
#include <QImage>

#include "platform/colour.h"
#include "platform/jpeg_image.h"
#include "platform/widgets/picture_control.h"
#include "windows/filelist/unit1.h"
#include "windows/plot/unit2.h"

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

void TForm1::bbnSpClick() {
  // Only a picture on show can be saved.
  if (!Form2->isVisible()) return;
  const std::optional<QString> path = CurrentFileDialogs().SavePicture(this, SavePictureDialog1);
  if (!path) return;
  SaveJpeg(PictureToSave(Form2->Image1->Surface()), *path);
}

}  // namespace qkt
