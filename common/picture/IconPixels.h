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

// A pixel with alpha blended over white, each channel rounded to the nearest level.
constexpr raster::Pixel BlendOverWhite(raster::Pixel colour, int alpha) {
    auto blend = [alpha](int c) { return (c * alpha + 255 * (255 - alpha) + 127) / 255; };
    return raster::MakePixel(blend(raster::Red(colour)), blend(raster::Green(colour)),
                             blend(raster::Blue(colour)));
}

}  // namespace qv::picture
