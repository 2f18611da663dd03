#pragma once
// GoogleTest printers for the plotting core's value types.

#include <ostream>

#include "plot/axes/view_parameters.h"

namespace qkt {

inline void PrintTo(const TViewParameters& p, std::ostream* os) {
  *os << "{" << p.XShift << ", " << p.XZoom << ", " << p.YShift << ", " << p.YZoom << "}";
}

}  // namespace qkt
