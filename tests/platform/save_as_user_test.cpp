// Saving a picture as an unprivileged user, where the folder's and the file's
// permissions decide how the file gets its new contents. Permission bits do
// not stop root, so the save runs in save_jpeg_program, started as the user
// "nobody" through runuser; only root may start it so, and the tests are
// skipped (and reported so by ctest) when not run as root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/jpeg_image.h"
#include "tests/platform/jpeg_test_support.h"
#include "tests/support/test_files.h"

namespace qkt {
namespace {

enum class Owner { Root, User };

enum class Outcome {
  InPlace,       // saved; the same file (inode, owner, mode, links) holds the new picture
  Replaced,      // saved; a new file took the name, with the old one's mode
  CannotCreate,  // "Cannot create file <path>: <reason>"; the folder and the file as they were
  EncoderFails,  // "Cannot write file <path>: <the encoder's reason>"; as they were
};

struct UserSaveCase {
  const char* name;
  Owner folder_owner;
  mode_t folder_mode;
  bool file_exists;
  Owner file_owner;
  mode_t file_mode;
  bool second_link;  // a hard link "other.jpg" beside the file
  bool picture;      // false: no picture, so the encoder fails
  Outcome expected;
};

void PrintTo(const UserSaveCase& c, std::ostream* os) { *os << c.name; }

struct FileState {
  bool exists = false;
  ino_t inode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  QByteArray bytes;
};

FileState StateOf(const QString& path) {
  FileState state;
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return state;
  state = {true, info.st_ino, info.st_uid, info.st_gid, info.st_mode & 07777, info.st_nlink, test::ReadAll(path)};
  return state;
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool SetOwnerAndMode(const QString& path, uid_t uid, gid_t gid, mode_t mode) {
  const QByteArray native = QFile::encodeName(path);
  return ::chown(native.constData(), uid, gid) == 0 && ::chmod(native.constData(), mode) == 0;
}

// A picture with detail in both directions, so that a wrong encoding shows.
QImage TestPicture() {
  QImage picture(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x * 2, y * 3, (x ^ y) & 0xff));
  }
  return picture;
}

struct ProgramRun {
  int exit_code = -1;  // -1: crashed or did not finish
  QString err;
};

class SaveAsUser : public ::testing::TestWithParam<UserSaveCase> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "not run as root: these tests save as the user nobody through runuser, which only root "
                      "may do (permission bits do not stop root itself)";
    }
    runuser_ = QStandardPaths::findExecutable(
        QStringLiteral("runuser"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    ASSERT_FALSE(runuser_.isEmpty()) << "runuser (util-linux) is not installed";
    const passwd* user = ::getpwnam("nobody");
    ASSERT_NE(user, nullptr) << "the system has no user nobody";
    user_uid_ = user->pw_uid;
    user_gid_ = user->pw_gid;
    // Under /tmp, which every user may pass through, whatever TMPDIR says.
    ASSERT_TRUE(root_.isValid());
    ASSERT_TRUE(SetOwnerAndMode(root_.path(), 0, 0, 0755));
    // The program is copied beside the files: the build tree may lie in a
    // folder the user may not enter.
    program_ = root_.filePath(QStringLiteral("save_jpeg_program"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QKT_SAVE_JPEG_PROGRAM), program_));
    ASSERT_TRUE(SetOwnerAndMode(program_, 0, 0, 0755));
    picture_file_ = root_.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(TestPicture().save(picture_file_));
    ASSERT_TRUE(SetOwnerAndMode(picture_file_, 0, 0, 0644));
  }

  uid_t UidOf(Owner owner) const { return owner == Owner::Root ? 0 : user_uid_; }
  gid_t GidOf(Owner owner) const { return owner == Owner::Root ? 0 : user_gid_; }

  ProgramRun SaveAsTheUser(const QString& picture, const QString& target) {
    QProcess process;
    process.setWorkingDirectory(root_.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LSAN_OPTIONS"));  // its suppression file may be out of the user's reach
    process.setProcessEnvironment(environment);
    process.start(runuser_,
                  {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program_, picture, target});
    ProgramRun run;
    // Only a guard against a hang: a save of this picture takes milliseconds.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
      run.exit_code = process.exitCode();
    }
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
  }

  QTemporaryDir root_{QStringLiteral("/tmp/qkt-save-as-user-XXXXXX")};
  QString runuser_;
  QString program_;
  QString picture_file_;
  uid_t user_uid_ = 0;
  gid_t user_gid_ = 0;
};

TEST_P(SaveAsUser, FolderAndFilePermissionsDecideHowTheFileIsWritten) {
  const UserSaveCase& c = GetParam();
  const QString folder = root_.filePath(QStringLiteral("pictures"));
  ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("pictures")));
  const QString path = folder + QStringLiteral("/plot.jpg");
  const QString other = folder + QStringLiteral("/other.jpg");
  if (c.file_exists) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the earlier picture, longer than nothing");
    file.close();
    ASSERT_TRUE(SetOwnerAndMode(path, UidOf(c.file_owner), GidOf(c.file_owner), c.file_mode));
    if (c.second_link) {
      ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    }
  }
  ASSERT_TRUE(SetOwnerAndMode(folder, UidOf(c.folder_owner), GidOf(c.folder_owner), c.folder_mode));
  const FileState before = StateOf(path);
  const QStringList entries_before = Entries(folder);

  const ProgramRun run = SaveAsTheUser(c.picture ? picture_file_ : QStringLiteral("-"), path);

  const FileState after = StateOf(path);
  QStringList entries_expected = entries_before;
  if (!before.exists && after.exists) entries_expected = QStringList{QStringLiteral("plot.jpg")};
  EXPECT_EQ(Entries(folder), entries_expected) << "no temporary file is left, nothing else appears";
  switch (c.expected) {
    case Outcome::InPlace:
    case Outcome::Replaced: {
      ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
      EXPECT_EQ(run.err, QString());
      // The very bytes SaveJpeg writes for the picture here, as root.
      const QString expected_file = root_.filePath(QStringLiteral("expected.jpg"));
      SaveJpeg(TestPicture(), expected_file);
      EXPECT_EQ(after.bytes, test::ReadAll(expected_file));
      test::DecodedJpeg decoded;
      std::string error;
      ASSERT_TRUE(test::DecodeJpeg(after.bytes, decoded, error)) << error;
      EXPECT_EQ(decoded.width, 120);
      EXPECT_EQ(decoded.height, 80);
      if (before.exists) {
        EXPECT_EQ(after.mode, before.mode);
      } else {
        EXPECT_EQ(after.uid, user_uid_) << "the new file is the user's";
      }
      if (c.expected == Outcome::InPlace) {
        EXPECT_EQ(after.inode, before.inode) << "the same file was written";
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.links, before.links);
      } else {
        EXPECT_NE(after.inode, before.inode) << "a new file took the name in one step";
      }
      if (c.second_link) {
        EXPECT_EQ(StateOf(other).bytes, after.bytes) << "the other name shows the new picture";
      }
      break;
    }
    case Outcome::CannotCreate:
    case Outcome::EncoderFails: {
      // A file without write bits is read-only whoever asks; otherwise the system refuses.
      const QString reason = c.file_exists && (c.file_mode & 0222) == 0 ? QStringLiteral("the file is read-only")
                                                                        : QStringLiteral("Permission denied");
      const QString message = c.expected == Outcome::CannotCreate
                                  ? QStringLiteral("Cannot create file %1: %2").arg(path, reason)
                                  : QString::fromLatin1(messages::kCannotWriteFile)
                                        .arg(path, QStringLiteral("Empty JPEG image (DNL not supported)"));
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.err, message + u'\n');
      EXPECT_EQ(after.exists, before.exists);
      EXPECT_EQ(after.inode, before.inode);
      EXPECT_EQ(after.bytes, before.bytes);
      break;
    }
  }
}

constexpr bool kFile = true;
constexpr bool kNoFile = false;
constexpr bool kLinked = true;
constexpr bool kSingle = false;
constexpr bool kPicture = true;
constexpr bool kNoPicture = false;

INSTANTIATE_TEST_SUITE_P(Table, SaveAsUser,
                         ::testing::Values(
                             // The folder refuses new files: a file the user may write is rewritten in place.
                             UserSaveCase{"ClosedFolderOwnFile", Owner::Root, 0755, kFile, Owner::User, 0644, kSingle,
                                          kPicture, Outcome::InPlace},
                             UserSaveCase{"ClosedFolderFileAnyoneMayWrite", Owner::Root, 0755, kFile, Owner::Root, 0666,
                                          kSingle, kPicture, Outcome::InPlace},
                             UserSaveCase{"ClosedFolderLinkedFile", Owner::Root, 0755, kFile, Owner::User, 0644,
                                          kLinked, kPicture, Outcome::InPlace},
                             // ... and a file the user may not write stays as it was.
                             UserSaveCase{"ClosedFolderFileOfAnother", Owner::Root, 0755, kFile, Owner::Root, 0644,
                                          kSingle, kPicture, Outcome::CannotCreate},
                             UserSaveCase{"ClosedFolderOwnReadOnlyFile", Owner::Root, 0755, kFile, Owner::User, 0444,
                                          kSingle, kPicture, Outcome::CannotCreate},
                             UserSaveCase{"ClosedFolderNoFile", Owner::Root, 0755, kNoFile, Owner::User, 0, kSingle,
                                          kPicture, Outcome::CannotCreate},
                             // A failed encoding never reaches the file, in place or not.
                             UserSaveCase{"ClosedFolderEncoderFails", Owner::Root, 0755, kFile, Owner::User, 0644,
                                          kSingle, kNoPicture, Outcome::EncoderFails},
                             // The user's own folder: the file is replaced in one step...
                             UserSaveCase{"OwnFolderOwnFile", Owner::User, 0755, kFile, Owner::User, 0640, kSingle,
                                          kPicture, Outcome::Replaced},
                             UserSaveCase{"OwnFolderNoFile", Owner::User, 0755, kNoFile, Owner::User, 0, kSingle,
                                          kPicture, Outcome::Replaced},
                             // ... unless it has another hard link, which is kept and shows the new picture.
                             UserSaveCase{"OwnFolderLinkedFile", Owner::User, 0755, kFile, Owner::User, 0644, kLinked,
                                          kPicture, Outcome::InPlace},
                             // A folder like /tmp lets the user make files but not replace another's.
                             UserSaveCase{"StickyFolderFileOfAnother", Owner::Root, 01777, kFile, Owner::Root, 0666,
                                          kSingle, kPicture, Outcome::InPlace}),
                         [](const ::testing::TestParamInfo<UserSaveCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace qkt
