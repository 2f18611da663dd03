#pragma once
// Scratch files for tests: a folder removed with everything in it when the test ends.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qkt::test {

class ScratchDir {
 public:
  ScratchDir();
  // Writes `bytes` to `name` inside the folder and returns the full path.
  QString Write(const QString& name, const QByteArray& bytes) const;
  QString Path(const QString& name) const;
  QString Root() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Reads a whole file; an empty array when it cannot be read.
QByteArray ReadAll(const QString& path);

}  // namespace qkt::test
