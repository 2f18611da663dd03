// Parsing qktplot's command line with Qt's parser, which needs no application object.
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

#include "platform/file_names.h"
#include "platform/terminal.h"
#include "plot/io/spectrum_formats.h"

namespace qkt {

QString CommandLineHelp() {
  // The FILEs' names as the format registry gives them: "FILE.dat" for the native format.
  return QStringLiteral("Usage: qktplot [--help] [--version] [--language LANG] [--] [%1...|SESSION.qkt]\n")
             .arg(FileArgumentNames()) +
         QStringLiteral(
             "\n"
             "Lists electron energy spectra (.dat files: a header line and one count per\n"
             "channel), overlays them as coloured curves, shifts and zooms the picture, reads\n"
             "energy and count at a clicked point, saves the picture as JPEG and shows the\n"
             "circle that a file's header describes.\n"
             "\n"
             "The FILEs are put in the list at start, as \"添加\" (add) puts the files chosen\n"
             "in its dialog: sorted by name, whether they exist yet or not. A SESSION.qkt\n"
             "(a session saved by \"保存会话\") is opened instead, as \"打开会话\" opens it:\n"
             "its list, its view and its picture come back.\n"
             "\n"
             "Options:\n"
             "  -h, --help        show this text\n"
             "  --version         print the program's name and version\n"
             "  --language LANG   the windows' language: zh (Chinese) or en (English); kept\n"
             "                    for the next runs, which use it without the option\n"
             "  --                what follows are FILEs, even if they begin with '-'\n"
             "\n"
             "Exit status:\n"
             "  0  the program ended normally, or answered --help or --version\n"
             "  2  a usage error\n");
}

QString CommandLineVersion() { return QStringLiteral("qktplot " QKT_VERSION "\n"); }

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption language(QStringLiteral("language"), QString(), QStringLiteral("LANG"));
  parser.addOptions({help, version, language});
  const bool parsed = parser.parse(arguments);

  CommandLine command_line;
  // --help and --version win over everything else, even a usage error.
  if (parser.isSet(help) || parser.isSet(version)) {
    WriteText(StandardStream::Output, parser.isSet(help) ? CommandLineHelp() : CommandLineVersion());
    command_line.exit_status = 0;
    return command_line;
  }
  if (!parsed) {
    WriteText(StandardStream::Error, QStringLiteral("qktplot: %1\nTry 'qktplot --help'.\n").arg(parser.errorText()));
    command_line.exit_status = kUsageErrorStatus;
    return command_line;
  }
  if (parser.isSet(language)) {
    command_line.language = LanguageNamed(parser.value(language));
    if (!command_line.language) {
      WriteText(StandardStream::Error,
                QStringLiteral("qktplot: unknown language '%1' (zh or en)\nTry 'qktplot --help'.\n")
                    .arg(parser.value(language)));
      command_line.exit_status = kUsageErrorStatus;
      return command_line;
    }
  }
  // The open dialog hands over absolute, clean paths; so does the command line.
  for (const QString& file : parser.positionalArguments()) {
    if (file.isEmpty()) {
      WriteText(StandardStream::Error, QStringLiteral("qktplot: a FILE name cannot be empty\nTry 'qktplot --help'.\n"));
      command_line.exit_status = kUsageErrorStatus;
      command_line.files.clear();
      return command_line;
    }
    command_line.files.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
  }
  const auto is_session = [](const QString& file) { return file.endsWith(QLatin1String(".qkt"), Qt::CaseInsensitive); };
  if (std::any_of(command_line.files.cbegin(), command_line.files.cend(), is_session)) {
    if (command_line.files.size() > 1) {
      WriteText(StandardStream::Error,
                QStringLiteral("qktplot: a SESSION.qkt is opened alone, without other FILEs\nTry 'qktplot --help'.\n"));
      command_line.exit_status = kUsageErrorStatus;
      command_line.files.clear();
      return command_line;
    }
    command_line.session = command_line.files.takeFirst();
  }
  return command_line;
}

CommandLine ReadCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments.append(PathFromNative(argv[i]));
  if (arguments.isEmpty()) arguments.append(QStringLiteral("qktplot"));
  return ReadCommandLine(arguments);
}

}  // namespace qkt
