#pragma once
// The shared reference data's real files, which lie beside the project
// (QKT_REFERENCE_DIR, set by CMake): a missing folder fails the test that
// wants it, with a message that says where it was looked for.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace qkt::test {

inline QString ReferenceFile(const char* name) {
  const QString path = QStringLiteral(QKT_REFERENCE_DIR "/") + QLatin1String(name);
  EXPECT_TRUE(QFile::exists(path)) << path.toStdString()
                                   << " is missing: the shared reference data lies beside the project, "
                                      "or configure with -DQKT_REFERENCE_DIR=<folder>";
  return path;
}

}  // namespace qkt::test
