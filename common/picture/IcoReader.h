#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/raster/Bitmap.h"
#include "common/raster/RgbaImage.h"

namespace qv::picture {

// One image of an icon or cursor file, as its own header describes it (the directory's size
// and depth fields are often wrong and are not used).
struct IconEntry {
    int index = 0;  // position in the file's directory
    int width = 0;
    int height = 0;
    int bits = 0;  // bits per pixel
    bool png = false;
    std::uint64_t offset = 0;
};

// Which entry a program takes from a file with several: whether it prefers entry a to entry b
// (a strict weak order; entries it does not tell apart keep directory order). Each program
// brings its own rule.
using EntryRule = bool (*)(const IconEntry& a, const IconEntry& b);

// The converter's and the thumbnailer's rule: the largest entry, and among those the one with
// the most colours.
bool LargestEntryFirst(const IconEntry& a, const IconEntry& b);

// True when the bytes start like an icon or cursor file (reserved 0, type 1 or 2, entries).
bool LooksLikeIco(const ByteSource& source);

// The entries whose headers can be read and claim at most kMaxIconSide pixels a side, in
// directory order.
std::vector<IconEntry> ReadIconEntries(const ByteSource& source);

// The entries in the order the rule prefers them (ties keep directory order).
std::vector<IconEntry> RankEntries(std::vector<IconEntry> entries, EntryRule rule);

// One entry at its own size with its transparency: the alpha of a PNG entry or of a 32-bit entry
// that has one, else the AND mask (alpha 0 where it is set, 255 elsewhere). Pixels keep their
// colour whatever their alpha.
std::optional<raster::RgbaImage> DecodeIconEntryRgba(const ByteSource& source,
                                                     const IconEntry& entry);

// An entry's pixels as the platform draws them over white: alpha blended, except that an entry of
// fewer than 32 bits, which has only its AND mask, inverts the screen where the mask is set and
// the colour is not black.
raster::Bitmap EntryOverWhite(raster::RgbaImage pixels, const IconEntry& entry);

struct DecodedEntry {
    IconEntry entry;
    raster::RgbaImage pixels;
};

// The entry the rule prefers among those read, falling back to the next one it prefers while
// an entry is damaged; nothing when none decodes.
std::optional<DecodedEntry> DecodePreferredEntry(const ByteSource& source,
                                                 const std::vector<IconEntry>& entries,
                                                 EntryRule rule);

}  // namespace qv::picture
