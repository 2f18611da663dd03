#pragma once
// The plot window's "打印…": the picture on show printed through the print
// dialog, as vectors: the recorded picture drawn again through the vector
// canvas, as the PDF export draws it, scaled to the largest rectangle of
// its aspect in the page's printable area and centred there. A print to a
// file never writes over a file the picture was drawn from or the list
// holds (InputFiles).

#include <QObject>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace qkt {

class DrawingContext;
class PictureView;
class PrintDialogs;

// Where a picture of `size` pixels stands on `printer`'s page: the largest
// rectangle of its aspect in the printable area, centred there, in the
// printer's device pixels from the printable area's top left corner (where
// a painter on the printer starts). Empty for an empty picture.
QRectF PrintedPictureArea(QSize size, const QPrinter& printer);

// Prints the picture the drawing records, drawn again at `size` pixels, on
// one page of `printer` at PrintedPictureArea; its lines are a picture's
// pixel wide on the page (at least a printer's pixel). Returns that area.
// Throws PlatformError when the printer does not take the picture (naming
// the file printed to, if any).
QRectF PrintPicture(const DrawingContext& drawing, QSize size, QPrinter& printer);

class PicturePrinting final : public QObject {
  Q_OBJECT

 public:
  // The services and `picture` are not owned and must outlive the
  // controller; the dialog is owned by `dialog_owner`. Only the picture of
  // `window` on show is printed.
  PicturePrinting(DrawingContext& drawing, PrintDialogs& dialogs, QWidget* dialog_owner, PictureView& picture,
                  QWidget* window);
  ~PicturePrinting() override;

  // The files a print to a file must not overwrite: the list's and the picture's.
  std::function<QStringList()> InputFiles;

  // Shows the print dialog and prints the picture on show at its own size
  // (as "存储图像" saves it); a cancelled dialog prints nothing, a hidden
  // window's picture is not printed.
  void Print();

 private:
  DrawingContext& drawing_;
  PrintDialogs& dialogs_;
  QWidget* dialog_owner_;
  PictureView& picture_;
  QWidget* window_;
  // Made at the first print, and kept: the dialog's choices stay for the next.
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace qkt
