#pragma once
// The file dialogs: a service handed to the windows that show them, so that
// tests can answer them without a person: the program hands over
// QtFileDialogs, tests their fakes.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QFileDialog;
class QLabel;
class QWidget;

namespace qkt {

class Desktop;

// An open-file dialog's settings.
struct OpenFileRequest {
  // Filter pairs in the form "description|pattern|description|pattern"; a
  // pattern may list several masks separated by ";".
  QString filter;
  bool multiple_selection = false;
  // When false, names of files that do not exist may be typed and are returned too.
  bool must_exist = true;
  // See SavePictureRequest::remembered_folder.
  QString remembered_folder{};
};

// The size part of a picture's save dialog: as on screen (the picture's own
// pixels), or a width and height in millimetres at a resolution.
struct PictureSizeChoice {
  bool as_shown = true;
  double width_mm = 0.0;
  double height_mm = 0.0;
  int dpi = 96;
};

// A save-picture dialog's settings.
struct SavePictureRequest {
  // Filter pairs, as for OpenFileRequest.
  QString filter;
  // Added (without its dot) to a name typed without an extension. With
  // several filters, the extension of the filter chosen (its first pattern's)
  // takes its place once the user chooses one.
  QString default_extension;
  // Ask before a chosen existing file is overwritten; declining returns to the dialog.
  bool confirm_overwrite = true;
  // When given, receives the index of the filter chosen (0: the first) once
  // a name is chosen.
  int* chosen_filter = nullptr;
  // When set, the name under which the dialog's folder is kept in the user's
  // settings between runs: the dialog starts in the folder kept there (while
  // it exists), and a name chosen keeps its folder there. Unset, the user's
  // settings are neither read nor written.
  QString remembered_folder{};
  // When given, the dialog shows a size part holding this choice, and
  // writes the choice made there back once a name is chosen.
  PictureSizeChoice* size_choice = nullptr;
};

// The names under which dialogs keep their folders between runs: the session
// dialogs share one, the dialogs that export data another.
inline const QString kSessionFolder = QStringLiteral("session");
inline const QString kExportFolder = QStringLiteral("export");

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Shows an open-file dialog owned by `owner`; the chosen paths in the
  // dialog's order, or nothing when the user cancels.
  virtual std::optional<QStringList> OpenFiles(QWidget* owner, const OpenFileRequest& request) = 0;
  // Shows a save-picture dialog owned by `owner`; the chosen path, or nothing when the user cancels.
  virtual std::optional<QString> SavePicture(QWidget* owner, const SavePictureRequest& request) = 0;
};

// The toolkit's own (not the desktop's native) file dialogs, modal. Each run
// starts in the working folder; later dialogs start where the last accepted one
// ended. A dialog with a remembered folder starts in the folder kept under its
// name in the user's settings ($XDG_CONFIG_HOME/qktplot/qktplot.conf on
// Linux), when there is one.
//
// Only regular settings files are read and written: where one of them is a
// pipe, a device or a socket (reading a pipe would stop the window until
// something writes to it), and where the user's file does not read as
// settings (a link to some other file), the folders are not kept, and
// `desktop` (when given) says so once a run.
class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(Desktop* desktop = nullptr) : desktop_(desktop) {}
  std::optional<QStringList> OpenFiles(QWidget* owner, const OpenFileRequest& request) override;
  std::optional<QString> SavePicture(QWidget* owner, const SavePictureRequest& request) override;

 private:
  // Where a dialog that keeps its folder under `remembered` starts.
  QString StartFolder(const QString& remembered);
  // An accepted dialog ended in `folder` and chose `chosen`.
  void Accepted(const QString& remembered, const QString& folder, const QStringList& chosen);
  // Shows why the folders are not kept, the first time.
  void Tell(const QString& text);

  Desktop* desktop_;
  bool told_ = false;
  QString last_folder_;
};

// Why the settings files cannot be used (one is not a regular file), as the
// window says it; nothing when they can.
std::optional<QString> SettingsRefusal();

// The toolkit's name filters for a filter in "description|pattern" form; a
// description that already ends with its patterns in brackets is used as it
// stands, so "(*.dat)|*.dat" shows as "(*.dat)".
QStringList QtNameFilters(const QString& filter);

// The dialog QtFileDialogs shows for `request`, not yet shown.
std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const OpenFileRequest& request);
// The dialog QtFileDialogs shows for `request`, not yet shown: a save dialog
// with a preview of the picture file its name box names.
std::unique_ptr<QFileDialog> MakeSavePictureDialog(QWidget* owner, const SavePictureRequest& request);
// The size part's choice in a dialog made by MakeSavePictureDialog for a
// request with a size choice (its controls: "sizeAsShown", "widthMm",
// "heightMm", "dpiBox"); none for other dialogs.
std::optional<PictureSizeChoice> ChosenPictureSize(const QFileDialog& dialog);
// The preview of a dialog made by MakeSavePictureDialog: a label showing the
// named picture file scaled down to fit, or nothing; nullptr for other dialogs.
QLabel* PicturePreview(const QFileDialog& dialog);

// The files chosen in an accepted dialog made by MakeOpenFileDialog or
// MakeSavePictureDialog, in the order given.
QStringList ChosenFiles(const QFileDialog& dialog);

}  // namespace qkt
