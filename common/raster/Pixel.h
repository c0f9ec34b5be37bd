#pragma once

#include <cstdint>

namespace qv::raster {

// One pixel as a 32-bit word 0xAARRGGBB: the layout of QImage::Format_RGB32, so a bitmap can be
// shown without a copy. The canvas, classic images and bitmaps read from files are opaque (top
// byte 0xff) and the raster operations that combine colours (blits, invert) act on the 24 colour
// bits; an entry's pixels (RgbaImage.h) keep a straight alpha there, which the drawing operations
// write whole as their colour gives it.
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

// Source over, for words whose top byte is a straight alpha: over laid on under, straight alpha
// out, each value rounded to the nearest. A transparent over leaves under as it is, an opaque one
// replaces it; over an opaque under the result is opaque.
constexpr Pixel SourceOver(Pixel over, Pixel under) {
    const int a = static_cast<int>(over >> 24);
    if (a == 255) return over;
    if (a == 0) return under;
    const int b = static_cast<int>(under >> 24);
    // The alpha out and the colours weighted by their alphas, in units of 1 / (255 * 255).
    const int alpha = a * 255 + b * (255 - a);
    const auto mix = [a, b, alpha](int s, int d) {
        return static_cast<Pixel>((2 * (s * a * 255 + d * b * (255 - a)) + alpha) / (2 * alpha));
    };
    return static_cast<Pixel>((alpha + 127) / 255) << 24 | mix(Red(over), Red(under)) << 16 |
           mix(Green(over), Green(under)) << 8 | mix(Blue(over), Blue(under));
}

}  // namespace qv::raster
