#include "platform/file_replacement.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/file_names.h"

namespace qkt {
namespace {

// Links followed before giving up, as many as the system itself follows.
constexpr int kMaxLinks = 40;
// Keeps the temporary file's name within the system's limit for one name.
constexpr std::size_t kMaxTemporaryStem = 200;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kPermissionBits = 0777;
constexpr mode_t kNewFileBits = 0666;
// Staged contents are copied over the file in pieces of this size.
constexpr std::size_t kCopyPiece = std::size_t{1} << 20;

[[noreturn]] void Fail(FileAction action, const QString& path, FileProblem problem) {
  throw FileError(action, path, std::move(problem));
}

[[noreturn]] void CannotCreate(const QString& path, int error) {
  Fail(FileAction::Create, path, FileProblem::System(error));
}

[[noreturn]] void CannotWrite(const QString& path, int error) {
  Fail(FileAction::Write, path, FileProblem::System(error));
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
// would reach; a link to a missing file leads to that file's name. False,
// with the system's reason in `error`, when the path cannot be followed (a
// loop, an unreadable folder...).
bool ResolveLinks(std::string& path, struct stat& info, bool& exists, int& error) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    if (::lstat(path.c_str(), &info) != 0) {
      error = errno;
      exists = false;
      return error == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return true;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
      error = length < 0 ? errno : ENAMETOOLONG;
      return false;
    }
    std::string next(target, static_cast<std::size_t>(length));
    path = next.front() == '/' ? next : FolderPrefix(path) + next;
  }
  error = ELOOP;
  return false;
}

// Where writing through a path leads, and what is there now.
struct Target {
  std::string path;
  struct stat info {};
  bool exists = false;
};

// The file that writing through `path` would give new contents, checked: an
// existing one must be a regular file that the user may write and that its
// owner did not mark read-only (the super-user could write it, but should
// not). Throws FileError "Cannot create file" with the reason otherwise.
Target CheckedTarget(const QString& path) {
  if (path.isEmpty()) CannotCreate(path, ENOENT);
  Target target;
  target.path = NativePath(path).toStdString();
  int error = 0;
  if (!ResolveLinks(target.path, target.info, target.exists, error)) CannotCreate(path, error);
  if (!target.exists && FileName(target.path).empty()) CannotCreate(path, EISDIR);
  if (!target.exists) return target;
  const FileKind kind = FileKindOf(target.info.st_mode);
  if (kind != FileKind::Regular) Fail(FileAction::Create, path, FileProblem::Refused(kind));
  if ((target.info.st_mode & kWriteBits) == 0) Fail(FileAction::Create, path, FileProblem::ReadOnly());
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) CannotCreate(path, errno);
  return target;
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

// A uniquely named file made from a template ending in XXXXXX; removed again unless kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string name_template) : path_(std::move(name_template)) {
    descriptor_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (descriptor_ < 0) error_ = errno;
  }
  ~TemporaryFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (Created() && !kept_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Created() const { return descriptor_ >= 0 || closed_; }
  // Why it could not be made.
  int Error() const { return error_; }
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
  int error_ = 0;
  bool closed_ = false;
  bool kept_ = false;
};

// A temporary file beside the target, named after it.
std::unique_ptr<TemporaryFile> TemporaryBeside(const std::string& target) {
  return std::make_unique<TemporaryFile>(FolderPrefix(target) + "." + FileName(target).substr(0, kMaxTemporaryStem) +
                                         ".XXXXXX");
}

// Gives a temporary file that is to take the place of `existing` (null: of
// no file) its owner and permission bits.
void TakeOverAttributes(int descriptor, const struct stat* existing) {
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
}

void WriteAll(const QString& path, int descriptor, const char* data, std::size_t size, const WriteCall& write) {
  std::size_t left = size;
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

// Renames the written and closed temporary file over the target. False,
// with nothing changed, when the folder refuses (a folder with the sticky
// bit, such as /tmp, where an existing target of another owner may not be
// replaced).
bool RenameOver(const QString& path, TemporaryFile& temporary, const Target& target) {
  if (::rename(temporary.Path().c_str(), target.path.c_str()) != 0) {
    const int error = errno;
    if (target.exists && (error == EPERM || error == EACCES)) return false;
    CannotWrite(path, error);
  }
  temporary.Keep();
  SyncFolder(FolderPrefix(target.path));
  return true;
}

// Writes the contents to a temporary file beside the target and renames it
// over the target. False, with nothing changed and nothing left behind, when
// the folder refuses: the temporary file cannot be made there (its reason in
// `error`), or the renaming is refused (RenameOver).
bool ReplaceThroughTemporary(const QString& path, const Target& target, const QByteArray& contents,
                             const WriteCall& write, int& error) {
  const std::unique_ptr<TemporaryFile> temporary = TemporaryBeside(target.path);
  if (!temporary->Created()) {
    error = temporary->Error();
    return false;
  }
  TakeOverAttributes(temporary->Descriptor(), target.exists ? &target.info : nullptr);
  WriteAll(path, temporary->Descriptor(), contents.constData(), static_cast<std::size_t>(contents.size()), write);
  if (::fsync(temporary->Descriptor()) != 0 && errno != EINVAL) CannotWrite(path, errno);
  if (const int close_error = temporary->Close()) CannotWrite(path, close_error);
  return RenameOver(path, *temporary, target);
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

// Writes every byte of the new contents to the descriptor it is given.
using ContentsWriter = std::function<void(int descriptor)>;

// Gives the existing regular file `target` new contents of `size` bytes in
// place: the same file, so its owner, permissions, extended attributes and
// every hard link to it stay as they are. The bytes are all written down
// (in memory, or staged in a file) before the file is touched, so a failed
// encoding never reaches it; a file size limit or a full disk or quota is
// found out before the first byte is written (the room is reserved where the
// file system can), so those leave the file as it was too. The new bytes
// overwrite the old from the start and the rest is cut off afterwards: the
// file is never seen empty. Only an error part-way through the writing
// itself (an I/O error, or a full disk where no room could be reserved)
// leaves it damaged; the error says so.
void RewriteInPlace(const QString& path, const Target& target, std::int64_t size, const ContentsWriter& write_all) {
  // O_NOFOLLOW and O_NONBLOCK: should the name have become a link or a pipe
  // since it was looked at, opening fails or returns at once, and the check
  // below refuses it.
  Descriptor file(::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (file.Get() < 0) CannotCreate(path, errno);
  struct stat opened {};
  if (::fstat(file.Get(), &opened) != 0) CannotCreate(path, errno);
  if (!S_ISREG(opened.st_mode)) Fail(FileAction::Create, path, FileProblem::Refused(FileKindOf(opened.st_mode)));
  // Another file has taken the name since it was looked at.
  if (opened.st_dev != target.info.st_dev || opened.st_ino != target.info.st_ino) CannotCreate(path, ESTALE);

  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    CannotWrite(path, EFBIG);
  }
  if (size > 0) {
    int result = 0;
    do {
      result = ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    // A file system that cannot reserve room (EOPNOTSUPP) leaves it to the writing.
    if (result != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) CannotWrite(path, errno);
  }

  write_all(file.Get());
  if (::ftruncate(file.Get(), static_cast<off_t>(size)) != 0) CannotWrite(path, errno);
  if (::fsync(file.Get()) != 0 && errno != EINVAL) CannotWrite(path, errno);
  if (const int error = file.Close()) CannotWrite(path, error);
}

// Copies the `size` bytes staged in the file open at `staged` over the target in place.
void CopyInPlace(const QString& path, const Target& target, int staged, std::int64_t size, const WriteCall& write) {
  RewriteInPlace(path, target, size, [&](int descriptor) {
    std::vector<char> piece(kCopyPiece);
    std::int64_t offset = 0;
    while (offset < size) {
      const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(size - offset, kCopyPiece));
      const ssize_t got = ::pread(staged, piece.data(), wanted, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) CannotWrite(path, got < 0 ? errno : EIO);
      WriteAll(path, descriptor, piece.data(), static_cast<std::size_t>(got), write);
      offset += got;
    }
  });
}

}  // namespace

void ReplaceFileContents(const QString& path, const QByteArray& contents, const WriteCall& write) {
  const Target target = CheckedTarget(path);
  const auto size = static_cast<std::int64_t>(contents.size());
  const ContentsWriter write_all = [&](int descriptor) {
    WriteAll(path, descriptor, contents.constData(), static_cast<std::size_t>(contents.size()), write);
  };
  // A file with other hard links is rewritten in place: replacing it by a new
  // file would leave the other names holding the old picture, while saving
  // over a file is expected to change that file, under every name it has.
  if (target.exists && target.info.st_nlink > 1) {
    RewriteInPlace(path, target, size, write_all);
    return;
  }
  int error = 0;
  if (ReplaceThroughTemporary(path, target, contents, write, error)) return;
  if (!target.exists) CannotCreate(path, error);
  // A file the user may write, in a folder where a new file cannot be made
  // (or this one not be replaced), is rewritten in place too.
  RewriteInPlace(path, target, size, write_all);
}

struct FileReplacement::State {
  QString path;
  WriteCall write;
  Target target;
  std::unique_ptr<TemporaryFile> temporary;
  // The pieces are staged, to be copied over the target at Commit.
  bool in_place = false;
  std::int64_t written = 0;
};

FileReplacement::FileReplacement(const QString& path, WriteCall write) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.path = path;
  s.write = std::move(write);
  s.target = CheckedTarget(path);
  s.in_place = s.target.exists && s.target.info.st_nlink > 1;
  s.temporary = TemporaryBeside(s.target.path);
  if (!s.temporary->Created()) {
    if (!s.target.exists) CannotCreate(path, s.temporary->Error());
    // The folder takes no new file: the pieces wait in the system's temporary folder.
    s.in_place = true;
    const QByteArray folder = NativePath(QDir::tempPath());
    s.temporary = std::make_unique<TemporaryFile>(folder.toStdString() + "/.qktplot-staging.XXXXXX");
    if (!s.temporary->Created()) CannotCreate(path, s.temporary->Error());
  }
  if (!s.in_place) TakeOverAttributes(s.temporary->Descriptor(), s.target.exists ? &s.target.info : nullptr);
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::Write(const char* data, std::size_t size) {
  State& s = *state_;
  if (s.temporary == nullptr || s.temporary->Descriptor() < 0) CannotWrite(s.path, EBADF);
  WriteAll(s.path, s.temporary->Descriptor(), data, size, s.write);
  s.written += static_cast<std::int64_t>(size);
}

void FileReplacement::Commit() {
  State& s = *state_;
  if (s.temporary == nullptr || s.temporary->Descriptor() < 0) CannotWrite(s.path, EBADF);
  const int staged = s.temporary->Descriptor();
  if (!s.in_place) {
    if (::fsync(staged) != 0 && errno != EINVAL) CannotWrite(s.path, errno);
    // Reopened for reading, should the folder refuse the renaming.
    Descriptor reread(::open(s.temporary->Path().c_str(), O_RDONLY | O_CLOEXEC));
    if (const int error = s.temporary->Close()) CannotWrite(s.path, error);
    if (RenameOver(s.path, *s.temporary, s.target)) return;
    if (reread.Get() < 0) CannotWrite(s.path, EACCES);
    CopyInPlace(s.path, s.target, reread.Get(), s.written, s.write);
    return;
  }
  CopyInPlace(s.path, s.target, staged, s.written, s.write);
  s.temporary.reset();  // the staged copy goes
}

}  // namespace qkt
