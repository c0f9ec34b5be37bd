#pragma once

#include <cstdint>

#include "common/raster/Pixel.h"

namespace qv::picture {

// How the platform draws an icon pixel over white: (white AND mask) XOR colour. A set mask bit
// with colour black is transparent (white); with another colour c it inverts the screen
// (white XOR c); a clear mask bit shows the colour.
constexpr raster::Pixel OverWhite(raster::Pixel colour, bool maskSet) {
    return maskSet ? (colour ^ raster::kColourBits) : colour;
}

// A pixel with alpha blended over white, each channel rounded to the nearest level. Without a
// branch and in unsigned arithmetic, so that a loop over a picture does several pixels at once.
constexpr raster::Pixel BlendOverWhite(raster::Pixel colour, int alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(alpha), white = 255 * (255 - a) + 127;
    auto blend = [&](std::uint32_t c) { return (c * a + white) / 255; };
    return raster::kOpaqueBits | blend((colour >> 16) & 0xff) << 16 |
           blend((colour >> 8) & 0xff) << 8 | blend(colour & 0xff);
}

}  // namespace qv::picture
