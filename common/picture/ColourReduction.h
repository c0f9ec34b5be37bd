#pragma once

#include <cstddef>

#include "common/picture/RgbaImage.h"

namespace qv::picture {

// An icon entry's pixels as a bitmap of the given depth holds them. Below 32 bits alpha is 0 or
// 255 (from 128 up opaque) and transparent pixels are black (no pixel inverts the screen); at 1,
// 4 and 8 bits the colours are at most 2, 16 or 256, the best palette of that size for the
// picture (median cut over its opaque pixels, each colour mapped to the nearest), black among
// them when some pixels are transparent, since the colour table holds theirs. 24 and 32
// bits keep every colour; 32 bits keeps every pixel.
RgbaImage InBitmapFormat(const RgbaImage& pixels, int bits);

// How many pixels look different: in alpha, or in colour where they are not transparent.
std::size_t ChangedPixels(const RgbaImage& before, const RgbaImage& after);

}  // namespace qv::picture
