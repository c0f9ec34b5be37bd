#pragma once

#include <cstdint>

namespace qv::raster {

// One pixel as a 32-bit word 0xffRRGGBB: the layout of QImage::Format_RGB32, so a bitmap can be
// shown without a copy. The top byte is always 0xff; raster operations act on the 24 colour bits.
using Pixel = std::uint32_t;

inline constexpr Pixel kOpaqueBits = 0xff000000u;
inline constexpr Pixel kColourBits = 0x00ffffffu;
inline constexpr Pixel kWhite = 0xffffffffu;
inline constexpr Pixel kBlack = 0xff000000u;

constexpr Pixel MakePixel(int red, int green, int blue) {
    return kOpaqueBits |
           static_cast<Pixel>((red & 0xff) << 16 | (green & 0xff) << 8 | (blue & 0xff));
}
constexpr int Red(Pixel p) {
    return static_cast<int>((p >> 16) & 0xff);
}
constexpr int Green(Pixel p) {
    return static_cast<int>((p >> 8) & 0xff);
}
constexpr int Blue(Pixel p) {
    return static_cast<int>(p & 0xff);
}

// The two squares of the checkerboard that transparency shows over, wherever it is shown.
inline constexpr Pixel kCheckerLight = kWhite;
inline constexpr Pixel kCheckerDark = MakePixel(204, 204, 204);

// R2_NOT: every colour bit flipped.
constexpr Pixel Inverted(Pixel p) {
    return p ^ kColourBits;
}

}  // namespace qv::raster
