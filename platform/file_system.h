#pragma once
// Reading files: whether a path names a file, which file it is, and a file
// opened for reading. Writing them is file_replacement.h's.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/file_error.h"

namespace qkt {

// True when `path` names an existing file that is not a folder.
bool FileExists(const QString& path);

// Which file a path names, and how long it is: enough to tell a file that
// grew from one that was replaced. `exists` is false for a missing path.
struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  // The same file, whatever its size.
  bool SameFile(const FileIdentity& other) const {
    return exists == other.exists && device == other.device && inode == other.inode;
  }
};

// The identity of the file at `path` (following links); not existing for a
// folder or a missing path.
FileIdentity IdentityOf(const QString& path);

// The first of `inputs` that writing `output` would overwrite: the same
// file (by device and inode, so through links and other hard links too), or
// the same clean absolute path where neither exists yet. Nothing when none.
std::optional<QString> InputOverwrittenBy(const QString& output, const QStringList& inputs);

// Throws FileError (Create, IsInput) when writing `output` would overwrite one of `inputs`.
void RefuseOverwritingInputs(const QString& output, const QStringList& inputs);

// A file opened for reading only, shared with other programs, closed on destruction.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens an existing regular file; false (and closed) when that fails. Other
  // kinds of file (pipes, devices, sockets) are refused, so that reading can
  // neither block nor run forever: Problem() then says why.
  bool Open(const QString& path);
  // Why the last Open failed.
  const FileProblem& Problem() const { return problem_; }
  // Reads up to `size` bytes; returns how many were read, 0 at the end or on an error.
  std::size_t Read(char* buffer, std::size_t size);
  // Moves back to the first byte; false on an error.
  bool Rewind();
  // Moves to byte `offset`; false on an error.
  bool Seek(std::int64_t offset);
  // Reads up to `size` bytes at `offset` without moving the read position;
  // returns how many were read, 0 at the end or on an error.
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t size) const;
  // The open file's identity (not existing when closed).
  FileIdentity Identity() const;
  void Close();

 private:
  int descriptor_ = -1;
  FileProblem problem_;
};

// The bytes of the regular file at `path`, read without blocking (through
// InputFile), up to `limit` + 1 of them: more than `limit` tells a file too
// large. Throws FileError (Read) naming `path` for something other than a
// regular file, or one that cannot be opened or read.
QByteArray ReadWholeFile(const QString& path, std::int64_t limit);

}  // namespace qkt
