#pragma once

#include <cstdint>

namespace qv {

// Window positions and sizes are kept in twips; 15 twips make one pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

// Nearest integer, halves to the even neighbour (1.5 -> 2, 2.5 -> 2, -2.5 -> -2).
// Values beyond the 64-bit range saturate.
std::int64_t Nearest(double value);

// A real measurement stored in a 16-bit integer: nearest, halves to even, saturated to the
// 16-bit range.
std::int16_t NearestInt16(double value);

// Integer division truncating toward zero (a \ b) and the modulo that keeps the sign of a.
// Both are C++'s own operators; the names keep the programs' arithmetic visible where it is
// used. b must not be 0.
constexpr int IntDiv(int a, int b) {
    return a / b;
}
constexpr int SignedMod(int a, int b) {
    return a % b;
}

// Twips to pixels rounds half to even, once, from the exact value (7252.5 twips give 484
// pixels); pixels to twips is exact.
int TwipsToPixels(double twips);
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

}  // namespace qv
