#pragma once
// Drawing the present picture again from its record (picture_record.h): by
// the redraw command (F5), and by live view when the picture's files change.
//
// A redraw takes the edits' present values first, like a plot command (a
// conversion error ends it before anything is drawn), then starts a new
// picture at the control's present size, as a plot command does, draws the
// frame and draws every recorded entry whose file exists now, with the slot
// it was recorded with: a missing file leaves its colour
// and legend slot unused, and a file that was missing when plotted but exists
// now is drawn in its slot. A picture that no plot command has drawn, or that
// was cleared, is left alone. The redraw neither shows the plot window nor
// changes PlotCount or AddToPlotPending.
//
// Redraws read each file's complete lines only: the text ends at its last
// line feed (TextExtent::CompleteLines), because a last line without its
// line end may be a count still being written. The plot commands keep
// reading the whole file (a last count without line end is a count there).
// A format error is shown once per file and count for the picture: the plot
// commands show theirs as always and note them, and a redraw shows only
// those not shown yet.
//
// A live update after changes to some files is a redraw, except when only
// the file of the last-drawn curve changed and it grew by an append since
// the last redraw: then its new bytes alone are read and its curve drawn on
// from its last point. Nothing is drawn after the last curve, so the picture
// is then the same, pixel for pixel, as a full redraw.
//
// Live view keeps the curve of a file that disappeared until the file comes
// back (an acquisition program may delete a file and write it again): while
// such files are given, a live update only draws on the last curve, as
// above, and leaves every other change for the redraw that follows the
// file's return. The redraw command and the plot commands draw what exists.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>

namespace qkt {

class InputFile;
class PlotPictureSide;
class DrawingContext;
class PlotSurface;
struct TViewParameters;

// What a live update did.
enum class LiveUpdate {
  Nothing,    // no picture to redraw, or no change given
  Continued,  // the last curve was drawn on from where it stopped (or had nothing new)
  Redrawn,    // the whole picture was redrawn
  Busy,       // a redraw is running (this one was asked for from inside it): try again later
  Kept,       // files that disappeared keep their curves: nothing was drawn
};

// The redraw's drawing itself, on `picture` with `parameters`: a new picture
// at the control's size, its frame and every recorded entry whose file
// exists, reading complete lines only; each format error shown once.
void DrawRecordedPicture(DrawingContext& drawing, PlotSurface& picture, const TViewParameters& parameters);

// The redraw command (F5).
void RedrawPlot(DrawingContext& drawing, PlotPictureSide& picture);

// Brings the picture up to date after changes to the files at `changed`;
// the picture's files at `kept` disappeared and keep their curves.
LiveUpdate UpdateLivePlot(DrawingContext& drawing, PlotPictureSide& picture, const QSet<QString>& changed,
                          const QSet<QString>& kept = {});

}  // namespace qkt
