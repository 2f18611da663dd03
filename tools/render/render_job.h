#pragma once
// Carrying out a qktplot-render command line: drawing the pictures the plot
// window (or the geometry view) would draw and writing them to files.

#include "plot/render/prepared_curve.h"
#include "tools/render/render_options.h"

namespace qkt::render {

// The exit statuses of the renderer.
inline constexpr int kExitAllDrawn = 0;     // every file was drawn whole
inline constexpr int kExitFileProblem = 1;  // a file was missing or had a data-format error
inline constexpr int kExitFailed = 2;       // a usage, conversion or other error ended the run

// Carries out `options` (help and usage errors already handled) and returns
// the exit status. `prepared`, if given, holds the files' curves worked out ahead.
int RunRender(const RenderOptions& options, CurveSource* prepared = nullptr);

class Console;
// The same, with its messages and progress line on `console` (the one above
// shows the progress line when standard error is a terminal).
int RunRender(const RenderOptions& options, CurveSource* prepared, Console& console);

}  // namespace qkt::render
