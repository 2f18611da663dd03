#include "platform/file_replacement.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errors.h"

namespace qkt {
namespace {

// Links followed before giving up, as many as the system itself follows.
constexpr int kMaxLinks = 40;
// Keeps the temporary file's name within the system's limit for one name.
constexpr std::size_t kMaxTemporaryStem = 200;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kNewFileBits = 0666;

[[noreturn]] void CannotCreate(const QString& path) {
  throw PlatformError(QString::fromLatin1(messages::kCannotCreateFile).arg(path));
}

[[noreturn]] void CannotWrite(const QString& path, int error) {
  // One arg() call for both, so a "%2" inside the path stays as it is.
  throw PlatformError(QString::fromLatin1(messages::kCannotWriteFile).arg(path, qt_error_string(error)));
}

// Everything up to and including the last '/', empty for a bare name.
std::string FolderPrefix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the file that writing through it
// would reach; a link to a missing file leads to that file's name. False when
// the path cannot be followed (a loop, an unreadable folder...).
bool ResolveLinks(std::string& path, struct stat& info, bool& exists) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    if (::lstat(path.c_str(), &info) != 0) {
      exists = false;
      return errno == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return false;
    std::string next(target, static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : FolderPrefix(path) + next;
  }
  return false;
}

// The process's file creation mask, read without changing it.
mode_t CurrentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    while (!status.atEnd()) {
      const QByteArray line = status.readLine();
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return static_cast<mode_t>(mask);
      }
    }
  }
  const mode_t mask = ::umask(022);  // older systems: set and put back at once
  ::umask(mask);
  return mask;
}

// A uniquely named file made beside the target; removed again unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name_template) : path_(std::move(name_template)) {
    descriptor_ = ::mkostemp(path_.data(), O_CLOEXEC);
  }
  ~TemporaryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (Created() && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Created() const { return descriptor_ >= 0 || closed_; }
  int Descriptor() const { return descriptor_; }
  const std::string& Path() const { return path_; }
  // Closes the file; the system's error number, or 0.
  int Close() {
    const int result = ::close(descriptor_);
    const int error = errno;
    descriptor_ = -1;
    closed_ = true;
    // After EINTR the descriptor is gone on this system and the data was handed over.
    return result == 0 || error == EINTR ? 0 : error;
  }
  // The file has taken the target's name: nothing to remove any more.
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int descriptor_ = -1;
  bool closed_ = false;
  bool kept_ = false;
};

void WriteAll(const QString& path, int descriptor, const QByteArray& contents, const WriteCall& write) {
  const char* data = contents.constData();
  auto left = static_cast<std::size_t>(contents.size());
  while (left > 0) {
    const ssize_t written = write ? write(descriptor, data, left) : ::write(descriptor, data, left);
    const int error = errno;
    if (written < 0) {
      if (error == EINTR) continue;
      CannotWrite(path, error);
    }
    // A write that makes no progress would loop for ever: the disk is full.
    if (written == 0) CannotWrite(path, ENOSPC);
    if (static_cast<std::size_t>(written) > left) CannotWrite(path, EIO);
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

// Puts a new name in `prefix` (the folder, with its '/'; empty for the
// current one) on the disk; the file is in place whatever this answers.
void SyncFolder(const std::string& prefix) {
  const std::string folder = prefix.empty() ? std::string(".") : prefix;
  const int folder_descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_descriptor >= 0) {
    ::fsync(folder_descriptor);
    ::close(folder_descriptor);
  }
}

// Writes the contents to a temporary file beside `target` and renames it over
// the target. False, with nothing changed and nothing left behind, when the
// folder refuses: the temporary file cannot be made there, or (a folder with
// the sticky bit, such as /tmp) an existing target of another owner may not
// be replaced. `existing` describes the target, or is null when there is none.
bool ReplaceThroughTemporary(const QString& path, const std::string& target, const struct stat* existing,
                             const QByteArray& contents, const WriteCall& write) {
  const std::string prefix = FolderPrefix(target);
  TemporaryFile temporary(prefix + "." + FileName(target).substr(0, kMaxTemporaryStem) + ".XXXXXX");
  if (!temporary.Created()) return false;
  const int descriptor = temporary.Descriptor();
  if (existing != nullptr) {
    if ((existing->st_uid != ::geteuid() || existing->st_gid != ::getegid()) &&
        ::fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
      // Not allowed to give the file away: it stays ours, with the old permissions.
    }
    if (::fchmod(descriptor, existing->st_mode & kPermissionBits) != 0) {
      // A file system without permission bits: the file keeps what it was given.
    }
  } else if (::fchmod(descriptor, kNewFileBits & ~CurrentUmask()) != 0) {
    // As above.
  }

  WriteAll(path, descriptor, contents, write);
  if (::fsync(descriptor) != 0 && errno != EINVAL) CannotWrite(path, errno);
  if (const int error = temporary.Close()) CannotWrite(path, error);
  if (::rename(temporary.Path().c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (existing != nullptr && (error == EPERM || error == EACCES)) return false;
    CannotWrite(path, error);
  }
  temporary.Keep();
  SyncFolder(prefix);
  return true;
}

// An open descriptor, closed when it goes out of scope unless closed before.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return descriptor_; }
  // Closes it; the system's error number, or 0 (as TemporaryFile::Close).
  int Close() {
    const int result = ::close(descriptor_);
    const int error = errno;
    descriptor_ = -1;
    return result == 0 || error == EINTR ? 0 : error;
  }

 private:
  int descriptor_;
};

// Gives the existing regular file `target` (described by `existing`) the new
// contents in place: the same file, so its owner, permissions, extended
// attributes and every hard link to it stay as they are. The bytes are all
// in memory before the file is touched, so a failed encoding never reaches
// it; a file size limit or a full disk or quota is found out before the
// first byte is written (the room is reserved where the file system can), so
// those leave the file as it was too. The new bytes overwrite the old from
// the start and the rest is cut off afterwards: the file is never seen empty.
// Only an error part-way through the writing itself (an I/O error, or a full
// disk where no room could be reserved) leaves it damaged; the error says so.
void RewriteInPlace(const QString& path, const std::string& target, const struct stat& existing,
                    const QByteArray& contents, const WriteCall& write) {
  // O_NOFOLLOW and O_NONBLOCK: should the name have become a link or a pipe
  // since it was looked at, opening fails or returns at once, and the check
  // below refuses it.
  Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.Get() < 0) CannotCreate(path);
  struct stat opened {};
  if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != existing.st_dev ||
      opened.st_ino != existing.st_ino) {
    CannotCreate(path);
  }

  const auto size = static_cast<off_t>(contents.size());
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    CannotWrite(path, EFBIG);
  }
  if (size > 0) {
    int result = 0;
    do {
      result = ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, size);
    } while (result != 0 && errno == EINTR);
    // A file system that cannot reserve room (EOPNOTSUPP) leaves it to the writing.
    if (result != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) CannotWrite(path, errno);
  }

  WriteAll(path, file.Get(), contents, write);
  if (::ftruncate(file.Get(), size) != 0) CannotWrite(path, errno);
  if (::fsync(file.Get()) != 0 && errno != EINVAL) CannotWrite(path, errno);
  if (const int error = file.Close()) CannotWrite(path, error);
}

}  // namespace

void ReplaceFileContents(const QString& path, const QByteArray& contents, const WriteCall& write) {
  if (path.isEmpty()) CannotCreate(path);
  std::string target = QFile::encodeName(path).toStdString();
  struct stat info {};
  bool exists = false;
  if (!ResolveLinks(target, info, exists)) CannotCreate(path);
  if (FileName(target).empty()) CannotCreate(path);
  if (!exists) {
    if (!ReplaceThroughTemporary(path, target, nullptr, contents, write)) CannotCreate(path);
    return;
  }
  // Only a regular file is replaced; a read-only one is refused even where
  // the super-user could write it, as its owner marked it so.
  if (!S_ISREG(info.st_mode) || (info.st_mode & kWriteBits) == 0 ||
      ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    CannotCreate(path);
  }
  // A file with other hard links is rewritten in place: replacing it by a new
  // file would leave the other names holding the old picture, while saving
  // over a file is expected to change that file, under every name it has.
  if (info.st_nlink > 1) {
    RewriteInPlace(path, target, info, contents, write);
    return;
  }
  // A file the user may write, in a folder where a new file cannot be made
  // (or this one not be replaced), is rewritten in place too.
  if (!ReplaceThroughTemporary(path, target, &info, contents, write)) {
    RewriteInPlace(path, target, info, contents, write);
  }
}

}  // namespace qkt
