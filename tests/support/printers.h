#pragma once
// GoogleTest printers for the project's value types.

#include <ostream>

#include "platform/colour.h"

namespace qkt {

inline void PrintTo(Colour c, std::ostream* os) {
  *os << "rgb(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << ")";
}

}  // namespace qkt
