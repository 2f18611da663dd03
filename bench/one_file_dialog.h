#pragma once
// The open-file dialog of the benchmarks that drive the real windows: it
// answers with one spectrum file, and saves nothing.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "platform/widgets/file_dialogs.h"

namespace qkt::bench {

class OneFileDialog final : public FileDialogs {
 public:
  explicit OneFileDialog(QString path) : path_(std::move(path)) {}
  std::optional<QStringList> OpenFiles(QWidget*, const OpenFileRequest&) override { return QStringList{path_}; }
  std::optional<QString> SavePicture(QWidget*, const SavePictureRequest&) override { return std::nullopt; }

 private:
  QString path_;
};

}  // namespace qkt::bench
