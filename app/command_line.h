#pragma once
// qktplot's command line, read before any window opens, so that --help and
// --version answer without a display:
//   qktplot [--help] [--version] [--language LANG] [--] [FILE.dat...]
// The FILEs start the program with them in the list, as "添加" adds the
// files chosen in its dialog, whatever their format (found when they are
// drawn, plot/io/spectrum_formats.h, which names them in the usage). A new option is one more entry in the parser
// (command_line.cpp) and one more member here.

#include <QString>
#include <QStringList>
#include <optional>

#include "app/language.h"

namespace qkt {

struct CommandLine {
  // Set when the command line has been answered (help, version, a usage
  // error): the program ends with this status without opening a window.
  std::optional<int> exit_status;
  QStringList files;  // the FILEs as absolute paths, in the order given
  QString session;    // a SESSION.qkt given alone instead, as an absolute path
  // The language --language chose, if it was given.
  std::optional<UiLanguage> language;
};

// The exit status of a command line that cannot be carried out.
inline constexpr int kUsageErrorStatus = 2;

// Reads `arguments` (the program's name first, as in argv). Prints help or
// the version to standard output, or a usage error to standard error, and
// sets exit_status then; otherwise returns the files to list.
CommandLine ReadCommandLine(const QStringList& arguments);
// The same for main's own arguments (decoded as the file system names them).
CommandLine ReadCommandLine(int argc, char** argv);

// The text printed by --help, and by --version.
QString CommandLineHelp();
QString CommandLineVersion();

}  // namespace qkt
