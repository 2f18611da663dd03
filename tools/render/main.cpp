// qktplot-render: draws the plot window's picture of spectrum files (or the
// geometry view of one) without a display and writes it to a picture file.
// This part needs only Qt's core library; it starts the work that the
// arguments fix (the font configuration, the files' curves) on threads of its
// own and then loads the drawing part (see drawing.h).
#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <string>

#include "platform/file_names.h"
#include "platform/terminal.h"
#include "tools/render/entry_list.h"
#include "tools/render/curve_preparer.h"
#include "tools/render/drawing.h"
#include "tools/render/font_warm_up.h"
#include "tools/render/quantify_stage.h"
#include "tools/render/render_job.h"
#include "tools/render/render_options.h"

namespace {

using namespace qkt::render;

// The folder of this program's file.
std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return ".";
  path.resize(static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/'));
}

// Loads the drawing part: beside the program, else where it is installed.
// Returns its entry point, or nullptr with the reason in `error`.
DrawingEntry LoadDrawing(QString& error) {
  const std::string folder = ProgramFolder();
  for (const std::string& candidate :
       {folder + '/' + kDrawingModuleName, folder + '/' + QKT_DRAWING_MODULE_FROM_PROGRAM + '/' + kDrawingModuleName}) {
    if (::access(candidate.c_str(), F_OK) != 0) continue;
    // Kept loaded until the process ends.
    void* const module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      error = QString::fromLocal8Bit(::dlerror());
      return nullptr;
    }
    if (void* const entry = ::dlsym(module, kDrawingEntryName)) return reinterpret_cast<DrawingEntry>(entry);
    error = QString::fromLocal8Bit(::dlerror());
    return nullptr;
  }
  error = QStringLiteral("%1 is neither beside the program nor in %2")
              .arg(QString::fromLatin1(kDrawingModuleName),
                   QFile::decodeName((folder + '/' + QKT_DRAWING_MODULE_FROM_PROGRAM).c_str()));
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments.append(qkt::PathFromNative(argv[i]));
  RenderOptions options;
  try {
    options = ParseRenderArguments(arguments);
  } catch (const UsageError& error) {
    qkt::WriteText(qkt::StandardStream::Error,
                   QStringLiteral("qktplot-render: %1\nTry 'qktplot-render --help'.\n").arg(error.Message()));
    return kExitFailed;
  }
  if (options.help || options.version) {
    qkt::WriteText(qkt::StandardStream::Output, options.help ? HelpText() : VersionText());
    return kExitAllDrawn;
  }
  if (options.list) return ListEntries(options.files);
  if (options.quantify)
    return RunQuantification(*options.quantify, options.calibration, options.energy_shifts, options.files);

  // The font configuration is loaded, and the files are read and their curves
  // worked out, on threads of their own while this one loads the drawing part
  // and starts Qt: everything they need is known from the arguments.
  FontConfigurationWarmUp fonts;
  CurvePreparer prepared(options);
  fonts.WaitForLibrary();
  QString error;
  const DrawingEntry draw = LoadDrawing(error);
  if (draw == nullptr) {
    qkt::WriteText(qkt::StandardStream::Error,
                   QStringLiteral("qktplot-render: cannot load the drawing part: %1\n").arg(error));
    return kExitFailed;
  }
  const DrawingRequest request{&options, &prepared,
                               [](void* warm_up) { static_cast<FontConfigurationWarmUp*>(warm_up)->Wait(); }, &fonts,
                               argv[0]};
  return draw(&request);
}
