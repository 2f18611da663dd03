#include "platform/widgets/file_dialogs.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <sys/stat.h>

#include "platform/desktop.h"
#include "platform/file_error.h"
#include "platform/file_names.h"

#include "platform/widgets/window_placement.h"

namespace qkt {
namespace {

// An open dialog that takes several names, existing or not. The toolkit
// offers several names only together with the existence check, and without
// the check keeps only the first name; it also answers with the names its
// file view has selected, which are only the existing ones. This dialog
// answers with the names typed (or filled in by a click in the view).
class AnyFilesDialog final : public QFileDialog {
 public:
  explicit AnyFilesDialog(QWidget* owner) : QFileDialog(owner) {
    setFileMode(QFileDialog::AnyFile);
    for (auto* view : findChildren<QAbstractItemView*>()) {
      if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView")) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
      }
    }
  }

  const QStringList& Chosen() const { return chosen_; }

  void accept() override {
    const QStringList typed = TypedNames();
    if (typed.size() > 1) {
      chosen_ = typed;
      QDialog::accept();
      return;
    }
    // One name: the toolkit's handling (a folder opens, ".." goes up, a new name is taken).
    QFileDialog::accept();
    if (result() == QDialog::Accepted) chosen_ = selectedFiles();
  }

 private:
  // The names in the file name box: several in double quotes, or one without;
  // relative names are taken in the dialog's folder.
  QStringList TypedNames() const {
    const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box == nullptr) return {};
    const QString text = box->text();
    QStringList names;
    if (!text.contains(u'"')) {
      if (!text.isEmpty()) names << text;
    } else {
      const QStringList tokens = text.split(u'"');
      for (qsizetype i = 1; i < tokens.size(); i += 2) {
        if (!tokens[i].isEmpty()) names << tokens[i];
      }
    }
    const QDir folder = directory();
    for (QString& name : names) {
      if (QFileInfo(name).isRelative()) name = folder.filePath(name);
    }
    return names;
  }

  QStringList chosen_;
};

// The user's settings file of the program's, read and written only for the
// dialogs that keep their folders there.
constexpr QLatin1String kSettingsName("qktplot");
const QString kFoldersGroup = QStringLiteral("folders/");

// The folder QSettings keeps the files of `scope` in, as it names them (a
// test may have moved it): learnt from the name it gives a file that does
// not exist, so that it reads none of the program's own.
QString SettingsFolder(QSettings::Scope scope) {
  const QSettings probe(QSettings::NativeFormat, scope, QStringLiteral("qktplot-settings-folder"));
  return QFileInfo(probe.fileName()).absolutePath();
}

// The files QSettings reads for the program's settings: the user's, then
// the system's.
QStringList SettingsFiles() {
  QStringList folders{SettingsFolder(QSettings::UserScope), SettingsFolder(QSettings::SystemScope)};
  const QStringList standard = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
  for (qsizetype i = 1; i < standard.size(); ++i) folders << standard[i];
  QStringList files;
  for (const QString& folder : folders) {
    files << folder + QStringLiteral("/qktplot/qktplot.conf") << folder + QStringLiteral("/qktplot.conf");
  }
  return files;
}

}  // namespace

std::optional<QString> SettingsRefusal() {
  for (const QString& file : SettingsFiles()) {
    struct stat info {};
    // Following links: a link to a regular file is used, as any file is.
    if (::stat(NativePath(file).constData(), &info) != 0) continue;
    const FileKind kind = FileKindOf(info.st_mode);
    // A pipe would stop the window until something writes to it, a device be read or replaced.
    if (kind != FileKind::Regular) {
      return QCoreApplication::translate("qkt::FileDialogs", "设置文件 %1 无法使用：%2；对话框的文件夹不会被记住")
          .arg(ReadablePath(file), FileProblemText(FileProblem::Refused(kind), Language::Chinese));
    }
  }
  return std::nullopt;
}

namespace {

QString RememberedFolder(const QString& name) {
  const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsName, kSettingsName);
  const QString folder = settings.value(kFoldersGroup + name).toString();
  // A folder since removed (or a value edited by hand) leaves the dialog where it would start anyway.
  if (folder.isEmpty() || !QFileInfo(folder).isAbsolute() || !QFileInfo(folder).isDir()) return {};
  return folder;
}

// Keeps `folder` under `name`; why it was not kept, or nothing.
std::optional<QString> RememberFolder(const QString& name, const QString& folder) {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsName, kSettingsName);
  // A file that does not read as settings is some other file (the settings
  // file a link to it, say): writing the settings would replace its text.
  (void)settings.allKeys();  // the file is read at its first use, and the status set then
  if (settings.status() == QSettings::FormatError) {
    return QCoreApplication::translate("qkt::FileDialogs",
                                       "设置文件 %1 不是本程序的设置，没有改写它；对话框的文件夹不会被记住")
        .arg(ReadablePath(settings.fileName()));
  }
  settings.setValue(kFoldersGroup + name, folder);
  // A settings file that cannot be written costs the next run only its start
  // folder, which is not worth a message in the middle of saving a file.
  return std::nullopt;
}

constexpr QSize kPreviewSize(160, 120);
const QLatin1String kPreviewName("picturePreview");

// A file dialog with a preview pane at its right: the picture file that the
// name box names, scaled down to fit, or nothing.
class PicturePreviewDialog final : public QFileDialog {
 public:
  explicit PicturePreviewDialog(QWidget* owner) : QFileDialog(owner) {
    // The toolkit's own dialog, whose layout the pane can join.
    setOption(QFileDialog::DontUseNativeDialog);
    preview_ = new QLabel(this);
    preview_->setObjectName(kPreviewName);
    preview_->setFixedSize(kPreviewSize);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
      grid->addWidget(preview_, 1, grid->columnCount());  // beside the file view
    }
    // The name box follows clicks in the view and takes typed names: it
    // names the file that saving would replace.
    if (auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { ShowPreview(NamedFile(text)); });
    }
    // The names the dialog accepted, its default extension added where it adds it.
    connect(this, &QFileDialog::filesSelected, this, [this](const QStringList& files) { chosen_ = files; });
  }

  const QStringList& Chosen() const { return chosen_; }

  void accept() override {
    // The toolkit decides whether a relative name is a folder, and so whether
    // it gets the default extension, in the process's working folder rather
    // than the dialog's: give it the name in the dialog's folder.
    auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (box != nullptr) {
      const QString text = box->text();
      if (!text.isEmpty() && !text.startsWith(u'~') && !text.contains(u'"') && QFileInfo(text).isRelative()) {
        box->setText(directory().filePath(text));
      }
    }
    QFileDialog::accept();
  }

 private:
  // The file a name in the name box stands for, as accepting would take it.
  QString NamedFile(const QString& text) const {
    if (text.isEmpty()) return {};
    QString path = QFileInfo(text).isRelative() ? directory().filePath(text) : text;
    const QFileInfo info(path);
    if (!defaultSuffix().isEmpty() && !info.isDir() && !info.fileName().contains(u'.')) {
      path += u'.' + defaultSuffix();
    }
    return path;
  }

  void ShowPreview(const QString& path) {
    QImage picture;
    // Regular files only: reading a pipe or a device could wait for ever.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
      QImageReader reader(path);
      const QSize size = reader.size();
      if (size.isValid() && (size.width() > kPreviewSize.width() || size.height() > kPreviewSize.height())) {
        reader.setScaledSize(size.scaled(kPreviewSize, Qt::KeepAspectRatio));
      }
      picture = reader.read();
    }
    if (picture.isNull()) {
      preview_->clear();
    } else {
      preview_->setPixmap(QPixmap::fromImage(picture));
    }
  }

  QLabel* preview_;
  QStringList chosen_;
};

}  // namespace

QStringList QtNameFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
    const QString bracketed = u'(' + patterns + u')';
    if (description.endsWith(bracketed)) {
      filters << description;
    } else if (description.isEmpty()) {
      filters << bracketed;
    } else {
      filters << description + u' ' + bracketed;
    }
  }
  return filters;
}

std::unique_ptr<QFileDialog> MakeOpenFileDialog(QWidget* owner, const OpenFileRequest& request) {
  std::unique_ptr<QFileDialog> dialog;
  if (!request.must_exist && request.multiple_selection) {
    dialog = std::make_unique<AnyFilesDialog>(owner);
  } else {
    dialog = std::make_unique<QFileDialog>(owner);
    dialog->setFileMode(request.must_exist
                            ? (request.multiple_selection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile)
                            : QFileDialog::AnyFile);
  }
  // The toolkit's dialog everywhere, so that it behaves the same on every desktop.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilters(QtNameFilters(request.filter));
  dialog->setSizeGripEnabled(true);
  return dialog;
}

namespace {

// The size part under the dialog's file type box: "按屏幕大小" (checked: the
// picture's own pixels), or width × height in millimetres at a resolution.
void AddSizePart(QFileDialog& dialog, const PictureSizeChoice& choice) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (grid == nullptr) return;
  auto* part = new QWidget(&dialog);
  part->setObjectName(QStringLiteral("sizePart"));
  auto* row = new QHBoxLayout(part);
  row->setContentsMargins(0, 0, 0, 0);
  auto* shown = new QCheckBox(QCoreApplication::translate("qkt::FileDialogs", "按屏幕大小"), part);
  shown->setObjectName(QStringLiteral("sizeAsShown"));
  shown->setChecked(choice.as_shown);
  const auto millimetres = [part](const char* name, double value) {
    auto* box = new QDoubleSpinBox(part);
    box->setObjectName(QLatin1String(name));
    box->setRange(1.0, 10000.0);
    box->setDecimals(1);
    box->setValue(value);
    return box;
  };
  QDoubleSpinBox* width = millimetres("widthMm", choice.width_mm);
  QDoubleSpinBox* height = millimetres("heightMm", choice.height_mm);
  auto* dpi = new QSpinBox(part);
  dpi->setObjectName(QStringLiteral("dpiBox"));
  dpi->setRange(10, 10000);
  dpi->setValue(choice.dpi);
  row->addWidget(shown);
  row->addWidget(new QLabel(QCoreApplication::translate("qkt::FileDialogs", "宽"), part));
  row->addWidget(width);
  row->addWidget(new QLabel(QCoreApplication::translate("qkt::FileDialogs", "× 高"), part));
  row->addWidget(height);
  row->addWidget(new QLabel(QCoreApplication::translate("qkt::FileDialogs", "毫米"), part));
  row->addWidget(dpi);
  row->addWidget(new QLabel(QStringLiteral("dpi"), part));
  row->addStretch();
  const auto enable = [=](bool as_shown) {
    for (QWidget* box : std::initializer_list<QWidget*>{width, height, dpi}) box->setEnabled(!as_shown);
  };
  enable(choice.as_shown);
  QObject::connect(shown, &QCheckBox::toggled, part, enable);
  grid->addWidget(part, grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

std::unique_ptr<QFileDialog> MakeSavePictureDialog(QWidget* owner, const SavePictureRequest& request) {
  auto dialog = std::make_unique<PicturePreviewDialog>(owner);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(QtNameFilters(request.filter));
  // Only a name without an extension gets this one: plot.bmp stays plot.bmp.
  dialog->setDefaultSuffix(request.default_extension);
  if (!request.default_extension.isEmpty()) {
    // A name typed without an extension gets the chosen filter's: the
    // toolkit's own dialog shows the filters in its file type box.
    QFileDialog* const shown = dialog.get();
    const QStringList parts = request.filter.split(u'|');
    if (auto* types = shown->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
      QObject::connect(types, &QComboBox::currentIndexChanged, shown, [shown, parts](int index) {
        if (index < 0 || 2 * qsizetype{index} + 1 >= parts.size()) return;
        const QString pattern = parts[2 * qsizetype{index} + 1].split(u';').constFirst();
        if (pattern.startsWith(QLatin1String("*.")) && pattern.size() > 2) shown->setDefaultSuffix(pattern.mid(2));
      });
    }
  }
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_overwrite);
  dialog->setSizeGripEnabled(true);
  if (request.size_choice != nullptr) AddSizePart(*dialog, *request.size_choice);
  return dialog;
}

std::optional<PictureSizeChoice> ChosenPictureSize(const QFileDialog& dialog) {
  const auto* shown = dialog.findChild<QCheckBox*>(QStringLiteral("sizeAsShown"));
  const auto* width = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("widthMm"));
  const auto* height = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("heightMm"));
  const auto* dpi = dialog.findChild<QSpinBox*>(QStringLiteral("dpiBox"));
  if (shown == nullptr || width == nullptr || height == nullptr || dpi == nullptr) return std::nullopt;
  return PictureSizeChoice{shown->isChecked(), width->value(), height->value(), dpi->value()};
}

QLabel* PicturePreview(const QFileDialog& dialog) {
  if (dynamic_cast<const PicturePreviewDialog*>(&dialog) == nullptr) return nullptr;
  return dialog.findChild<QLabel*>(kPreviewName);
}

QStringList ChosenFiles(const QFileDialog& dialog) {
  if (const auto* any_files = dynamic_cast<const AnyFilesDialog*>(&dialog)) return any_files->Chosen();
  if (const auto* save = dynamic_cast<const PicturePreviewDialog*>(&dialog)) return save->Chosen();
  return dialog.selectedFiles();
}

void QtFileDialogs::Tell(const QString& text) {
  if (told_ || desktop_ == nullptr) return;
  told_ = true;  // once a run: the next dialogs would say the same
  MessageRequest request;
  request.text = text;
  request.caption = QCoreApplication::translate("qkt::FileDialogs", "设置");
  request.icon = MessageIcon::Warning;
  desktop_->ShowMessage(request);
}

QString QtFileDialogs::StartFolder(const QString& remembered) {
  if (!remembered.isEmpty()) {
    if (const std::optional<QString> refusal = SettingsRefusal()) {
      Tell(*refusal);
    } else {
      const QString folder = RememberedFolder(remembered);
      if (!folder.isEmpty()) return folder;
    }
  }
  return last_folder_.isEmpty() ? QDir::currentPath() : last_folder_;
}

void QtFileDialogs::Accepted(const QString& remembered, const QString& folder, const QStringList& chosen) {
  last_folder_ = folder;
  // The folder of the file chosen, which a typed path may have put elsewhere than the dialog's.
  if (remembered.isEmpty() || chosen.isEmpty()) return;
  if (const std::optional<QString> refusal = SettingsRefusal()) {
    Tell(*refusal);
  } else if (const std::optional<QString> not_kept =
                 RememberFolder(remembered, QFileInfo(chosen.front()).absolutePath())) {
    Tell(*not_kept);
  }
}

std::optional<QStringList> QtFileDialogs::OpenFiles(QWidget* owner, const OpenFileRequest& request) {
  // Above the window that stays on top, whoever asks.
  const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(DialogOwner(owner), request);
  dialog->setDirectory(StartFolder(request.remembered_folder));
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = ChosenFiles(*dialog);
  Accepted(request.remembered_folder, dialog->directory().absolutePath(), chosen);
  return chosen;
}

std::optional<QString> QtFileDialogs::SavePicture(QWidget* owner, const SavePictureRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = MakeSavePictureDialog(DialogOwner(owner), request);
  dialog->setDirectory(StartFolder(request.remembered_folder));
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = ChosenFiles(*dialog);
  Accepted(request.remembered_folder, dialog->directory().absolutePath(), chosen);
  if (chosen.isEmpty()) return std::nullopt;
  if (request.chosen_filter != nullptr) {
    *request.chosen_filter =
        std::max<int>(0, static_cast<int>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())));
  }
  if (request.size_choice != nullptr) {
    if (const std::optional<PictureSizeChoice> size = ChosenPictureSize(*dialog)) *request.size_choice = *size;
  }
  return chosen.front();
}

}  // namespace qkt
