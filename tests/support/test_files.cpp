#include "tests/support/test_files.h"

#include <QFile>
#include <stdexcept>

namespace qkt::test {

ScratchDir::ScratchDir() {
  if (!dir_.isValid()) throw std::runtime_error("cannot create a scratch folder");
}

QString ScratchDir::Path(const QString& name) const { return dir_.filePath(name); }

QString ScratchDir::Write(const QString& name, const QByteArray& bytes) const {
  const QString path = Path(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write a scratch file");
  }
  return path;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace qkt::test
