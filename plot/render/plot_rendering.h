#pragma once
// Drawing on the plot window's picture: blanking, the frame (column caption,
// baseline, tick labels) and one spectrum file as a coloured curve with its
// legend entry.

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/colour.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"
#include "plot/model/curve_colours.h"

namespace qkt {

class Desktop;
class DrawingContext;
class PlotSurface;

// How the drawing of a curve ended.
struct CurveOutcome {
  SampleResult stop;        // End or FormatError
  std::int64_t counts = 0;  // the curve's points so far: channels 0 to counts - 1
};

// The column caption drawn above the legend.
inline constexpr char kColumnCaption[] = " F    X       Z       R";

// The light band behind the curves that marks a region of interest.
inline constexpr Colour kRegionBandColour{222, 234, 252};

// Every drawing below notes what it draws in `session` (its pixel record,
// the header line read, the curve colour).

// Brush white, then fills (0, 0, W, H). W and H here and below are the
// picture's size (PlotSurface::PictureSize), not the control's.
void ClearSurface(DrawingContext& drawing, PlotSurface& surface);

// Starts a fresh picture: a new bitmap at the picture control's current size,
// so that it is drawn 1:1, then ClearSurface. Every command that begins a
// picture rather than adding to the one shown starts with this.
void NewPicture(DrawingContext& drawing, PlotSurface& surface);

// Whether the frame's axes follow the view (round-value labels across, a
// count axis at the left edge) rather than the fixed labels: asked for, or
// brought on by the logarithmic count axis or a calibration.
bool DrawsViewAxes(const DrawingContext& drawing, const TViewParameters& parameters);

// Draws the session's regions of interest as light bands behind what the
// picture holds, then the column caption, the baseline and the tick labels in
// black; the axes that follow the view instead of the fixed labels when DrawsViewAxes.
void PlotFrame(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters);

// Draws the file at `path` as the n-th curve of the picture, reporting a
// data-format error through the session's desktop. Throws PlatformError for
// H = 100 (the legend slot divides by zero).
void PlotFile(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters, const QString& path,
              std::int32_t n);

// PlotFile's drawing without the opening and the report: the n-th curve read
// through `spectrum`, which the caller has opened on the file at `path`; its
// legend entry from the header line, then its values.
CurveOutcome DrawCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                       Spectrum& spectrum, const QString& path, std::int32_t n);

// The n-th curve of the file at `path`, as PlotFile draws it, without the
// report: from the curve worked out ahead by the session's CurveSource (see
// prepared_curve.h) if it has it, otherwise read from the file.
CurveOutcome DrawFileCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                           const QString& path, std::int32_t n);

// Continues the n-th curve from the surface's pen position, which must be its
// last point, with the values `spectrum` delivers, the first of them at channel
// `first_channel`: the same pixels as if they had been drawn with the rest.
// `path` names the curve's file.
CurveOutcome ContinueCurve(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
                           Spectrum& spectrum, const QString& path, std::int32_t n, std::int64_t first_channel);

// The message shown for a data-format error at the `ordinal`-th count of `path`.
QString FormatErrorMessage(const QString& path, std::int64_t ordinal);

// Shows the data-format error on `desktop` and, if the user answers OK, opens
// the file in its associated program.
void ReportFormatError(Desktop& desktop, const QString& path, std::int64_t ordinal);

}  // namespace qkt
