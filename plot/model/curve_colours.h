#pragma once
// The colours of a picture's curves, by their slot: the n-th curve drawn
// (its PlotCount) and its legend entry, and a session's entries, take the same one.

#include <cstdint>

#include "platform/colour.h"

namespace qkt {

// The colour of the n-th curve of a picture: green, olive, purple, navy, red, blue, black, by n mod 7.
Colour CurveColourFor(std::int32_t n);

}  // namespace qkt
