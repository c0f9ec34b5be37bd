/*
 * Reads icon and cursor files without trusting the directory's size and depth fields.
 * ReadIconEntries checks the header and reads each entry's own PNG or bitmap header into an
 * IconEntry. DecodePreferredEntry ranks those entries by the caller's rule with RankEntries and
 * decodes them in turn through DecodeIconEntryRgba until one succeeds. A bitmap entry takes its
 * alpha from its 32-bit data when any alpha byte is nonzero, and otherwise from the AND mask
 * stored after the colour rows. EntryOverWhite then flattens a decoded entry for display.
 */
#include "common/picture/IcoReader.h"

#include <algorithm>

#include "common/picture/Dib.h"
#include "common/picture/IconPixels.h"
#include "common/picture/Limits.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

namespace {

constexpr std::uint64_t kDirectoryHeader = 6;
constexpr std::uint64_t kDirectoryEntry = 16;
// Enough of an entry to read a PNG signature and header.
constexpr std::size_t kEntryProbe = 33;

// The offset must lie before the end of the source, as ReadIconEntries ensures by skipping any
// other offset; the read then runs to the end of the file.
std::vector<std::uint8_t> EntryBytes(const ByteSource& source, std::uint64_t offset) {
    // The directory's byte count is often wrong; an entry runs to the end of the file at most.
    return source.ReadVector(offset, static_cast<std::size_t>(source.Size() - offset));
}

// The AND mask, top row first: 1 where the mask bit is set. Rows missing from the file are 0.
std::vector<std::uint8_t> ReadMask(const ByteSource& source, const DibHeader& header,
                                   std::uint64_t offset) {
    const int width = header.width, rows = header.height;
    // Each mask row holds one bit a pixel and is padded to a multiple of 4 bytes; for example,
    // width 40 gives (40 + 31) / 32 * 4 = 8 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width) * rows, 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int stored = 0; stored < rows; ++stored) {
        // A short read ends the loop, so the rows not read keep mask 0 and stay opaque. Rows are
        // stored bottom up unless the header says top down.
        if (!source.Read(offset + stored * rowBytes, row)) break;
        const int y = header.topDown ? stored : rows - 1 - stored;
        for (int x = 0; x < width; ++x) {
            // The high bit of each byte is the leftmost pixel; for example, x = 9 reads byte 1
            // with a shift of 6.
            mask[static_cast<std::size_t>(y) * width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return mask;
}

std::optional<raster::RgbaImage> DecodeBitmapEntry(const ByteSource& source,
                                                   const IconEntry& entry) {
    const auto header = ReadDibHeader(source, entry.offset, true);
    if (!header) return std::nullopt;
    const auto palette = ReadPalette(source, *header, source.Size());
    // The pixel rows start right after the palette.
    const std::uint64_t data =
        header->paletteOffset + header->PaletteEntries() * header->PaletteEntrySize();
    std::vector<std::uint8_t> alpha;
    auto colours =
        DecodeDibPixels(source, *header, palette, data, header->bitCount == 32 ? &alpha : nullptr);
    if (!colours) return std::nullopt;

    // The colours are their own opaque picture; the transparent pixels are then marked in place.
    raster::RgbaImage pixels(std::move(*colours));
    raster::RgbaPixel* p = pixels.Data();
    const std::size_t count = pixels.Count();
    // An alpha channel that is entirely zero, or absent, counts as no alpha, and the mask is used
    // instead.
    if (std::any_of(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a != 0; })) {
        for (std::size_t i = 0; i < count; ++i)
            p[i] = (p[i] & raster::kColourBits) | raster::RgbaPixel{alpha[i]} << 24;
        return pixels;
    }
    // Without alpha (a 32-bit entry whose alpha is all zero predates alpha) the AND mask marks
    // the transparent pixels, as other readers take it.
    const auto mask = ReadMask(source, *header, data + header->RowBytes() * header->height);
    for (std::size_t i = 0; i < count; ++i) {
        // Clearing the alpha bits makes the pixel transparent but keeps its colour, which
        // EntryOverWhite needs to decide inversion.
        if (mask[i] != 0) p[i] &= raster::kColourBits;
    }
    return pixels;
}

}  // namespace

bool LooksLikeIco(const ByteSource& source) {
    std::uint8_t header[kDirectoryHeader];
    if (!source.Read(0, header)) return false;
    const std::uint16_t type = U16(header + 2);
    // The reserved word must be 0, the type 1 for an icon or 2 for a cursor, and the entry count
    // above zero.
    return U16(header) == 0 && (type == 1 || type == 2) && U16(header + 4) > 0;
}

std::vector<IconEntry> ReadIconEntries(const ByteSource& source) {
    std::vector<IconEntry> entries;
    if (!LooksLikeIco(source)) return entries;
    std::uint8_t header[kDirectoryHeader];
    source.Read(0, header);
    const int count = U16(header + 4);
    // Each directory entry takes 16 bytes, so a count of 65535 reads about 1 MiB. An empty read
    // yields no entries.
    const auto directory = source.ReadVector(kDirectoryHeader, count * kDirectoryEntry);
    if (directory.empty()) return entries;

    for (int i = 0; i < count; ++i) {
        // Only the data offset at byte 12 of each directory entry is used; the size and depth come
        // from the entry's own header.
        const std::uint64_t offset = U32(directory.data() + i * kDirectoryEntry + 12);
        if (offset >= source.Size()) continue;
        const auto probe = source.ReadVector(
            offset,
            static_cast<std::size_t>(std::min<std::uint64_t>(kEntryProbe, source.Size() - offset)));
        IconEntry entry;
        entry.index = i;
        entry.offset = offset;
        if (IsPng(probe)) {
            const auto info = ReadPngInfo(probe);
            if (!info) continue;
            entry.png = true;
            entry.width = info->width;
            entry.height = info->height;
            entry.bits = info->bitsPerPixel;
        } else {
            const auto dib = ReadDibHeader(source, offset, true);
            if (!dib) continue;
            entry.width = dib->width;
            entry.height = dib->height;
            entry.bits = dib->bitCount;
        }
        // An entry with a side over kMaxIconSide is dropped, as is any entry with an unreadable
        // header.
        if (entry.width > kMaxIconSide || entry.height > kMaxIconSide) continue;
        entries.push_back(entry);
    }
    return entries;
}

bool LargestEntryFirst(const IconEntry& a, const IconEntry& b) {
    auto area = [](const IconEntry& e) { return std::int64_t{e.width} * e.height; };
    // Area is compared in 64 bits, so a 256 x 256 entry beats a 48 x 48 one whatever their depths;
    // depth decides only between equal areas.
    if (area(a) != area(b)) return area(a) > area(b);
    return a.bits > b.bits;
}

std::vector<IconEntry> RankEntries(std::vector<IconEntry> entries, EntryRule rule) {
    // Stable sorting keeps directory order among entries the rule does not tell apart.
    std::stable_sort(entries.begin(), entries.end(), rule);
    return entries;
}

std::optional<raster::RgbaImage> DecodeIconEntryRgba(const ByteSource& source,
                                                     const IconEntry& entry) {
    if (entry.png) {
        const auto bytes = EntryBytes(source, entry.offset);
        if (bytes.empty()) return std::nullopt;
        return DecodePngRgba(bytes);
    }
    return DecodeBitmapEntry(source, entry);
}

raster::Bitmap EntryOverWhite(raster::RgbaImage pixels, const IconEntry& entry) {
    // A bitmap entry below 32 bits has only its mask, so a masked pixel inverts the screen instead
    // of blending.
    const bool masksInvert = !entry.png && entry.bits < 32;
    const std::size_t count = pixels.Count();
    raster::Bitmap shown = std::move(pixels).TakeWords();
    raster::Pixel* p = shown.Data();
    for (std::size_t i = 0; i < count; ++i) {
        const raster::Pixel colour = p[i] | raster::kOpaqueBits;
        const int alpha = raster::Alpha(p[i]);
        p[i] = masksInvert ? OverWhite(colour, alpha == 0) : BlendOverWhite(colour, alpha);
    }
    return shown;
}

std::optional<DecodedEntry> DecodePreferredEntry(const ByteSource& source,
                                                 const std::vector<IconEntry>& entries,
                                                 EntryRule rule) {
    for (const IconEntry& entry : RankEntries(entries, rule)) {
        if (auto pixels = DecodeIconEntryRgba(source, entry)) {
            return DecodedEntry{entry, std::move(*pixels)};
        }
    }
    return std::nullopt;
}

}  // namespace qv::picture
