#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_names.h"

namespace qkt {

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray native = NativePath(path);
  struct stat info {};
  return ::stat(native.constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

namespace {

FileIdentity IdentityFrom(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return {};
  return {true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size)};
}

}  // namespace

namespace {

QString CleanAbsolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

std::optional<QString> InputOverwrittenBy(const QString& output, const QStringList& inputs) {
  const FileIdentity written = IdentityOf(output);
  const QString key = CleanAbsolute(output);
  for (const QString& input : inputs) {
    if (written.exists ? IdentityOf(input).SameFile(written) : CleanAbsolute(input) == key) return input;
  }
  return std::nullopt;
}

void RefuseOverwritingInputs(const QString& output, const QStringList& inputs) {
  if (const std::optional<QString> input = InputOverwrittenBy(output, inputs)) {
    throw FileError(FileAction::Create, output, FileProblem::IsInput(*input));
  }
}

FileIdentity IdentityOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QByteArray native = NativePath(path);
  struct stat info {};
  return ::stat(native.constData(), &info) == 0 ? IdentityFrom(info) : FileIdentity{};
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const QString& path) {
  Close();
  if (path.isEmpty()) {
    problem_ = FileProblem::System(ENOENT);
    return false;
  }
  const QByteArray native = NativePath(path);
  // Non-blocking, so that opening a pipe without a writer cannot hang.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    // A socket cannot be opened at all: say what it is rather than ENXIO.
    struct stat info {};
    const bool other_kind = ::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode);
    problem_ = other_kind ? FileProblem::Refused(FileKindOf(info.st_mode)) : FileProblem::System(error);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    problem_ = FileProblem::System(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    problem_ = FileProblem::Refused(FileKindOf(info.st_mode));
    ::close(fd);
    return false;
  }
  descriptor_ = fd;
  problem_ = {};
  return true;
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  if (descriptor_ < 0) return 0;
  for (;;) {
    const ssize_t got = ::read(descriptor_, buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

bool InputFile::Rewind() { return descriptor_ >= 0 && ::lseek(descriptor_, 0, SEEK_SET) == 0; }

bool InputFile::Seek(std::int64_t offset) {
  return descriptor_ >= 0 && offset >= 0 && ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) == offset;
}

std::size_t InputFile::ReadAt(std::int64_t offset, char* buffer, std::size_t size) const {
  if (descriptor_ < 0 || offset < 0) return 0;
  for (;;) {
    const ssize_t got = ::pread(descriptor_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return 0;
  }
}

FileIdentity InputFile::Identity() const {
  struct stat info {};
  return descriptor_ >= 0 && ::fstat(descriptor_, &info) == 0 ? IdentityFrom(info) : FileIdentity{};
}

void InputFile::Close() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
}

QByteArray ReadWholeFile(const QString& path, std::int64_t limit) {
  InputFile file;
  if (!file.Open(path)) throw FileError(FileAction::Read, path, file.Problem());
  constexpr std::int64_t kPiece = std::int64_t{1} << 16;
  QByteArray bytes;
  while (bytes.size() <= limit) {
    const qsizetype before = bytes.size();
    const std::int64_t wanted = std::min<std::int64_t>(kPiece, limit + 1 - before);
    bytes.resize(before + static_cast<qsizetype>(wanted));
    errno = 0;
    const std::size_t got = file.Read(bytes.data() + before, static_cast<std::size_t>(wanted));
    const int error = errno;
    bytes.resize(before + static_cast<qsizetype>(got));
    if (got == 0) {
      if (error != 0) throw FileError(FileAction::Read, path, FileProblem::System(error));
      break;
    }
  }
  return bytes;
}

}  // namespace qkt
