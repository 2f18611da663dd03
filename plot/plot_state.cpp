// The process-wide plot state and its reset.
#include "plot_state.h"

namespace qkt {

PlotState& SharedState() {
  static PlotState state;
  return state;
}

void ResetSharedState() { SharedState() = PlotState{}; }

}  // namespace qkt
