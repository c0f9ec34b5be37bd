#pragma once

#include <cstddef>

#include "common/raster/RgbaImage.h"

namespace qv::picture {

// An icon entry's pixels as a bitmap of the given depth holds them. Below 32 bits alpha is 0 or
// 255 (from 128 up opaque) and transparent pixels are black (no pixel inverts the screen); at 1,
// 4 and 8 bits the colours are at most 2, 16 or 256, the best palette of that size for the
// picture (median cut over its opaque pixels, each colour mapped to the nearest), black among
// them when some pixels are transparent, since the colour table holds theirs. 24 and 32
// bits keep every colour; 32 bits keeps every pixel.
raster::RgbaImage InBitmapFormat(const raster::RgbaImage& pixels, int bits);

// The pixels that look different, each counted once by what it loses: its transparency (alpha 0
// taking another alpha), its partial alpha (any other change of an alpha between 0 and 255), or
// its colour (same alpha, not 0, another colour); and an opaque pixel's alpha changing counts
// with its colour.
struct PixelChanges {
    std::size_t colours = 0;
    std::size_t partialAlpha = 0;
    std::size_t transparency = 0;
    std::size_t Total() const { return colours + partialAlpha + transparency; }
};
PixelChanges ChangedPixels(const raster::RgbaImage& before, const raster::RgbaImage& after);

}  // namespace qv::picture
