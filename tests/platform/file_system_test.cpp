// Which file a path names, whether writing one path would overwrite another
// file read, and reading only regular files, at once.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

TEST(InputOverwrittenBy, TheSameFileHoweverItIsNamed) {
  const test::ScratchDir dir;
  const QString data = dir.Write(QStringLiteral("a.dat"), "1 2 3 4\n5\n");
  const QString other = dir.Write(QStringLiteral("b.dat"), "1 2 3 4\n6\n");
  ASSERT_TRUE(QFile::link(data, dir.Path(QStringLiteral("pic.png"))));
  ASSERT_EQ(::link(Native(data).constData(), Native(dir.Path(QStringLiteral("d.csv"))).constData()), 0);
  QDir::setCurrent(dir.Root());
  const QStringList inputs{other, QStringLiteral("a.dat")};
  const struct {
    QString output;
    std::optional<QString> input;
  } cases[] = {
      {dir.Path(QStringLiteral("pic.png")), QStringLiteral("a.dat")},           // a symbolic link to it
      {dir.Path(QStringLiteral("d.csv")), QStringLiteral("a.dat")},             // another hard link
      {dir.Root() + QStringLiteral("/./x/../a.dat"), QStringLiteral("a.dat")},  // another spelling
      {dir.Path(QStringLiteral("new.png")), std::nullopt},                      // no file yet
      {dir.Path(QStringLiteral("b.dat")), other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InputOverwrittenBy(c.output, inputs), c.input) << c.output.toStdString();
  }
  // Neither there yet: the same name is the same file to be.
  EXPECT_EQ(InputOverwrittenBy(QStringLiteral("later.dat"), {dir.Path(QStringLiteral("later.dat"))}),
            dir.Path(QStringLiteral("later.dat")));
  try {
    RefuseOverwritingInputs(dir.Path(QStringLiteral("pic.png")), inputs);
    ADD_FAILURE() << "no refusal";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Message().toStdString(),
              QStringLiteral("Cannot create file %1: it is the data file a.dat, which it would overwrite")
                  .arg(dir.Path(QStringLiteral("pic.png")))
                  .toStdString());
    EXPECT_EQ(error.Text(Language::Chinese).toStdString(),
              QStringLiteral("无法创建文件 %1：它就是要读的数据文件 a.dat，写入会毁掉它")
                  .arg(dir.Path(QStringLiteral("pic.png")))
                  .toStdString());
  }
  QDir::setCurrent(QDir::tempPath());
}

// What stands at a path instead of a regular file is refused at once, with its kind.
TEST(ReadWholeFile, OnlyARegularFileIsRead) {
  const test::ScratchDir dir;
  const QString fifo = dir.Path(QStringLiteral("f.qkt"));
  ASSERT_EQ(::mkfifo(Native(fifo).constData(), 0644), 0);
  const QString socket_path = dir.Path(QStringLiteral("s.qkt"));
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socket_native = Native(socket_path);
  const bool socket_made = socket_fd >= 0 && static_cast<std::size_t>(socket_native.size()) < sizeof address.sun_path;
  if (socket_made) {
    std::copy(socket_native.begin(), socket_native.end(), address.sun_path);
    ASSERT_EQ(::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  }
  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {fifo, "it is a named pipe, not a regular file"},
      {QStringLiteral("/dev/zero"), "it is a device, not a regular file"},
      {dir.Root(), "it is a folder"},
      {dir.Path(QStringLiteral("missing.qkt")), "No such file or directory"},
  };
  for (const auto& c : cases) {
    try {
      ReadWholeFile(c.path, 100);
      ADD_FAILURE() << "read " << c.path.toStdString();
    } catch (const FileError& error) {
      EXPECT_EQ(error.Action(), FileAction::Read);
      EXPECT_EQ(error.Message().toStdString(),
                QStringLiteral("Cannot read file %1: %2").arg(c.path, QLatin1String(c.reason)).toStdString());
    }
  }
  if (socket_made) {
    InputFile file;
    EXPECT_FALSE(file.Open(socket_path));
    EXPECT_EQ(file.Problem().kind, FileKind::Socket);
  }
  if (socket_fd >= 0) ::close(socket_fd);

  const QString text = dir.Write(QStringLiteral("s.txt"), QByteArray(300, 'x'));
  EXPECT_EQ(ReadWholeFile(text, 1000), QByteArray(300, 'x'));
  EXPECT_EQ(ReadWholeFile(text, 299).size(), 300);  // one more than the limit: too large
  EXPECT_EQ(ReadWholeFile(text, 300).size(), 300);
}

}  // namespace
}  // namespace qkt
