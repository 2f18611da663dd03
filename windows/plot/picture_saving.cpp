// The plot window's "存储图像" and "导出数据…".
#include "windows/plot/picture_saving.h"

#include <QCoreApplication>

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/colour.h"
#include "platform/errors.h"
#include "platform/print_size.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "plot/commands/data_export.h"
#include "plot/commands/picture_export.h"
#include "plot/render/drawing_context.h"
#include "windows/plot/picture_view.h"

namespace qkt {

namespace {

// The save dialog's filters, in its order: the first is the default.
constexpr std::array<PictureFileFormat, 4> kSavedPictureFormats = {PictureFileFormat::Jpeg, PictureFileFormat::Png,
                                                                   PictureFileFormat::Svg, PictureFileFormat::Pdf};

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

// The largest picture saved at a chosen size, as the renderer's --size allows.
constexpr std::int64_t kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = 50'000'000;

void RefuseTooLarge(const PrintSize& print) {
  const std::int64_t width = PixelsOfMillimetres(print.width_mm, print.dpi);
  const std::int64_t height = PixelsOfMillimetres(print.height_mm, print.dpi);
  if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels) return;
  throw PlatformError(
      QCoreApplication::translate(
          "qkt::PictureSaving",
          "图像尺寸不合适：%1 × %2 毫米、%3 dpi 是 %4 × %5 像素；每边应为 1 到 %6 像素，总共最多 %7 像素")
          .arg(print.width_mm)
          .arg(print.height_mm)
          .arg(print.dpi)
          .arg(width)
          .arg(height)
          .arg(kMaxSide)
          .arg(kMaxPixels));
}

}  // namespace

PictureSaving::PictureSaving(DrawingContext& drawing, FileDialogs& dialogs, QWidget* dialog_owner, PictureView& picture,
                             QWidget* window)
    : QObject(window),
      drawing_(drawing),
      dialogs_(dialogs),
      dialog_owner_(dialog_owner),
      picture_(picture),
      window_(window) {
  save_picture_dialog_.filter = QStringLiteral(
      "JPEG Image File (*.jpg)|*.jpg|PNG Image File (*.png)|*.png|SVG Image File (*.svg)|*.svg|"
      "PDF Document (*.pdf)|*.pdf");
  save_picture_dialog_.default_extension = QStringLiteral("jpg");
  save_picture_dialog_.confirm_overwrite = true;
  export_data_dialog_.filter = QStringLiteral("CSV File (*.csv)|*.csv");
  export_data_dialog_.default_extension = QStringLiteral("csv");
  export_data_dialog_.confirm_overwrite = true;
  export_data_dialog_.remembered_folder = kExportFolder;
}

void PictureSaving::SavePicture() {
  if (!window_->isVisible()) return;  // only a picture on show can be saved
  const QImage shown = PictureToSave(picture_.Surface());
  if (size_choice_.as_shown) {
    // The size part offers the picture's own millimetres at the dpi last chosen.
    size_choice_.width_mm = shown.width() * kMillimetresPerInch / size_choice_.dpi;
    size_choice_.height_mm = shown.height() * kMillimetresPerInch / size_choice_.dpi;
  }
  SavePictureRequest request = save_picture_dialog_;
  int chosen = 0;
  request.chosen_filter = &chosen;
  request.size_choice = &size_choice_;
  const std::optional<QString> path = dialogs_.SavePicture(dialog_owner_, request);
  if (!path) return;
  RefuseOverwritingInputs(*path, InputFiles ? InputFiles() : QStringList());
  // The filter chosen decides the format, never the name typed: plot.bmp
  // with the JPEG filter holds JPEG data.
  const std::size_t index =
      std::clamp<std::size_t>(static_cast<std::size_t>(std::max(chosen, 0)), 0, kSavedPictureFormats.size() - 1);
  std::optional<PrintSize> print;
  if (!size_choice_.as_shown) {
    print = PrintSize{size_choice_.width_mm, size_choice_.height_mm, static_cast<double>(size_choice_.dpi)};
    RefuseTooLarge(*print);
  }
  SavePictureFile(drawing_, shown, *path, kSavedPictureFormats[index], print);
}

void PictureSaving::ExportData() {
  if (!window_->isVisible()) return;  // as with the picture: only what is on show
  const std::optional<QString> path = dialogs_.SavePicture(dialog_owner_, export_data_dialog_);
  if (!path) return;
  RefuseOverwritingInputs(*path, InputFiles ? InputFiles() : QStringList());
  SaveDataInView(DataInViewOf(drawing_, picture_.Surface().PictureSize()), *path);
}

}  // namespace qkt
