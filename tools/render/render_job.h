#pragma once
// Carrying out a qktplot-render command line: drawing the pictures the plot
// window (or the geometry view) would draw and writing them to files.

#include <QStringList>
#include <cstdint>
#include <functional>

#include "render_options.h"

namespace qkt {
class PlotSurface;
struct TViewParameters;
}  // namespace qkt

namespace qkt::render {

// The exit statuses of the renderer.
inline constexpr int kExitAllDrawn = 0;      // every file was drawn whole
inline constexpr int kExitFileProblem = 1;   // a file was missing or had a data-format error
inline constexpr int kExitFailed = 2;        // a usage, conversion or other error ended the run

// Draws on `surface` what the plot window's plot-all draws for a list of
// `files`: the plot count reset, the picture blanked, the frame, then each
// existing file as the next curve; a missing file still takes its colour and
// legend slot. `after_entry(index, existed)` runs after each list entry.
// Throws PlatformError where the plot-all command would end with an error.
void DrawPlotAll(PlotSurface& surface, const TViewParameters& parameters, const QStringList& files,
                 const std::function<void(qsizetype index, bool existed)>& after_entry);

// Carries out `options` (help and usage errors already handled) and returns the exit status.
int RunRender(const RenderOptions& options);

}  // namespace qkt::render
