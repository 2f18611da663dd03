#include "platform/file_replacement.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/file_error.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

const QByteArray kEarlier("earlier contents");

QByteArray NewContents() {
  QByteArray bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 251);
  return bytes;
}

QStringList Entries(const test::ScratchDir& dir) {
  return QDir(dir.Root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct stat StatOf(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info;
}

// A write that accepts `budget` bytes in all, at most `chunk` per call, then
// fails with `error` (0: reports no progress instead); `interrupt_first`
// makes the first call fail with EINTR.
struct FailingWrite {
  std::size_t budget;
  std::size_t chunk;
  int error;
  bool interrupt_first;
  const char* name;
};

void PrintTo(const FailingWrite& c, std::ostream* os) { *os << c.name; }

WriteCall MakeWrite(FailingWrite plan) {
  auto interrupted = std::make_shared<bool>(false);
  auto left = std::make_shared<std::size_t>(plan.budget);
  return [plan, interrupted, left](int descriptor, const void* data, std::size_t size) -> ssize_t {
    if (plan.interrupt_first && !*interrupted) {
      *interrupted = true;
      errno = EINTR;
      return -1;
    }
    if (*left == 0) {
      if (plan.error == 0) return 0;
      errno = plan.error;
      return -1;
    }
    const std::size_t now = std::min({size, plan.chunk, *left});
    const ssize_t written = ::write(descriptor, data, now);
    if (written > 0) *left -= static_cast<std::size_t>(written);
    return written;
  };
}

constexpr std::size_t kAll = ~std::size_t{0};

class ReplaceWithWrites : public ::testing::TestWithParam<FailingWrite> {};

// Replaces the file's contents through `plan`'s writes, expecting an error
// that names the path and the write's reason exactly when the plan cannot
// take every byte; returns whether it could.
bool ReplaceThroughPlan(const QString& path, const QByteArray& contents, const FailingWrite& plan) {
  const bool succeeds = plan.budget >= static_cast<std::size_t>(contents.size());
  try {
    ReplaceFileContents(path, contents, MakeWrite(plan));
    EXPECT_TRUE(succeeds) << "no error reported";
  } catch (const PlatformError& error) {
    EXPECT_FALSE(succeeds) << error.what();
    const int reason = plan.error == 0 ? ENOSPC : plan.error;
    EXPECT_EQ(error.Message(), QString::fromLatin1(messages::kCannotWriteFile).arg(path, qt_error_string(reason)));
  }
  return succeeds;
}

TEST_P(ReplaceWithWrites, ReplacesOnlyWhenEveryByteWasWritten) {
  const FailingWrite& plan = GetParam();
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), kEarlier);
  const QByteArray contents = NewContents();
  const bool succeeds = ReplaceThroughPlan(path, contents, plan);
  EXPECT_EQ(test::ReadAll(path), succeeds ? contents : kEarlier);
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("plot.jpg")});  // no temporary file left
}

// A file with a second hard link is rewritten in place; the same failures
// name the path, and the file is never emptied: the bytes written so far
// stand at its start, the earlier ones after them.
TEST_P(ReplaceWithWrites, InPlaceNamesThePathAndNeverEmptiesTheFile) {
  const FailingWrite& plan = GetParam();
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), kEarlier);
  const QString other = dir.Path(QStringLiteral("other.jpg"));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
  const QByteArray contents = NewContents();
  const bool succeeds = ReplaceThroughPlan(path, contents, plan);
  const auto written = static_cast<qsizetype>(std::min(plan.budget, static_cast<std::size_t>(contents.size())));
  EXPECT_EQ(test::ReadAll(path), succeeds ? contents : contents.left(written) + kEarlier.mid(written));
  EXPECT_EQ(test::ReadAll(other), test::ReadAll(path));
  EXPECT_EQ(StatOf(path).st_nlink, 2u);
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("other.jpg"), QStringLiteral("plot.jpg")}));
}

// The same contents handed over in pieces, as the counts in view are.
void ReplaceInPieces(const QString& path, const QByteArray& contents, const WriteCall& write) {
  FileReplacement file(path, write);
  constexpr qsizetype kPiece = 7000;
  for (qsizetype at = 0; at < contents.size(); at += kPiece) file.Write(contents.mid(at, kPiece));
  file.Commit();
}

// In pieces, a failure leaves the file as it was, with a single name or
// more: where it is to be rewritten in place, the pieces are staged first.
TEST_P(ReplaceWithWrites, InPiecesReplacesOnlyWhenEveryByteWasWritten) {
  const FailingWrite& plan = GetParam();
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "hard-linked" : "one name");
    test::ScratchDir dir;
    const QString path = dir.Write(QStringLiteral("data.csv"), kEarlier);
    const QString other = dir.Path(QStringLiteral("other.csv"));
    if (linked) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    }
    const ino_t inode = StatOf(path).st_ino;
    const QByteArray contents = NewContents();
    const bool succeeds = plan.budget >= static_cast<std::size_t>(contents.size());
    try {
      ReplaceInPieces(path, contents, MakeWrite(plan));
      EXPECT_TRUE(succeeds) << "no error reported";
    } catch (const FileError& error) {
      EXPECT_FALSE(succeeds) << error.what();
      const int reason = plan.error == 0 ? ENOSPC : plan.error;
      EXPECT_EQ(error.Message(), QString::fromLatin1(messages::kCannotWriteFile).arg(path, qt_error_string(reason)));
    }
    EXPECT_EQ(test::ReadAll(path), succeeds ? contents : kEarlier);
    if (linked) {
      EXPECT_EQ(test::ReadAll(other), test::ReadAll(path));
      EXPECT_EQ(StatOf(path).st_ino, inode);
      EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("data.csv"), QStringLiteral("other.csv")}));
    } else {
      EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("data.csv")});  // no temporary file left
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceWithWrites,
                         ::testing::Values(FailingWrite{0, kAll, ENOSPC, false, "FailsAtOnce"},
                                           FailingWrite{1, kAll, ENOSPC, false, "FailsAfterOneByte"},
                                           FailingWrite{4096, 1000, EIO, false, "FailsAfterSomeShortWrites"},
                                           FailingWrite{99999, kAll, EDQUOT, false, "FailsBeforeTheLastByte"},
                                           FailingWrite{50000, kAll, 0, false, "StopsMakingProgress"},
                                           FailingWrite{kAll, 777, 0, false, "ShortWritesComplete"},
                                           FailingWrite{kAll, kAll, 0, true, "InterruptedWriteIsRetried"}),
                         [](const ::testing::TestParamInfo<FailingWrite>& param_info) {
                           return param_info.param.name;
                         });

TEST(ReplaceFileContents, CreatesANewFileWithTheUsualPermissions) {
  test::ScratchDir dir;
  const QString path = dir.Path(QStringLiteral("new.jpg"));
  ReplaceFileContents(path, NewContents());
  EXPECT_EQ(test::ReadAll(path), NewContents());
  const mode_t mask = ::umask(022);
  ::umask(mask);
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("new.jpg")});
}

TEST(ReplaceFileContents, KeepsTheExistingPermissionsAndOwner) {
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("plot.jpg"), kEarlier);
  const QByteArray native = QFile::encodeName(path);
  ASSERT_EQ(::chmod(native.constData(), 0640), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(native.constData(), 12345, 54321), 0);
  }
  ReplaceFileContents(path, NewContents());
  EXPECT_EQ(test::ReadAll(path), NewContents());
  const struct stat info = StatOf(path);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(info.st_uid, 12345u);
    EXPECT_EQ(info.st_gid, 54321u);
  }
}

// Replacing a hard-linked file by a new one would leave the other names with
// the old picture: it is rewritten in place, and a shorter picture is cut to its size.
TEST(ReplaceFileContents, HardLinkedFileIsRewrittenUnderEveryName) {
  test::ScratchDir dir;
  ASSERT_TRUE(QDir(dir.Root()).mkdir(QStringLiteral("elsewhere")));
  const QString path = dir.Write(QStringLiteral("plot.jpg"), NewContents());
  const QString other = dir.Path(QStringLiteral("elsewhere/copy.jpg"));
  ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  const struct stat before = StatOf(path);
  ReplaceFileContents(path, kEarlier);
  EXPECT_EQ(test::ReadAll(path), kEarlier);
  EXPECT_EQ(test::ReadAll(other), kEarlier);
  const struct stat after = StatOf(path);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("elsewhere"), QStringLiteral("plot.jpg")}));
  // A single name again: the file is replaced in one step, by a new file.
  ASSERT_EQ(::unlink(QFile::encodeName(other).constData()), 0);
  ReplaceFileContents(path, NewContents());
  EXPECT_EQ(test::ReadAll(path), NewContents());
  EXPECT_NE(StatOf(path).st_ino, before.st_ino);
}

TEST(ReplaceFileContents, WritesThroughSymbolicLinksAndKeepsThem) {
  test::ScratchDir dir;
  ASSERT_TRUE(QDir(dir.Root()).mkdir(QStringLiteral("pictures")));
  const QString target = dir.Write(QStringLiteral("pictures/plot.jpg"), kEarlier);
  // A relative link to a relative link: each is read from its own folder.
  ASSERT_TRUE(QFile::link(QStringLiteral("plot.jpg"), dir.Path(QStringLiteral("pictures/latest.jpg"))));
  ASSERT_TRUE(QFile::link(QStringLiteral("pictures/latest.jpg"), dir.Path(QStringLiteral("link.jpg"))));
  ReplaceFileContents(dir.Path(QStringLiteral("link.jpg")), NewContents());
  EXPECT_EQ(test::ReadAll(target), NewContents());
  EXPECT_TRUE(S_ISLNK(StatOf(dir.Path(QStringLiteral("link.jpg"))).st_mode));
  EXPECT_TRUE(S_ISLNK(StatOf(dir.Path(QStringLiteral("pictures/latest.jpg"))).st_mode));
  EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("link.jpg"), QStringLiteral("pictures")}));
  EXPECT_EQ(
      QDir(dir.Path(QStringLiteral("pictures"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
      (QStringList{QStringLiteral("latest.jpg"), QStringLiteral("plot.jpg")}));
}

TEST(ReplaceFileContents, LinkToAMissingFileCreatesThatFile) {
  test::ScratchDir dir;
  const QString absolute_target = dir.Path(QStringLiteral("made.jpg"));
  ASSERT_TRUE(QFile::link(absolute_target, dir.Path(QStringLiteral("link.jpg"))));
  ReplaceFileContents(dir.Path(QStringLiteral("link.jpg")), NewContents());
  EXPECT_EQ(test::ReadAll(absolute_target), NewContents());
  EXPECT_TRUE(S_ISLNK(StatOf(dir.Path(QStringLiteral("link.jpg"))).st_mode));
}

TEST(ReplaceFileContents, RelativePathAndLongNameWork) {
  test::ScratchDir dir;
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.Root()));
  const QString long_name = QString(250, u'p') + QStringLiteral(".jpg");  // 254 bytes, near the limit
  ReplaceFileContents(long_name, NewContents());
  ReplaceFileContents(QStringLiteral("short.jpg"), kEarlier);
  QDir::setCurrent(saved);
  EXPECT_EQ(test::ReadAll(dir.Path(long_name)), NewContents());
  EXPECT_EQ(test::ReadAll(dir.Path(QStringLiteral("short.jpg"))), kEarlier);
  EXPECT_EQ(Entries(dir).size(), 2);
}

TEST(FileReplacement, WithoutCommitNothingChanges) {
  test::ScratchDir dir;
  const QString path = dir.Write(QStringLiteral("data.csv"), kEarlier);
  const QString fresh = dir.Path(QStringLiteral("new.csv"));
  {
    FileReplacement replaced(path);
    replaced.Write(NewContents());
    FileReplacement created(fresh);
    created.Write(NewContents());
  }
  EXPECT_EQ(test::ReadAll(path), kEarlier);
  EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("data.csv")});
  ReplaceInPieces(dir.Path(QStringLiteral("empty.csv")), {}, {});  // a new, empty file
  EXPECT_TRUE(QFileInfo(dir.Path(QStringLiteral("empty.csv"))).isFile());
}

// What stands at the name instead of a regular file is refused before
// anything is written, and stays as it was: a pipe would block the writing
// or swallow it, a device would be replaced by a file (or written to).
TEST(ReplaceFileContents, OnlyRegularFilesAreWritten) {
  test::ScratchDir dir;
  const QString fifo = dir.Path(QStringLiteral("p.csv"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const QString device_link = dir.Path(QStringLiteral("out.csv"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device_link));
  const QString read_only = dir.Write(QStringLiteral("kept.csv"), kEarlier);
  ASSERT_EQ(::chmod(QFile::encodeName(read_only).constData(), 0444), 0);
  const struct {
    QString path;
    const char* reason;
  } cases[] = {{fifo, "it is a named pipe, not a regular file"},
               {device_link, "it is a device, not a regular file"},
               {read_only, "the file is read-only"}};
  for (const auto& c : cases) {
    const QString expected = QStringLiteral("Cannot create file %1: %2").arg(c.path, QLatin1String(c.reason));
    for (const bool in_pieces : {false, true}) {
      try {
        if (in_pieces) {
          ReplaceInPieces(c.path, NewContents(), {});
        } else {
          ReplaceFileContents(c.path, NewContents());
        }
        ADD_FAILURE() << "wrote " << c.path.toStdString();
      } catch (const FileError& error) {
        EXPECT_EQ(error.Action(), FileAction::Create);
        EXPECT_EQ(error.Message().toStdString(), expected.toStdString());
      }
    }
  }
  EXPECT_TRUE(S_ISFIFO(StatOf(fifo).st_mode));
  EXPECT_TRUE(S_ISLNK(StatOf(device_link).st_mode));
  EXPECT_TRUE(S_ISCHR(StatOf(QStringLiteral("/dev/null")).st_mode));
  EXPECT_EQ(test::ReadAll(read_only), kEarlier);
  EXPECT_EQ(Entries(dir),
            (QStringList{QStringLiteral("kept.csv"), QStringLiteral("out.csv"), QStringLiteral("p.csv")}));
}

// The messages in the window's language: the same path and reason.
TEST(FileError, ChineseText) {
  const struct {
    FileError error;
    const char* chinese;
  } cases[] = {
      {FileError(FileAction::Create, QStringLiteral("/x/p.csv"), FileProblem::Refused(FileKind::Pipe)),
       "无法创建文件 /x/p.csv：这是命名管道，不是普通文件"},
      {FileError(FileAction::Write, QStringLiteral("/x/d.csv"), FileProblem::System(ENOSPC)),
       "无法写入文件 /x/d.csv：磁盘已满"},
      // A line feed in the name keeps the message on its line.
      {FileError(FileAction::Create, QStringLiteral("/x/a\nb.png"), FileProblem::System(EACCES)),
       "无法创建文件 \"/x/a\\nb.png\"：权限不够"},
      {FileError(FileAction::Read, QStringLiteral("/x/s.qkt"), FileProblem::System(EPROTO)),
       "无法读取文件 /x/s.qkt：系统错误 71（Protocol error）"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.Text(Language::Chinese).toStdString(), std::string(c.chinese));
  EXPECT_EQ(cases[1].error.Message(), QStringLiteral("Cannot write file /x/d.csv: No space left on device"));
}

TEST(ReplaceFileContents, EmptyOrFolderLikePathCannotBeCreated) {
  test::ScratchDir dir;
  const std::pair<QString, const char*> cases[] = {
      {QString(), "No such file or directory"},
      {dir.Path(QStringLiteral("missing/")), "Is a directory"},  // a folder's name
      {dir.Root() + u'/', "it is a folder"}};
  for (const auto& [path, reason] : cases) {
    try {
      ReplaceFileContents(path, kEarlier);
      ADD_FAILURE() << "no error for '" << path.toStdString() << "'";
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.Message().toStdString(),
                QStringLiteral("Cannot create file %1: %2").arg(path, QLatin1String(reason)).toStdString());
    }
  }
  EXPECT_TRUE(Entries(dir).isEmpty());
}

}  // namespace
}  // namespace qkt
