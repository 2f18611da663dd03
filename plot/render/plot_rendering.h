#pragma once
// Drawing on the plot window's picture: blanking, the frame (column caption,
// baseline, tick labels) and one spectrum file as a coloured curve with its
// legend entry.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/colour.h"
#include "plot/axes/view_parameters.h"
#include "plot/io/spectrum.h"
#include "plot/model/curve_colours.h"
#include "plot/model/picture_record.h"
#include "plot/render/axis_titles.h"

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

// Where the frame writes the axes' titles (AxisTitles) on `surface` with
// `mapping`: the row of the labels across as the frame places them, the
// titles' texts in the surface's font; none without a bitmap.
AxisTitleBoxes AxisTitlePlaces(const DrawingContext& drawing, PlotSurface& surface, const PlotMapping& mapping);

// Draws the session's regions of interest as light bands behind what the
// picture holds, then the column caption, the baseline and the tick labels in
// black; the axes that follow the view instead of the fixed labels when
// DrawsViewAxes; with AxisTitles the axes' titles (AxisTitlePlaces), no
// label coming near them.
//
// With file names in the legend (LegendNames), `legend` names the entries
// the picture is to hold (their files and slots): the first legend column's
// lines put their header numbers past the widest of its names, and the
// caption stands over them. The first frame of a picture sets that column;
// a frame drawn again on a kept picture keeps it, and a line added later
// whose name is wider puts its numbers right after its name. Without
// `legend` the caption stands where it always did and each line's numbers
// follow its name.
void PlotFrame(DrawingContext& drawing, PlotSurface& surface, const TViewParameters& parameters,
               std::span<const PictureFile> legend = {});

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

// What the legend adds to an entry's line for its charge shift: "  （荷电校正 −1.50 eV）".
QString ChargeShiftText(double shift);

// The message shown for a data-format error at the `ordinal`-th count of
// `path`, the path written as ReadablePath writes it.
QString FormatErrorMessage(const QString& path, std::int64_t ordinal);

// Shows the data-format error on `desktop` and, if the user answers OK, opens
// the file in its associated program.
void ReportFormatError(Desktop& desktop, const QString& path, std::int64_t ordinal);

}  // namespace qkt
