#pragma once
// 24-bit RGB colours and the named colours the pictures use.

#include <cstdint>

namespace qkt {

struct Colour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Colour, Colour) = default;
  // The colour as 0xffRRGGBB, the pixel format of the plot surface.
  constexpr std::uint32_t Argb() const {
    return 0xff000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
  }
};

namespace colours {
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGreen{0, 128, 0};
inline constexpr Colour kOlive{128, 128, 0};
inline constexpr Colour kPurple{128, 0, 128};
inline constexpr Colour kNavy{0, 0, 128};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kFuchsia{255, 0, 255};
inline constexpr Colour kCream{255, 251, 240};
}  // namespace colours

}  // namespace qkt
