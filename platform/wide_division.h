#pragma once
// The exact integer arithmetic of the rasterisers (curve_raster.cpp,
// plot_surface.cpp): their positions are found by products of two lengths of
// up to 33 bits each, and rounded by floor and ceiling divisions.

namespace qkt {

__extension__ using Wide = __int128;

// Floor and ceiling of n / d for d > 0.
inline Wide FloorDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}
inline Wide CeilDiv(Wide n, Wide d) {
  Wide q = n / d;
  if ((n % d != 0) && (n > 0)) ++q;
  return q;
}

}  // namespace qkt
