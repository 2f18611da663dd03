// Saving the plot window's picture as a JPEG file.
#include "windows/filelist/unit1.h"
#include "windows/plot/unit2.h"

namespace qkt {

void TForm1::bbnSpClick() {
  // Only a picture on show can be saved.
  if (!Form2->isVisible()) return;
}

}  // namespace qkt
