// Reading an imported spectrum's file by its path: regular files only,
// refused at once otherwise (a pipe without a writer must not block), the
// size limit, and the format sniffed when none is given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>

#include "plot/io/imported_spectrum.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

using test::ScratchDir;

TEST(ImportedFile, ReadsARegularFileAndSniffsItsFormat) {
  const ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("c1s.txt"), "# BE counts\n285 10\n284 20\n");
  const ImportFileBytes file = ReadImportFileBytes(path);
  EXPECT_TRUE(file.error.isEmpty());
  EXPECT_EQ(file.bytes, QByteArray("# BE counts\n285 10\n284 20\n"));
  const ImportOutcome outcome = ReadImportedFile(path);
  ASSERT_EQ(outcome.blocks.size(), 1u) << outcome.error.toStdString();
  EXPECT_EQ(outcome.blocks[0].format, QStringLiteral("text"));
  EXPECT_EQ(outcome.blocks[0].abscissa, AbscissaKind::Binding);
  // Read as the format it is told.
  EXPECT_EQ(ReadImportedFile(path, ImportedFormat::Vamas).error_line, 1);
}

TEST(ImportedFile, RefusesWhatIsNotARegularFileOrIsTooLarge) {
  const ScratchDir dir;
  const QString fifo = dir.Path(QStringLiteral("pipe"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString large = dir.Write(QStringLiteral("large.csv"), QByteArray(3 << 20, '1'));
  struct Case {
    const char* what;
    QString path;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a pipe without a writer", fifo, "不是普通文件"},
      {"a device", QStringLiteral("/dev/zero"), "不是普通文件"},
      {"a folder", dir.Root(), "是文件夹"},
      {"a missing file", dir.Path(QStringLiteral("missing.vms")), "文件不存在"},
      {"an empty path", QString(), "文件不存在"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportFileBytes file = ReadImportFileBytes(c.path);
    EXPECT_TRUE(file.bytes.isEmpty());
    EXPECT_TRUE(file.error.startsWith(QDir::toNativeSeparators(c.path) + QStringLiteral("：")))
        << file.error.toStdString();
    EXPECT_TRUE(file.error.contains(QString::fromUtf8(c.message))) << file.error.toStdString();
    const ImportOutcome outcome = ReadImportedFile(c.path);
    EXPECT_TRUE(outcome.blocks.empty());
    EXPECT_EQ(outcome.error, file.error);
  }
  const ImportFileBytes too_large = ReadImportFileBytes(large, std::int64_t{2} << 20);
  EXPECT_TRUE(too_large.bytes.isEmpty());
  EXPECT_TRUE(too_large.error.contains(QStringLiteral("文件大于 2 MB，超过导入文件的上限")))
      << too_large.error.toStdString();
  EXPECT_EQ(ReadImportFileBytes(large, std::int64_t{3} << 20).bytes.size(), 3 << 20);
}

TEST(ImportedFile, RefusesAFileOfNoKnownFormat) {
  const ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("a.dat"), " 1 2.0 3.0 4.0\n5\n6\n");
  const ImportOutcome outcome = ReadImportedFile(path);
  EXPECT_TRUE(outcome.blocks.empty());
  EXPECT_EQ(outcome.error,
            QDir::toNativeSeparators(path) + QStringLiteral("：不是 VAMAS、SPECS 的 .xy 或两列数的文本文件"));
}

}  // namespace
}  // namespace qkt
