#pragma once
// File existence and reading, the platform layer's only contact with the file system.

#include <QString>
#include <cstddef>

namespace qkt {

// True when `path` names an existing file that is not a folder.
bool FileExists(const QString& path);

// A file opened for reading only, shared with other programs, closed on destruction.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens an existing regular file; false (and closed) when that fails. Other
  // kinds of file (pipes, devices, sockets) are refused, so that reading can
  // neither block nor run forever.
  bool Open(const QString& path);
  // Reads up to `size` bytes; returns how many were read, 0 at the end or on an error.
  std::size_t Read(char* buffer, std::size_t size);
  // Moves back to the first byte; false on an error.
  bool Rewind();
  void Close();
  bool IsOpen() const { return descriptor_ >= 0; }

 private:
  int descriptor_ = -1;
};

}  // namespace qkt
