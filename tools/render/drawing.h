#pragma once
// The renderer in two parts. The program itself (main.cpp) needs only Qt's
// core library: it reads the command line, starts loading the font
// configuration and working out the curves on threads of their own, and only
// then loads its drawing part, a module that holds everything that needs
// Qt's GUI library (which takes the dynamic loader longer to load than
// reading a large file takes). The module starts Qt, draws the pictures and
// writes them. The program finds the module beside itself (in the build
// tree) or at its installed place, kDrawingModuleFromProgram.

#include "plot/render/prepared_curve.h"
#include "tools/render/render_options.h"

namespace qkt::render {

// The module's file name, and the name of its one entry point.
inline constexpr char kDrawingModuleName[] = "qktplot-render-drawing.so";
inline constexpr char kDrawingEntryName[] = "QktplotRenderDraw";

struct DrawingRequest {
  const RenderOptions* options;       // checked: no help, no usage error
  CurveSource* prepared;              // the curves worked out ahead
  void (*fonts_loaded)(void* fonts);  // waits until the font configuration is loaded
  void* fonts;
  char* program;  // argv[0], the only argument Qt sees
};

// The entry point: starts Qt, carries out the request and returns the exit status.
using DrawingEntry = int (*)(const DrawingRequest* request);

}  // namespace qkt::render
