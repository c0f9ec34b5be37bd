#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/raster/Bitmap.h"

namespace qv::picture {

// The header of a device-independent bitmap, as it stands in a .bmp file after the file header
// and in every bitmap entry of an icon: core (12 bytes), OS/2 2.x (16 to 64), info (40) and its
// extensions up to version 5 (124).
struct DibHeader {
    enum Compression : std::uint32_t {
        kRgb = 0,
        kRle8 = 1,
        kRle4 = 2,
        kBitFields = 3,
        kAlphaBitFields = 6,
    };

    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;  // rows of the colour data (an icon's doubled height already halved)
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha for 16 and 32 bits
    bool explicitMasks = false;            // masks come from the file, not the defaults
    std::uint64_t paletteOffset = 0;       // where the palette starts, after header and masks

    int PaletteEntrySize() const { return headerSize == 12 ? 3 : 4; }
    std::uint64_t PaletteEntries() const;  // how many the header asks for, capped by the depth
    std::uint64_t RowBytes() const;        // one row with its padding to 4 bytes
    bool Compressed() const { return compression == kRle8 || compression == kRle4; }
};

// Reads and checks the header at offset. inIcon: the stored height counts the colour rows and
// the mask rows together. Refuses what cannot be decoded: unknown header sizes, depths and
// compressions (JPEG, PNG, Huffman), sizes beyond the limits, top-down compressed data and
// irregular bit masks.
std::optional<DibHeader> ReadDibHeader(const ByteSource& source, std::uint64_t offset, bool inIcon);

// True when the header at offset declares a picture of more pixels than the limits allow, which
// is why ReadDibHeader refuses it.
bool DibBeyondLimits(const ByteSource& source, std::uint64_t offset, bool inIcon);

// The palette at header.paletteOffset, read no further than limit; entries that are missing
// from the file are black.
std::vector<raster::Pixel> ReadPalette(const ByteSource& source, const DibHeader& header,
                                       std::uint64_t limit);

// A chunk of decoded rows, first to end; descending when the chunks of its part come bottom up.
// 24-bit rows are handed as they are stored, blue, green and red bytes, since reading them needs
// no decoding: bgr is the top row's, each next one stride bytes on (negative when stored bottom
// up). Other rows as pixels, top first from pixels.
struct DecodedChunk {
    int first = 0, end = 0;
    bool descending = false;
    const raster::Pixel* pixels = nullptr;
    const std::uint8_t* bgr = nullptr;
    std::ptrdiff_t stride = 0;
};
using DecodedRows = std::function<void(int part, const DecodedChunk& chunk)>;

// The parts (threads) a picture of that size is decoded in: 1 or 2.
int DecodeParts(int width, int rows);

// Decodes uncompressed colour data without keeping the picture, for what needs to see each row
// once: each part hands its chunks of rows as they come, on its own thread, the parts at once.
// False when the data is compressed or not all there (the rows handed are then to be dropped).
// Alpha is not decoded.
bool DecodeDibRows(const ByteSource& source, const DibHeader& header,
                   const std::vector<raster::Pixel>& palette, std::uint64_t dataOffset,
                   const DecodedRows& rows);

// Decodes the colour data at dataOffset into a bitmap of the header's size. alpha, when given,
// receives each pixel's alpha (top row first): its alpha bit field where the header has one, else
// the fourth byte of a 32-bit pixel (0 for other depths). Uncompressed data must be complete
// (the last row may lack its padding); compressed data is read until its end code or the end
// of the file, pixels it never sets staying white, and must hold at least a byte for every 4096
// pixels. Returns nothing when the data is not there.
std::optional<raster::Bitmap> DecodeDibPixels(const ByteSource& source, const DibHeader& header,
                                              const std::vector<raster::Pixel>& palette,
                                              std::uint64_t dataOffset,
                                              std::vector<std::uint8_t>* alpha = nullptr);

}  // namespace qv::picture
