#pragma once
// The process-wide state that the plot commands, the rendering and the reader
// share for the whole run: the view parameters, the add-to-plot flag, the last
// header line read, the colour of the curve being drawn and the record of what
// the picture holds. It lives in one
// object so that its start values are stated once and tests can restore them.

#include <QByteArray>

#include "picture_record.h"
#include "platform/colour.h"
#include "view_parameters.h"

namespace qkt {

struct PlotState {
  // Taken from the plot window's edits at the start of every plot command.
  TViewParameters ViewParameters;
  // Set by add-to-plot: the next plot-selected command that gets to its
  // drawing keeps the present picture and PlotCount.
  bool AddToPlotPending = false;
  // The text of the last header line read: at most 99 bytes, ending before
  // the line's first NUL if it has one. Deliberate: a read that fails (a file
  // that cannot be opened) leaves it as it was, so such a file's legend shows
  // the header of the file read before it.
  QByteArray HeaderLine;
  // The colour of the curve being drawn. Deliberate: it stays set after a
  // curve, so pen and font keep the last curve's colour until the next drawing sets them.
  Colour CurveColour = colours::kBlack;
  // What the plot window's picture holds, for redraws and live view.
  PictureRecord Picture;
};

// The one state of the run.
PlotState& SharedState();

// Puts the state back to its start values (for tests, which run many pictures in one process).
void ResetSharedState();

}  // namespace qkt
