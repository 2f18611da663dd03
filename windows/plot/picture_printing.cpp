// The plot window's "打印…".
#include "windows/plot/picture_printing.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QWidget>
#include <algorithm>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/plot_surface.h"
#include "platform/vector_picture.h"
#include "platform/widgets/print_dialogs.h"
#include "plot/commands/picture_export.h"
#include "plot/render/drawing_context.h"
#include "windows/plot/picture_view.h"

namespace qkt {

QRectF PrintedPictureArea(QSize size, const QPrinter& printer) {
  if (size.isEmpty()) return {};
  const QSizeF printable = printer.pageRect(QPrinter::DevicePixel).size();
  const double scale = std::min(printable.width() / size.width(), printable.height() / size.height());
  if (!(scale > 0.0)) return {};
  const QSizeF placed(size.width() * scale, size.height() * scale);
  return {QPointF((printable.width() - placed.width()) / 2.0, (printable.height() - placed.height()) / 2.0), placed};
}

QRectF PrintPicture(const DrawingContext& drawing, QSize size, QPrinter& printer) {
  const QRectF area = PrintedPictureArea(size, printer);
  // The area is the picture's shape: one scale across and down, one picture pixel that many printer pixels.
  const double line_width = area.isEmpty() ? 1.0 : std::max(1.0, area.width() / size.width());
  bool printed = false;
  {
    VectorPicture picture(printer, size, area, line_width);
    if (!area.isEmpty()) DrawPictureAgain(drawing, size, picture);
    printed = picture.Finish();
  }
  if (!printed) {
    const QString file = printer.outputFileName();
    throw PlatformError(file.isEmpty()
                            ? QCoreApplication::translate("qkt::PicturePrinting", "无法打印：打印机没有接受图像")
                            : QCoreApplication::translate("qkt::PicturePrinting", "无法打印到文件 %1").arg(file));
  }
  return area;
}

PicturePrinting::PicturePrinting(DrawingContext& drawing, PrintDialogs& dialogs, QWidget* dialog_owner,
                                 PictureView& picture, QWidget* window)
    : QObject(window),
      drawing_(drawing),
      dialogs_(dialogs),
      dialog_owner_(dialog_owner),
      picture_(picture),
      window_(window) {}

PicturePrinting::~PicturePrinting() = default;

void PicturePrinting::Print() {
  if (!window_->isVisible()) return;  // only a picture on show can be printed
  // The picture's own size, as it is saved: a picture never drawn on is the control's blank.
  const PlotSurface& surface = picture_.Surface();
  const QSize size =
      surface.HasBitmap() ? surface.Bitmap().size() : QSize(surface.ControlWidth(), surface.ControlHeight());
  if (printer_ == nullptr) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer_->setDocName(QStringLiteral("qktplot"));
  printer_->setCreator(QStringLiteral("qktplot"));
  if (!dialogs_.Print(dialog_owner_, *printer_)) return;
  const QString file = printer_->outputFileName();
  if (!file.isEmpty()) RefuseOverwritingInputs(file, InputFiles ? InputFiles() : QStringList());
  PrintPicture(drawing_, size, *printer_);
}

}  // namespace qkt
