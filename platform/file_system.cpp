#include "platform/file_system.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qkt {

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray native = QFile::encodeName(path);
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

FileIdentity IdentityOf(const QString& path) {
  if (path.isEmpty()) return {};
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  return ::stat(native.constData(), &info) == 0 ? IdentityFrom(info) : FileIdentity{};
}

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const QString& path) {
  Close();
  if (path.isEmpty()) return false;
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that opening a pipe without a writer cannot hang.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  descriptor_ = fd;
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

}  // namespace qkt
