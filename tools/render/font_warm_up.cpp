// Loading the font configuration on a thread of its own while Qt starts.
#include "tools/render/font_warm_up.h"

#include <dlfcn.h>

namespace qkt::render {

FontConfigurationWarmUp::FontConfigurationWarmUp() : thread_([this] { Work(); }) {}

void FontConfigurationWarmUp::WaitForLibrary() {
  std::unique_lock lock(mutex_);
  library_loaded_.wait(lock, [this] { return library_tried_; });
}

// The font configuration library is the one Qt's GUI library loads: opened
// here on this thread, it costs the program's start nothing (the program does
// not link it), and FcInit loads the configuration once for the process (it
// is safe on any thread), so that Qt's own call finds it loaded. Where there
// is no such library, Qt does without it, and so does this.
void FontConfigurationWarmUp::Work() {
  void* const library = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
  {
    const std::lock_guard lock(mutex_);
    library_tried_ = true;
  }
  library_loaded_.notify_all();
  if (library == nullptr) return;
  using Init = int (*)();
  if (const auto init = reinterpret_cast<Init>(::dlsym(library, "FcInit"))) static_cast<void>(init());
  // Kept open: the configuration it loaded is Qt's from now on.
}

}  // namespace qkt::render
