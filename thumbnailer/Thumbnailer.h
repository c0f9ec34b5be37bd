#pragma once

#include <optional>

#include "common/picture/ByteSource.h"
#include "common/raster/RgbaImage.h"

namespace qv::thumbnailer {

// Thumbnails are at most this many pixels a side, as the largest icon entries read.
inline constexpr int kMaxThumbnailSize = 4096;

// The thumbnail of an icon or cursor file: its largest entry (among equal sizes the one with the
// most colours; the next while one is damaged), or the picture of a PNG file of at most
// kMaxIconSide pixels a side, with its transparency, fitted into size x size without margins.
// Nothing when the bytes hold no readable icon, cursor or such PNG file.
std::optional<raster::RgbaImage> MakeThumbnail(const picture::ByteSource& source, int size);

// The program quorvell-thumbnailer, given its arguments: -s SIZE INPUT OUTPUT. Writes OUTPUT as
// a PNG file and returns 0; else returns 1 when INPUT holds no readable icon or cursor, 2 for
// wrong arguments, 3 when OUTPUT could not be written, having written nothing. --help alone
// prints the usage and returns 0.
int RunThumbnailer(int argc, const char* const argv[]);

}  // namespace qv::thumbnailer
