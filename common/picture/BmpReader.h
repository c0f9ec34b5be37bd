#pragma once

#include <optional>

#include "common/picture/ByteSource.h"
#include "common/raster/Bitmap.h"

namespace qv::picture {

// True when the bytes start like a .bmp file ("BM").
bool LooksLikeBmp(const ByteSource& source);

// Decodes a .bmp file as the platform draws it; a real alpha channel (declared by a bit-field
// mask and not all zero) is composited over white. Nothing when the file is damaged beyond what
// a lenient reader accepts.
std::optional<raster::Bitmap> ReadBmp(const ByteSource& source);

}  // namespace qv::picture
