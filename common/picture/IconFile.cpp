#include "common/picture/IconFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

#include "common/picture/ByteSource.h"
#include "common/picture/Dib.h"
#include "common/picture/IcoReader.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Limits.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

using raster::Pixel;

namespace {

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kDirectoryBytes = 16;

std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The bytes of a PNG stream up to the end of its IEND chunk; all of them when it has none.
std::uint64_t PngLength(std::span<const std::uint8_t> bytes) {
    std::uint64_t at = 8;
    while (bytes.size() - at >= 12) {  // length, type, data, CRC
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint64_t length = std::uint64_t{chunk[0]} << 24 | std::uint64_t{chunk[1]} << 16 |
                                     std::uint64_t{chunk[2]} << 8 | chunk[3];
        at += 12 + length;
        if (at > bytes.size()) break;
        if (std::equal(chunk + 4, chunk + 8, "IEND")) return at;
    }
    return bytes.size();
}

// How far an entry's data reaches from its offset: least, what it cannot be read without (a
// 32-bit bitmap may be stored without its AND mask), and whole, with every part. Both 0 when
// that is not known from the data (run-length bitmaps).
struct DataExtent {
    std::uint64_t least = 0;
    std::uint64_t whole = 0;
};

DataExtent DataLength(const ByteSource& source, std::span<const std::uint8_t> file,
                      const IconEntry& entry) {
    if (entry.png) {
        const std::uint64_t length =
            PngLength(file.subspan(static_cast<std::size_t>(entry.offset)));
        return {length, length};
    }
    const auto header = ReadDibHeader(source, entry.offset, true);
    if (!header || header->Compressed()) return {};
    const std::uint64_t maskRow = (static_cast<std::uint64_t>(header->width) + 31) / 32 * 4;
    const std::uint64_t colours = header->paletteOffset - entry.offset +
                                  header->PaletteEntries() * header->PaletteEntrySize() +
                                  header->RowBytes() * header->height;
    const std::uint64_t whole = colours + maskRow * header->height;
    return {header->bitCount == 32 ? colours : whole, whole};
}

// The data kept for an entry: the directory's byte count when it lies in the file and holds what
// the data cannot do without (the bytes after it belonging to the entry too). Else what the data
// needs, never past the end of the file nor into the data of the next entry, which an entry
// stored without its mask would otherwise take as one. An entry whose length is not known (run-
// length or damaged) keeps what its byte count claims, up to the end of the file.
std::string Payload(const std::string& bytes, std::uint64_t offset, std::uint64_t claimed,
                    DataExtent extent, std::uint64_t nextOffset) {
    if (offset >= bytes.size()) return {};
    const std::uint64_t there = bytes.size() - offset;
    std::uint64_t length = std::min(claimed, there);
    if (extent.whole != 0 && (claimed > there || claimed < extent.least)) {
        length = std::min(extent.whole, there);
        if (nextOffset >= offset + extent.least && nextOffset < offset + length)
            length = nextOffset - offset;
    }
    return bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

// Where the data of each entry starts, sorted.
std::vector<std::uint64_t> DataOffsets(const std::uint8_t* data, std::size_t count) {
    std::vector<std::uint64_t> offsets(count);
    for (std::size_t i = 0; i < count; ++i)
        offsets[i] = U32(data + kHeaderBytes + i * kDirectoryBytes + 12);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

// Where the data of the next entry after offset starts; the end of the file when none does.
std::uint64_t NextDataOffset(const std::vector<std::uint64_t>& offsets, std::uint64_t offset,
                             std::uint64_t end) {
    const auto next = std::upper_bound(offsets.begin(), offsets.end(), offset);
    return next == offsets.end() ? end : std::min(*next, end);
}

// The colours of the pixels (alpha left out), sorted; stops after more than limit.
std::vector<Pixel> DistinctColours(const raster::RgbaImage& pixels, std::size_t limit) {
    std::vector<Pixel> colours;
    const raster::RgbaPixel* p = pixels.Data();
    Pixel last = 0;  // never a colour: those have their opaque bits set
    for (std::size_t i = 0; i < pixels.Count(); ++i) {
        const Pixel colour = p[i] | raster::kOpaqueBits;
        if (colour == last) continue;
        last = colour;
        const auto at = std::lower_bound(colours.begin(), colours.end(), colour);
        if (at != colours.end() && *at == colour) continue;
        colours.insert(at, colour);
        if (colours.size() > limit) break;
    }
    return colours;
}

// A palette of the depth holding every colour: the old one where it does, else the old one with
// the slots of colours no pixel uses taking the new colours (grown to the depth's size when it
// is too short). Nothing when the depth cannot hold them.
std::optional<std::vector<Pixel>> PaletteHolding(const std::vector<Pixel>& colours, int bits,
                                                 std::vector<Pixel> palette) {
    const std::size_t capacity = std::size_t{1} << bits;
    if (colours.size() > capacity) return std::nullopt;
    if (palette.size() < colours.size() || palette.size() > capacity) {
        palette.resize(capacity, raster::kBlack);
    }
    std::vector<bool> slotTaken(palette.size(), false);
    std::vector<bool> placed(colours.size(), false);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const auto at = std::lower_bound(colours.begin(), colours.end(), palette[i]);
        if (at == colours.end() || *at != palette[i]) continue;
        const auto c = static_cast<std::size_t>(at - colours.begin());
        if (placed[c]) continue;  // a second slot of a colour is free
        placed[c] = true;
        slotTaken[i] = true;
    }
    std::size_t slot = 0;
    for (std::size_t c = 0; c < colours.size(); ++c) {
        if (placed[c]) continue;
        while (slotTaken[slot])
            ++slot;
        palette[slot++] = colours[c];
    }
    return palette;
}

bool OnlyMaskAlpha(const raster::RgbaImage& pixels) {
    return std::all_of(pixels.Data(), pixels.Data() + pixels.Count(), [](raster::RgbaPixel p) {
        const int alpha = raster::Alpha(p);
        return alpha == 0 || alpha == 255;
    });
}

// Every channel one that 5 bits widen back to exactly.
bool FiveBitsExact(const raster::RgbaImage& pixels) {
    std::array<bool, 256> exact{};
    for (int v = 0; v < 32; ++v)
        exact[static_cast<std::size_t>((v * 255 + 15) / 31)] = true;
    return std::all_of(pixels.Data(), pixels.Data() + pixels.Count(), [&](raster::RgbaPixel p) {
        return exact[raster::Red(p)] && exact[raster::Green(p)] && exact[raster::Blue(p)];
    });
}

void PutU16(std::string& out, int value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

struct Written {
    std::string data;
    int colours = 0;  // the directory's fields
    int bits = 32;
};

// A changed entry's data: in its own depth when that holds its pixels exactly, else in the
// smallest of 1, 4, 8, 24 and 32 bits that does; PNG stays PNG, and an entry of no format yet
// is PNG from 256 pixels a side and 32 bits below. PNG entries take the quick compression: the
// editor saves while the user waits, and on real 256 x 256 entries it comes within 2 % of the
// small one's size (smaller on some).
Written EncodeChanged(const IconFileEntry& entry) {
    const raster::RgbaImage& pixels = entry.pixels;
    if (entry.png || (entry.bits == 0 && (entry.width >= 256 || entry.height >= 256))) {
        return {EncodePng(pixels, PngCompression::Quick), 0, 32};
    }
    const bool maskAlpha = OnlyMaskAlpha(pixels);
    const std::vector<Pixel> colours =
        maskAlpha ? DistinctColours(pixels, 256) : std::vector<Pixel>();
    auto holds = [&](int bits) -> std::optional<std::vector<Pixel>> {
        if (bits == 32 || (maskAlpha && bits == 24)) return std::vector<Pixel>();
        if (!maskAlpha) return std::nullopt;
        if (bits == 16) {
            return FiveBitsExact(pixels) ? std::optional(std::vector<Pixel>()) : std::nullopt;
        }
        return PaletteHolding(colours, bits,
                              bits == entry.bits ? entry.palette : std::vector<Pixel>());
    };
    int bits = entry.bits;
    std::optional<std::vector<Pixel>> palette = bits != 0 ? holds(bits) : std::nullopt;
    for (const int wider : {1, 4, 8, 24, 32}) {
        if (palette) break;
        bits = wider;
        palette = holds(bits);
    }
    return {EncodeBitmapEntry(pixels, bits, *palette), DirectoryColours(bits), bits};
}

}  // namespace

void IconFileEntry::SetPixels(raster::RgbaImage image) {
    pixels = std::move(image);
    width = pixels.Width();
    height = pixels.Height();
    damaged = false;
    kept.reset();
}

void IconFileEntry::MarkChanged() {
    if (!damaged) kept.reset();
}

bool IconFileEntry::Inverts(int x, int y) const {
    const raster::RgbaPixel p = pixels.At(x, y);
    return !png && bits != 0 && bits < 32 && raster::Alpha(p) == 0 &&
           (p & raster::kColourBits) != 0;
}

EntrySize ShownSize(const IconFileEntry& entry) {
    if (entry.width > 0 && entry.height > 0) return {entry.width, entry.height};
    if (!entry.kept || entry.kept->directory.size() < 2) return {32, 32};
    const auto side = [](char byte) {
        const int value = static_cast<unsigned char>(byte);
        return value == 0 ? 256 : value;
    };
    return {side(entry.kept->directory[0]), side(entry.kept->directory[1])};
}

bool IconFileEntry::HotspotInside() const {
    return damaged || (hotspotX >= 0 && hotspotY >= 0 && hotspotX < width && hotspotY < height);
}

bool IconFile::Unchanged() const {
    if (original.size() < kHeaderBytes) return false;
    const auto* head = reinterpret_cast<const std::uint8_t*>(original.data());
    const std::size_t count = pngFile ? 1 : U16(head + 4);
    if (entries.size() != count) return false;
    if (pngFile) return entries[0].kept && entries[0].kept->payload == original;
    if (U16(head + 2) != static_cast<unsigned>(kind)) return false;
    // Kept bytes may come from another file than this one (brought back by an undo after a
    // save): each entry must be the one in its place here.
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<KeptBytes>& kept = entries[i].kept;
        const std::size_t place = kHeaderBytes + i * kDirectoryBytes;
        if (!kept || kept->index != static_cast<int>(i) ||
            original.compare(place, kDirectoryBytes, kept->directory) != 0) {
            return false;
        }
        const std::uint32_t offset =
            U32(reinterpret_cast<const std::uint8_t*>(kept->directory.data()) + 12);
        // An entry whose data lies beyond the end kept none.
        if (!kept->payload.empty() &&
            (offset > original.size() ||
             original.compare(offset, kept->payload.size(), kept->payload) != 0)) {
            return false;
        }
    }
    return true;
}

std::optional<IconFile> ReadIconFile(std::string bytes) {
    IconFile file;
    const MemorySource source(Bytes(bytes));
    if (IsPng(Bytes(bytes))) {
        auto pixels = DecodePngRgba(Bytes(bytes));
        if (!pixels || pixels->Width() > kMaxIconSide || pixels->Height() > kMaxIconSide) {
            return std::nullopt;
        }
        IconFileEntry entry;
        entry.png = true;
        entry.bits = 32;
        entry.SetPixels(std::move(*pixels));
        entry.kept = KeptBytes{0, {}, bytes, false};
        file.pngFile = true;
        file.entries.push_back(std::move(entry));
        file.original = std::move(bytes);
        return file;
    }
    if (!LooksLikeIco(source)) return std::nullopt;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t count = U16(data + 4);
    if (bytes.size() < kHeaderBytes + count * kDirectoryBytes) return std::nullopt;
    file.kind = U16(data + 2) == 2 ? IconKind::Cursor : IconKind::Icon;

    const std::vector<IconEntry> readable = ReadIconEntries(source);
    const std::vector<std::uint64_t> offsets = DataOffsets(data, count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* directory = data + kHeaderBytes + i * kDirectoryBytes;
        IconFileEntry entry;
        if (file.kind == IconKind::Cursor) {
            entry.hotspotX = U16(directory + 4);
            entry.hotspotY = U16(directory + 6);
        }
        const std::uint64_t offset = U32(directory + 12), claimed = U32(directory + 8);
        const auto found = std::find_if(readable.begin(), readable.end(), [&](const IconEntry& e) {
            return e.index == static_cast<int>(i);
        });
        std::optional<raster::RgbaImage> pixels;
        if (found != readable.end()) pixels = DecodeIconEntryRgba(source, *found);
        DataExtent extent;
        if (pixels) {
            entry.png = found->png;
            entry.bits = found->png ? 32 : found->bits;
            if (!found->png && found->bits <= 8) {
                entry.palette =
                    ReadPalette(source, *ReadDibHeader(source, offset, true), source.Size());
            }
            entry.SetPixels(std::move(*pixels));
            extent = DataLength(source, Bytes(bytes), *found);
        } else {
            entry.damaged = true;
        }
        entry.kept = KeptBytes{
            static_cast<int>(i), bytes.substr(kHeaderBytes + i * kDirectoryBytes, kDirectoryBytes),
            Payload(bytes, offset, claimed, extent, NextDataOffset(offsets, offset, bytes.size())),
            file.kind == IconKind::Cursor};
        file.entries.push_back(std::move(entry));
    }
    file.original = std::move(bytes);
    return file;
}

std::string EncodeIconFile(const IconFile& file, std::vector<KeptBytes>* placed) {
    if (file.Unchanged()) {
        if (placed != nullptr) {
            placed->clear();
            for (const IconFileEntry& entry : file.entries)
                placed->push_back(*entry.kept);
        }
        return file.original;
    }
    if (file.pngFile && file.entries.size() == 1) {
        const IconFileEntry& entry = file.entries[0];
        // A PNG entry kept as read is already the file's bytes.
        std::string bytes = entry.kept && entry.png
                                ? entry.kept->payload
                                : EncodePng(entry.pixels, PngCompression::Quick);
        if (placed != nullptr) *placed = {KeptBytes{0, {}, bytes, false}};
        return bytes;
    }
    const bool cursor = file.kind == IconKind::Cursor;
    std::vector<Written> written;
    for (const IconFileEntry& entry : file.entries) {
        if (entry.kept) {
            written.push_back({entry.kept->payload, 0, 32});  // a kept PNG entry's fields
        } else {
            written.push_back(EncodeChanged(entry));
        }
    }

    std::string out;
    PutIconDirectory(out, file.entries.size(), cursor ? 2 : 1);
    auto offset = static_cast<std::uint32_t>(kHeaderBytes + kDirectoryBytes * file.entries.size());
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        const IconFileEntry& entry = file.entries[i];
        const auto length = static_cast<std::uint32_t>(written[i].data.size());
        if (entry.kept && entry.kept->directory.size() == kDirectoryBytes) {
            // Its own fields, but where its data now is and how long the kept data is: readers
            // that find the mask from a lying byte count would otherwise read the bytes around
            // it, which are no longer those of the file it came from. Its hotspot, or its planes
            // and depth, are those of the kind of file it now is in.
            if (entry.kept->cursor == cursor) {
                out.append(entry.kept->directory, 0, 8);
            } else {
                out.append(entry.kept->directory, 0, 4);
                PutU16(out, cursor ? entry.hotspotX : 1);
                PutU16(out, cursor ? entry.hotspotY : (entry.png ? 32 : entry.bits));
            }
            PutDirectoryPlace(out, length, offset);
        } else {
            // Written anew, a hotspot lies on the entry.
            const int x = std::clamp(entry.hotspotX, 0, std::max(entry.width - 1, 0));
            const int y = std::clamp(entry.hotspotY, 0, std::max(entry.height - 1, 0));
            PutDirectoryEntry(out, entry.width, entry.height, written[i].colours, cursor ? x : 1,
                              cursor ? y : written[i].bits, length, offset);
        }
        offset += length;
    }
    if (placed != nullptr) {
        placed->clear();
        for (std::size_t i = 0; i < written.size(); ++i) {
            placed->push_back({static_cast<int>(i),
                               out.substr(kHeaderBytes + i * kDirectoryBytes, kDirectoryBytes),
                               written[i].data, cursor});
        }
    }
    for (const Written& w : written)
        out += w.data;
    return out;
}

std::optional<IconFile> ReadIconFileAt(const std::filesystem::path& path) {
    // Far beyond any real icon: 65535 entries of the largest PNG the reader takes would not
    // reach it.
    constexpr std::uint64_t kLargestFile = std::uint64_t{1} << 28;
    const FileSource source(path);
    if (!source.IsOpen() || source.Size() > kLargestFile) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(source.Size()), '\0');
    if (!source.Read(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size())))
        return std::nullopt;
    return ReadIconFile(std::move(bytes));
}

bool IsClassic(const IconFile& file) {
    if (file.kind != IconKind::Icon || file.pngFile || file.entries.size() != 1) return false;
    const IconFileEntry& entry = file.entries[0];
    if (entry.damaged || entry.png || entry.width != 32 || entry.height != 32 ||
        (entry.bits != 1 && entry.bits != 4 && entry.bits != 8 && entry.bits != 24)) {
        return false;
    }
    // Below 32 bits alpha is 0 or 255, and a masked pixel that is not black inverts.
    return std::none_of(
        entry.pixels.Data(), entry.pixels.Data() + entry.pixels.Count(), [](raster::RgbaPixel p) {
            return raster::Alpha(p) == 0 ? (p & raster::kColourBits) != 0
                                         : (p & raster::kColourBits) == raster::kColourBits;
        });
}

bool IconFile::SixteenBitPng() const {
    // The bit depth follows the signature, the IHDR chunk's length and type, width and height.
    constexpr std::size_t kDepthAt = 8 + 8 + 8;
    return IsPng(Bytes(original)) && original.size() > kDepthAt && original[kDepthAt] == 16;
}

SavedKind SavedKindOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".ico") return SavedKind::Icon;
    if (extension == ".cur") return SavedKind::Cursor;
    if (extension == ".png") return SavedKind::Png;
    return SavedKind::Other;
}

void TakeSavedKind(IconFile& file, SavedKind kind) {
    if (kind == SavedKind::Png) {
        file.pngFile = true;
        file.kind = IconKind::Icon;
        return;
    }
    if (kind == SavedKind::Other) return;
    file.pngFile = file.pngFile && kind == SavedKind::Icon && file.Unchanged();
    file.kind = kind == SavedKind::Cursor ? IconKind::Cursor : IconKind::Icon;
}

bool HoldsAsPng(const IconFile& file) {
    return file.entries.size() == 1 && !file.entries[0].damaged && file.kind == IconKind::Icon;
}

}  // namespace qv::picture
