#pragma once
// How live view's picture follows a growing spectrum. Keeping the view
// changes nothing, as live view always did. Following the end moves the X
// shift so that the newest channel of the last-drawn file, once it would
// pass the picture's right edge, stands at that edge. Fitting the counts
// changes the Y zoom, once the file's highest count would rise above the
// picture's top, to the zoom the fitted view gives (FitView: the highest
// count in the top tenth). Both leave the view alone while the data is
// inside, so a view the user set stays until the data leaves it.

#include "plot/axes/view_parameters.h"
#include "plot/live/live_status.h"

namespace qkt {

enum class FollowMode {
  KeepView,   // the view stays as it is (the default)
  FollowEnd,  // X右移 keeps the newest channel in view at the right edge
  FitCounts,  // Y放大 keeps the highest count inside the picture
};

// The view that `mode` makes of `view` for a file with `totals` on a picture
// `width` x `height`; `view` itself when nothing is to move.
TViewParameters FollowingView(FollowMode mode, const TViewParameters& view, const FileTotals& totals, int width,
                              int height);

}  // namespace qkt
