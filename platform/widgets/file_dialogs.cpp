#include "platform/widgets/file_dialogs.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace qkt {
namespace {

class CancellingFileDialogs final : public FileDialogs {
 public:
  std::optional<QStringList> OpenFiles(QWidget*, const OpenFileRequest&) override { return std::nullopt; }
};

CancellingFileDialogs cancelling_dialogs;
FileDialogs* current_dialogs = &cancelling_dialogs;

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

}  // namespace

FileDialogs& CurrentFileDialogs() { return *current_dialogs; }

FileDialogs* InstallFileDialogs(FileDialogs* dialogs) {
  FileDialogs* previous = current_dialogs == &cancelling_dialogs ? nullptr : current_dialogs;
  current_dialogs = dialogs != nullptr ? dialogs : &cancelling_dialogs;
  return previous;
}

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

QStringList ChosenFiles(const QFileDialog& dialog) {
  if (const auto* any_files = dynamic_cast<const AnyFilesDialog*>(&dialog)) return any_files->Chosen();
  return dialog.selectedFiles();
}

std::optional<QStringList> QtFileDialogs::OpenFiles(QWidget* owner, const OpenFileRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = MakeOpenFileDialog(owner, request);
  dialog->setDirectory(last_folder_.isEmpty() ? QDir::currentPath() : last_folder_);
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  last_folder_ = dialog->directory().absolutePath();
  return ChosenFiles(*dialog);
}

}  // namespace qkt
