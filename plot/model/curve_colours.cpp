#include "plot/model/curve_colours.h"

#include <array>
#include <cstddef>

namespace qkt {

namespace {

constexpr std::array<Colour, 7> kCurveColours = {colours::kGreen, colours::kOlive, colours::kPurple, colours::kNavy,
                                                 colours::kRed,   colours::kBlue,  colours::kBlack};

}  // namespace

Colour CurveColourFor(std::int32_t n) {
  const std::int32_t index = n % 7;
  return kCurveColours[static_cast<std::size_t>(index < 0 ? index + 7 : index)];
}

}  // namespace qkt
