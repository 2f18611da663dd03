#pragma once
// Errors of reading and writing files: what was being done, to which file,
// and why (the system's reason, or the kind of file refused), told in the
// renderer's English or the window's Chinese (through the window's
// translations, so English again when they are installed). Message() is the
// English text, as other platform errors give it; the window's exception
// report shows Text(Language::Chinese).

#include <QString>
#include <sys/types.h>

#include "platform/errors.h"

namespace qkt {

enum class Language { English, Chinese };

enum class FileAction {
  Read,    // "Cannot read file <path>: <reason>"
  Create,  // "Cannot create file <path>: <reason>"
  Write,   // "Cannot write file <path>: <reason>"
};

// What stands at a path, for the files the program refuses to read or write.
enum class FileKind { Regular, Folder, Pipe, Socket, Device, Other };

// The kind of file that `mode` (st_mode) describes.
FileKind FileKindOf(mode_t mode);

// Why a file could not be read or written: exactly one of these.
struct FileProblem {
  int error = 0;                      // the system's error number
  FileKind kind = FileKind::Regular;  // not a regular file: refused
  bool read_only = false;             // marked read-only by its owner
  QString input;                      // it is this input file, which writing would destroy
  QString detail;                     // another reason, in English (an encoder's)

  static FileProblem System(int error_number);
  static FileProblem Refused(FileKind file_kind);
  static FileProblem ReadOnly();
  static FileProblem IsInput(const QString& input_path);
  static FileProblem Detail(const QString& reason);
};

// The reason as a message gives it after the path, without a full stop.
QString FileProblemText(const FileProblem& problem, Language language);

class FileError : public PlatformError {
 public:
  FileError(FileAction action, const QString& path, FileProblem problem);

  FileAction Action() const { return action_; }
  const QString& Path() const { return path_; }
  const FileProblem& Problem() const { return problem_; }
  // The whole message: what, the path (ReadablePath) and why.
  QString Text(Language language) const;

 private:
  FileAction action_;
  QString path_;
  FileProblem problem_;
};

}  // namespace qkt
