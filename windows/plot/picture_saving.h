#pragma once
// The plot window's saving of its picture: "存储图像" writes the picture on
// show in the format of the save dialog's filter chosen (JPEG, PNG, SVG,
// PDF), as on screen or at the size the dialog's size part gives in
// millimetres and dpi, "导出数据…" its counts in view as CSV. Neither writes over a file the
// picture was drawn from or the list holds (InputFiles).

#include <QObject>
#include <QStringList>
#include <functional>

#include "platform/widgets/file_dialogs.h"

class QWidget;

namespace qkt {

class DrawingContext;
class PictureView;

class PictureSaving final : public QObject {
  Q_OBJECT

 public:
  // The services and `picture` are not owned and must outlive the
  // controller; the dialogs are owned by `dialog_owner`. Only the picture of
  // `window` on show is saved.
  PictureSaving(DrawingContext& drawing, FileDialogs& dialogs, QWidget* dialog_owner, PictureView& picture,
                QWidget* window);

  // The files a save must not overwrite: the list's and the picture's.
  std::function<QStringList()> InputFiles;

  // Saves the picture on show under the name given in the save dialog, in
  // the format of the filter chosen there; a hidden window's picture is not saved.
  void SavePicture();
  // Writes the counts in view of the picture on show as CSV, under the name
  // given in the export dialog; a hidden window's picture is not exported.
  void ExportData();

 private:
  DrawingContext& drawing_;
  FileDialogs& dialogs_;
  QWidget* dialog_owner_;
  PictureView& picture_;
  QWidget* window_;
  // The save dialog's and the data export dialog's settings.
  SavePictureRequest save_picture_dialog_;
  SavePictureRequest export_data_dialog_;
  // The save dialog's size part, kept from one save to the next (as on
  // screen, the picture's own millimetres at its dpi, until changed).
  PictureSizeChoice size_choice_;
};

}  // namespace qkt
