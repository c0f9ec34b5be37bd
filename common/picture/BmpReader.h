#pragma once

#include <optional>

#include "common/picture/ByteSource.h"
#include "common/picture/Dib.h"
#include "common/picture/RgbaPicture.h"
#include "common/raster/Bitmap.h"

namespace qv::picture {

// True when the bytes start like a .bmp file ("BM").
bool LooksLikeBmp(const ByteSource& source);

// True when a .bmp file declares a picture of more pixels than the limits allow.
bool BmpBeyondLimits(const ByteSource& source);

// Decodes a .bmp file as the platform draws it; a real alpha channel (declared by a bit-field
// mask, neither all 0 nor all 255) is composited over white. Nothing when the file is damaged
// beyond what a lenient reader accepts.
std::optional<raster::Bitmap> ReadBmp(const ByteSource& source);

// Decodes a .bmp file with its transparency, for the fit and icon sets: a real alpha channel kept
// as each pixel's alpha; every other bitmap opaque, its colour bytes as they are.
std::optional<RgbaPicture> ReadBmpRgba(const ByteSource& source);

struct BmpSize {
    int width = 0;
    int height = 0;
};

// The size of a bitmap file that can be decoded row by row, without keeping the picture:
// uncompressed, and declaring no alpha channel (which decides how every pixel shows only once all
// are read). Nothing for any other file.
std::optional<BmpSize> StreamableBmpSize(const ByteSource& source);

// Decodes such a bitmap row by row (DecodeDibRows): as ReadBmp would show them. False when it is
// not one or its data is not all there.
bool StreamBmp(const ByteSource& source, const DecodedRows& rows);

}  // namespace qv::picture
