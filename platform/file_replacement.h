#pragma once
// Giving a file new contents without putting its old ones at risk: the new
// bytes go to a temporary file beside it, which takes the file's place only
// once they are all written and on the disk. Where that cannot be done (a
// folder the user may not write to) or should not (a file with other hard
// links), the file is rewritten in place from bytes already all written
// down (in memory, or in a staging file).
//
// Only regular files are written: a folder, a pipe, a socket or a device of
// that name is refused before anything is written (a pipe would block or
// swallow the bytes, a device would be replaced by a file or written to).

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <sys/types.h>

namespace qkt {

// Stands in for ::write(2), so that tests can make writing fail part-way.
using WriteCall = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;

// Makes `contents` the contents of the file at `path`, creating it if need be.
// A symbolic link stays a link: the file it leads to gets the contents. An
// existing file keeps its permission bits (and its owner, where the system
// allows).
//
// An existing file is replaced by the renamed temporary file when its folder
// lets a new file be made there and the file has no other hard links. It is
// rewritten in place instead when it has other hard links (so that every name
// of it shows the new contents, as saving over a file changes that file), and
// when the folder refuses the temporary file or its renaming while the file
// itself may be written. In place, a file size limit, and a full disk or
// quota where the file system can reserve room, are found out before the file
// is touched; only an error part-way through the writing itself (an I/O
// error, say) can leave it damaged.
//
// Throws FileError "Cannot create file <path>: <reason>" when the file cannot
// be made or opened for writing (missing or unwritable folder for a new file,
// a read-only file, something other than a regular file of that name), and
// "Cannot write file <path>: <reason>" when writing fails. No temporary file
// is left behind, and an existing file keeps its bytes except as said above.
void ReplaceFileContents(const QString& path, const QByteArray& contents, const WriteCall& write = {});

// The same for contents made piece by piece, too large to hold in memory
// (a table of every count of a long spectrum): the pieces go to the
// temporary file as they come, and Commit puts it in place. Where the file
// is to be rewritten in place, the pieces are staged in a temporary file
// (beside it, or in the system's temporary folder) and copied over the file
// at Commit, so that a failure while they come leaves the file as it was.
// Destroyed without Commit, it leaves everything as it was.
class FileReplacement {
 public:
  // Checks the target and opens the temporary file; throws FileError "Cannot create file".
  explicit FileReplacement(const QString& path, WriteCall write = {});
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Throws FileError "Cannot write file <path>: <reason>".
  void Write(const char* data, std::size_t size);
  void Write(const QByteArray& bytes) { Write(bytes.constData(), static_cast<std::size_t>(bytes.size())); }
  // Puts the new contents in place; throws FileError as ReplaceFileContents does.
  void Commit();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qkt
