#include "font_warm_up.h"

#include <fontconfig/fontconfig.h>

namespace qkt::render {

// FcInit loads the configuration once for the process (it is safe on any
// thread); Qt's own call then finds it loaded. A configuration that cannot be
// loaded is Qt's to report, as without this.
FontConfigurationWarmUp::FontConfigurationWarmUp() : thread_([] { static_cast<void>(FcInit()); }) {}

}  // namespace qkt::render
