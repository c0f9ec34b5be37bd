/*
 * Decodes device-independent bitmap data: a header is read and checked, a palette read, and the
 * stored rows turned into pixels. ReadDibHeader must come first, since its DibHeader, with
 * ReadPalette's palette, drives every decode. Uncompressed rows are read about a megabyte at a
 * time by ReadStoredRows, placed in picture order by DecodeStoredRows and converted by RowDecoder,
 * with InParts splitting large pictures across two threads. Run-length data instead streams
 * through a SequentialReader into DecodeRle, which writes straight into a bitmap. DecodeDibRows
 * hands chunks to a caller without keeping the picture, while DecodeDibPixels builds the whole
 * bitmap and optional alpha.
 */
#include "common/picture/Dib.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

#include "common/picture/Limits.h"

namespace qv::picture {

using raster::Bitmap;
using raster::Pixel;

namespace {

// Pictures from this many pixels are decoded on two threads.
constexpr std::uint64_t kParallelFrom = std::uint64_t{1} << 22;

// The info header and its extensions: 40, 52, 56, 108 and 124 bytes.
bool IsWindowsHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Every size from 16 to 64 that is not a Windows size counts as OS/2 2.x, so 40, 52 and 56 stay
// Windows headers; the 12-byte core header is tested apart.
bool IsOs2Header(std::uint32_t size) {
    return size >= 16 && size <= 64 && !IsWindowsHeader(size);
}

// One colour channel of a bit-field pixel, widened to 8 bits with rounding.
class Channel {
  public:
    Channel() = default;
    // shift_ is the lowest set bit and max the field's top value once shifted: mask 0x7c00 gives
    // shift 10 and max 31. Fields up to 16 bits get a lookup table; wider ones are scaled pixel by
    // pixel in Value.
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)) {
        const std::uint64_t max = mask == 0 ? 0 : (std::uint64_t{mask} >> shift_);
        if (max > 0 && max <= 0xffff) {
            table_.resize(max + 1);
            for (std::uint64_t v = 0; v <= max; ++v)
                table_[v] = Scale(v, max);
        }
        max_ = max;
    }
    // A zero mask passes, meaning the channel is absent. 0x0ff0 shifts to 0xff, and 0xff & 0x100
    // is 0, so it passes; 0x0f0f gives 0xf0f & 0xf10 = 0xf00, so it fails.
    static bool Regular(std::uint32_t mask) {
        if (mask == 0) return true;
        const std::uint32_t bits = mask >> std::countr_zero(mask);
        return (bits & (bits + 1)) == 0;  // one run of ones
    }
    int Value(std::uint32_t pixel) const {
        // A zero mask reads as 0 for every pixel, so a missing alpha field yields alpha 0.
        if (max_ == 0) return 0;
        const std::uint64_t v = (pixel & mask_) >> shift_;
        return table_.empty() ? Scale(v, max_) : table_[v];
    }

  private:
    // Rounds to the nearest 8-bit value: for max 31 and v 16, (4080 + 15) / 31 = 132.
    static std::uint8_t Scale(std::uint64_t v, std::uint64_t max) {
        return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
    }
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    std::uint64_t max_ = 0;
    std::vector<std::uint8_t> table_;
};

// Turns one stored row into pixels.
class RowDecoder {
  public:
    // header and palette are held by reference, so both must outlive the decoder. Missing palette
    // entries become black in colours_; channels are built only for 16 and 32 bits.
    RowDecoder(const DibHeader& header, const std::vector<Pixel>& palette)
        : header_(header), palette_(palette) {
        // Every byte value maps to a colour, so 8-bit rows need no bounds test.
        for (std::size_t i = 0; i < colours_.size(); ++i) {
            colours_[i] = i < palette.size() ? palette[i] : raster::kBlack;
        }
        if (header.bitCount == 16 || header.bitCount == 32) {
            for (int i = 0; i < 3; ++i)
                channels_[i] = Channel(header.masks[i]);
            alpha_ = Channel(header.masks[3]);
            // With the default 32-bit masks a pixel word is already in output order, so the
            // per-channel scaling can be skipped.
            plainRgb32_ = header.bitCount == 32 && header.masks[0] == 0xff0000u &&
                          header.masks[1] == 0xff00u && header.masks[2] == 0xffu;
        }
    }

    // in is one stored row and out receives width pixels. alpha, when given, is written only for
    // 16 and 32 bits; for other depths it is left as it is.
    void Decode(const std::uint8_t* in, Pixel* out, std::uint8_t* alpha) const {
        const int width = header_.width;
        switch (header_.bitCount) {
            case 8:
                for (int x = 0; x < width; ++x)
                    out[x] = colours_[in[x]];
                break;
            case 1:
            case 2:
            case 4: {
                const int bits = header_.bitCount;
                const int perByte = 8 / bits;
                const unsigned mask = (1u << bits) - 1;
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel sits in a byte's high bits: at 4 bits x 0 uses shift 4
                    // and x 1 shift 0; at 1 bit x 0 uses shift 7.
                    const int shift = 8 - bits * (x % perByte + 1);
                    const unsigned index = (in[x / perByte] >> shift) & mask;
                    // The palette can be shorter than the depth allows when colorsUsed is small,
                    // so out-of-range indices fall back to black.
                    out[x] = index < palette_.size() ? palette_[index] : raster::kBlack;
                }
                break;
            }
            case 16:
                for (int x = 0; x < width; ++x)
                    out[x] = FromFields(U16(in + 2 * x));
                if (alpha != nullptr) {
                    for (int x = 0; x < width; ++x)
                        alpha[x] = static_cast<std::uint8_t>(alpha_.Value(U16(in + 2 * x)));
                }
                break;
            case 24: {
                // Four pixels from three 32-bit words where whole groups fit.
                int x = 0;
                // Four 24-bit pixels fill exactly 12 bytes. Pixel 0 is a's low three bytes, pixel
                // 1 is a's top byte with b's low two, pixel 2 is b's top two with c's low byte,
                // and pixel 3 is c's top three. The loop after it handles the 0 to 3 pixels left
                // over.
                for (; x + 4 <= width; x += 4) {
                    const std::uint8_t* p = in + 3 * x;
                    const std::uint32_t a = U32(p), b = U32(p + 4), c = U32(p + 8);
                    out[x] = raster::kOpaqueBits | (a & 0xffffff);
                    out[x + 1] = raster::kOpaqueBits | (a >> 24) | ((b & 0xffff) << 8);
                    out[x + 2] = raster::kOpaqueBits | (b >> 16) | ((c & 0xff) << 16);
                    out[x + 3] = raster::kOpaqueBits | (c >> 8);
                }
                for (; x < width; ++x) {
                    const std::uint8_t* p = in + 3 * x;
                    out[x] = raster::kOpaqueBits | Pixel{p[2]} << 16 | Pixel{p[1]} << 8 | p[0];
                }
                break;
            }
            case 32:
                if (plainRgb32_) {
                    for (int x = 0; x < width; ++x)
                        out[x] = U32(in + 4 * x) | raster::kOpaqueBits;
                } else {
                    for (int x = 0; x < width; ++x)
                        out[x] = FromFields(U32(in + 4 * x));
                }
                if (alpha != nullptr) {
                    for (int x = 0; x < width; ++x) {
                        // Without an alpha mask the alpha is the pixel's fourth byte, whatever the
                        // colour masks.
                        alpha[x] = header_.masks[3] != 0
                                       ? static_cast<std::uint8_t>(alpha_.Value(U32(in + 4 * x)))
                                       : in[4 * x + 3];
                    }
                }
                break;
        }
    }

  private:
    Pixel FromFields(std::uint32_t v) const {
        return raster::MakePixel(channels_[0].Value(v), channels_[1].Value(v),
                                 channels_[2].Value(v));
    }

    const DibHeader& header_;
    const std::vector<Pixel>& palette_;
    std::array<Pixel, 256> colours_{};
    Channel channels_[3];
    Channel alpha_;
    bool plainRgb32_ = false;
};

// Bytes of a source one at a time, read ahead in blocks.
class SequentialReader {
  public:
    SequentialReader(const ByteSource& source, std::uint64_t offset)
        : source_(source), next_(offset) {}

    // Refills the 64 KiB buffer when it is used up and returns false at the end of the source or
    // when a read fails.
    bool Next(std::uint8_t& byte) {
        if (position_ == filled_) {
            if (next_ >= source_.Size()) return false;
            // The last block is short: only what remains of the source is read.
            filled_ = static_cast<std::size_t>(
                std::min<std::uint64_t>(buffer_.size(), source_.Size() - next_));
            if (!source_.Read(next_, std::span(buffer_.data(), filled_))) return false;
            next_ += filled_;
            position_ = 0;
        }
        byte = buffer_[position_++];
        return true;
    }

  private:
    const ByteSource& source_;
    std::uint64_t next_;
    std::array<std::uint8_t, 1 << 16> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

// Reads byte pairs. A nonzero first byte is an encoded run of that many pixels of the second byte,
// whose nibbles alternate for RLE4: 5 and 0x12 give 1, 2, 1, 2, 1. A zero first byte is an escape.
// Decoding stops at the end code, when the data ends or once y reaches the last row.
void DecodeRle(const ByteSource& source, const DibHeader& header, const std::vector<Pixel>& palette,
               std::uint64_t dataOffset, Bitmap& bitmap) {
    SequentialReader in(source, dataOffset);
    const bool four = header.compression == DibHeader::kRle4;
    const int width = header.width, rows = header.height;
    auto colour = [&](unsigned index) {
        return index < palette.size() ? palette[index] : raster::kBlack;
    };
    // Rows count from the bottom; pixels beyond the bitmap are dropped.
    auto put = [&](std::int64_t x, std::int64_t y, unsigned index) {
        // Deltas and long runs can carry x and y past the bitmap; 64-bit counters keep them from
        // overflowing.
        if (x >= 0 && x < width && y >= 0 && y < rows) {
            // y counts from the bottom. ReadDibHeader refuses top-down compressed data, so the
            // flip always applies.
            bitmap.At(static_cast<int>(x), rows - 1 - static_cast<int>(y)) = colour(index);
        }
    };
    std::int64_t x = 0, y = 0;
    std::uint8_t a = 0, b = 0;
    while (y < rows && in.Next(a) && in.Next(b)) {
        if (a > 0) {
            for (int i = 0; i < a; ++i, ++x)
                put(x, y, four ? ((i % 2 == 0) ? b >> 4 : b & 15) : b);
            continue;
        }
        if (b == 0) {  // end of line
            x = 0;
            ++y;
        } else if (b == 1) {  // end of bitmap
            break;
        } else if (b == 2) {  // delta: skipped pixels stay as they are
            std::uint8_t dx = 0, dy = 0;
            if (!in.Next(dx) || !in.Next(dy)) break;
            x += dx;
            y += dy;
        } else {  // absolute run, padded to a 16-bit boundary
            // RLE4 packs two pixels to a byte, so 5 pixels take 3 bytes and the last low nibble is
            // skipped by the test below. An odd byte count is followed by one padding byte, which
            // is read and dropped.
            const int count = b;
            const int bytes = four ? (count + 1) / 2 : count;
            std::uint8_t value = 0;
            for (int i = 0; i < bytes; ++i) {
                // Data that ends mid-run stops the decode, keeping what was already drawn.
                if (!in.Next(value)) return;
                if (four) {
                    put(x++, y, value >> 4);
                    if (2 * i + 1 < count) put(x++, y, value & 15);
                } else {
                    put(x++, y, value);
                }
            }
            if (bytes % 2 == 1 && !in.Next(value)) return;
        }
    }
}

}  // namespace

std::uint64_t DibHeader::PaletteEntries() const {
    // Above 8 bits a palette exists only when colorsUsed is set, capped at 256. Otherwise the
    // depth's full count is capped by colorsUsed: 4 bits with colorsUsed 0 gives 16.
    if (bitCount > 8) return colorsUsed == 0 ? 0 : std::min<std::uint64_t>(colorsUsed, 256);
    const std::uint64_t full = std::uint64_t{1} << bitCount;
    return colorsUsed == 0 ? full : std::min<std::uint64_t>(colorsUsed, full);
}

std::uint64_t DibHeader::RowBytes() const {
    // Bits are rounded up to whole 32-bit words: width 3 at 24 bits is 72 bits, which is 3 words,
    // or 12 bytes.
    return (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
}

namespace {

// The header at offset, whole, when its size is one of the known ones.
std::vector<std::uint8_t> HeaderBytes(const ByteSource& source, std::uint64_t offset) {
    // The size field is read first, so an unknown size is refused before any body is read.
    std::uint8_t sizeBytes[4];
    if (!source.Read(offset, sizeBytes)) return {};
    const std::uint32_t size = U32(sizeBytes);
    if (size != 12 && !IsWindowsHeader(size) && !IsOs2Header(size)) return {};
    return source.ReadVector(offset, size);
}

// The size a header declares, its height as stored (negative for rows stored top down).
struct StoredSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

StoredSize SizeOf(const std::vector<std::uint8_t>& header) {
    const std::uint8_t* p = header.data();
    // The core header stores unsigned 16-bit sizes, so its height is never negative and it is
    // never top down.
    if (header.size() == 12) return {U16(p + 4), U16(p + 6)};
    return {S32(p + 4), S32(p + 8)};
}

std::int64_t Rows(const StoredSize& size, bool inIcon) {
    // An icon's stored height covers the colour rows and the mask rows, so a 32-row icon stores 64
    // and is halved here.
    const std::int64_t rows = size.height < 0 ? -size.height : size.height;
    return inIcon ? rows / 2 : rows;
}

}  // namespace

bool DibBeyondLimits(const ByteSource& source, std::uint64_t offset, bool inIcon) {
    const std::vector<std::uint8_t> header = HeaderBytes(source, offset);
    if (header.empty()) return false;
    const StoredSize size = SizeOf(header);
    const std::int64_t rows = Rows(size, inIcon);
    // An unreadable header or a non-positive size gives false, so only a readable positive size
    // that SizeAllowed rejects gives true.
    return size.width > 0 && rows > 0 && !SizeAllowed(size.width, rows);
}

std::optional<DibHeader> ReadDibHeader(const ByteSource& source, std::uint64_t offset,
                                       bool inIcon) {
    const std::vector<std::uint8_t> bytes = HeaderBytes(source, offset);
    if (bytes.empty()) return std::nullopt;
    const std::uint8_t* p = bytes.data();
    DibHeader h;
    h.headerSize = static_cast<std::uint32_t>(bytes.size());

    const StoredSize size = SizeOf(bytes);
    if (h.headerSize == 12) {
        h.bitCount = U16(p + 10);
    } else {
        h.bitCount = U16(p + 14);
        // Each field is read only when the header reaches it; shorter OS/2 headers keep kRgb and
        // colorsUsed 0.
        if (h.headerSize >= 20) h.compression = U32(p + 16);
        if (h.headerSize >= 36) h.colorsUsed = U32(p + 32);
    }
    const std::int64_t rows = Rows(size, inIcon);
    // The size is checked while still 64-bit, before the narrowing casts below.
    if (!SizeAllowed(size.width, rows)) return std::nullopt;
    h.width = static_cast<int>(size.width);
    h.topDown = size.height < 0;
    h.height = static_cast<int>(rows);

    switch (h.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return std::nullopt;
    }
    // OS/2 headers are limited to compression codes 0 to 2.
    if (IsOs2Header(h.headerSize) && h.compression > DibHeader::kRle4) return std::nullopt;
    switch (h.compression) {
        case DibHeader::kRgb:
            break;
        case DibHeader::kRle8:
            if (h.bitCount != 8) return std::nullopt;
            break;
        case DibHeader::kRle4:
            if (h.bitCount != 4) return std::nullopt;
            break;
        case DibHeader::kBitFields:
        case DibHeader::kAlphaBitFields:
            if (h.bitCount != 16 && h.bitCount != 32) return std::nullopt;
            break;
        default:
            return std::nullopt;  // JPEG, PNG and anything unknown
    }
    // DecodeRle always flips rows from the bottom, so top-down run-length data is refused.
    if (h.Compressed() && h.topDown) return std::nullopt;

    h.paletteOffset = offset + h.headerSize;
    // Default masks are 5-5-5 for 16 bits and 8-8-8 for 32 bits, with no alpha.
    if (h.bitCount == 16) h.masks = {0x7c00u, 0x03e0u, 0x001fu, 0};
    if (h.bitCount == 32) h.masks = {0xff0000u, 0xff00u, 0xffu, 0};
    if (h.compression == DibHeader::kBitFields || h.compression == DibHeader::kAlphaBitFields) {
        const int count = h.compression == DibHeader::kAlphaBitFields ? 4 : 3;
        std::array<std::uint8_t, 16> maskBytes{};
        // Headers of 52 bytes or more carry the masks at offset 40: 12 bytes for a 52-byte header,
        // 16 from 56 on. After a 40-byte header they come after it, moving the palette on by 12 or
        // 16 bytes.
        if (h.headerSize >= 52) {
            std::memcpy(maskBytes.data(), p + 40, std::min<std::size_t>(h.headerSize - 40, 16));
        } else {
            // Masks follow a 40-byte header.
            if (!source.Read(h.paletteOffset, std::span(maskBytes.data(), 4 * count))) {
                return std::nullopt;
            }
            h.paletteOffset += 4 * count;
        }
        for (int i = 0; i < count; ++i)
            h.masks[i] = U32(maskBytes.data() + 4 * i);
        // From 56 bytes on the alpha mask is taken even for plain kBitFields.
        if (h.headerSize >= 56) h.masks[3] = U32(maskBytes.data() + 12);
        h.explicitMasks = true;
        // Every mask, alpha included, must be one run of ones; the default masks pass.
        for (std::uint32_t mask : h.masks) {
            if (!Channel::Regular(mask)) return std::nullopt;
        }
    }
    return h;
}

std::vector<Pixel> ReadPalette(const ByteSource& source, const DibHeader& header,
                               std::uint64_t limit) {
    const std::uint64_t entries = header.PaletteEntries();
    // The palette always has PaletteEntries entries; those past limit, past the file or lost to a
    // failed read stay black.
    std::vector<Pixel> palette(entries, raster::kBlack);
    const int entrySize = header.PaletteEntrySize();
    limit = std::min(limit, source.Size());
    if (header.paletteOffset >= limit) return palette;
    const std::uint64_t present =
        std::min<std::uint64_t>(entries, (limit - header.paletteOffset) / entrySize);
    const std::vector<std::uint8_t> bytes =
        source.ReadVector(header.paletteOffset, static_cast<std::size_t>(present * entrySize));
    for (std::uint64_t i = 0; i < present && !bytes.empty(); ++i) {
        const std::uint8_t* e = bytes.data() + i * entrySize;
        // Entries are stored blue, green, red, with any fourth byte ignored.
        palette[i] = raster::MakePixel(e[2], e[1], e[0]);
    }
    return palette;
}

namespace {

// The last row of uncompressed data may lack its padding.
std::uint64_t LastRowBytes(const DibHeader& header) {
    // A row without its padding: width 3 at 24 bits is 9 bytes against RowBytes' 12.
    return (static_cast<std::uint64_t>(header.width) * header.bitCount + 7) / 8;
}

// Rows are read a megabyte at a time, so that the file streams through a buffer in cache.
std::uint64_t ChunkRows(const DibHeader& header, std::uint64_t begin, std::uint64_t end) {
    // A 4000-byte row gives 262 rows a chunk; a row over a megabyte still gives one; the count
    // never exceeds the range.
    return std::min<std::uint64_t>(
        end - begin, std::max<std::uint64_t>(1, (std::uint64_t{1} << 20) / header.RowBytes()));
}

// Uncompressed data must be complete but for the last row's padding.
bool UncompressedDataThere(const ByteSource& source, const DibHeader& header,
                           std::uint64_t dataOffset) {
    const std::uint64_t needed = header.RowBytes() * (header.height - 1) + LastRowBytes(header);
    // Comparing against the size minus the offset keeps the sum from overflowing.
    return dataOffset <= source.Size() && needed <= source.Size() - dataOffset;
}

// Reads stored rows [begin, end) of uncompressed data a chunk at a time, handing each to
// chunk(first, count, bytes): stored rows first..first + count, RowBytes apart.
template <typename Chunk>
bool ReadStoredRows(const ByteSource& source, const DibHeader& header, std::uint64_t dataOffset,
                    std::uint64_t begin, std::uint64_t end, Chunk chunk) {
    const std::uint64_t rowBytes = header.RowBytes();
    const std::uint64_t lastRowBytes = LastRowBytes(header);
    const std::uint64_t chunkRows = ChunkRows(header, begin, end);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(chunkRows * rowBytes));
    for (std::uint64_t first = begin; first < end; first += chunkRows) {
        const std::uint64_t count = std::min<std::uint64_t>(chunkRows, end - first);
        // Only the chunk ending at the last stored row reads the short last row, so a file missing
        // its final padding is not read past.
        const bool last = first + count == static_cast<std::uint64_t>(header.height);
        const std::uint64_t bytes = (count - 1) * rowBytes + (last ? lastRowBytes : rowBytes);
        if (!source.Read(dataOffset + first * rowBytes,
                         std::span(buffer.data(), static_cast<std::size_t>(bytes)))) {
            return false;
        }
        // The buffer is reused for each chunk, so the bytes are valid only during the call.
        chunk(static_cast<int>(first), static_cast<int>(count), buffer.data());
    }
    return true;
}

// The picture rows [first, end) of stored rows stored..stored + count.
std::pair<int, int> PictureRows(const DibHeader& header, int stored, int count) {
    // Bottom-up stored row s is picture row height - 1 - s: with height 10, stored rows 0 to 3 are
    // picture rows 6 to 10.
    return header.topDown ? std::pair(stored, stored + count)
                          : std::pair(header.height - stored - count, header.height - stored);
}

// Decodes stored rows [begin, end) of uncompressed data a chunk at a time. rowsOf(y) gives where
// picture row y and its alphas go; chunkDone(first, end) follows each chunk with the picture rows
// it held.
template <typename RowsOf, typename ChunkDone>
bool DecodeStoredRows(const ByteSource& source, const DibHeader& header, const RowDecoder& decoder,
                      std::uint64_t dataOffset, std::uint64_t begin, std::uint64_t end,
                      RowsOf rowsOf, ChunkDone chunkDone) {
    const std::uint64_t rowBytes = header.RowBytes();
    return ReadStoredRows(source, header, dataOffset, begin, end,
                          [&](int first, int count, const std::uint8_t* bytes) {
                              for (int i = 0; i < count; ++i) {
                                  const int stored = first + i;
                                  const auto [pixels, alphas] =
                                      rowsOf(header.topDown ? stored : header.height - 1 - stored);
                                  decoder.Decode(bytes + static_cast<std::size_t>(i) * rowBytes,
                                                 pixels, alphas);
                              }
                              const auto [top, bottom] = PictureRows(header, first, count);
                              chunkDone(top, bottom);
                          });
}

// Runs decode(part, begin, end) over the stored rows: for a large picture in two halves, the
// first on another thread. Most of a large decode is the kernel clearing fresh pages for the
// picture as it is first written; halves decoded on two threads clear them on two cores.
template <typename Decode>
bool InParts(int width, int rows, Decode decode) {
    const std::uint64_t total = static_cast<std::uint64_t>(rows);
    if (DecodeParts(width, rows) == 1) return decode(0, 0, total);
    bool firstHalf = false;
    // Part 0 takes the first half on a helper thread while part 1 runs here at the same time, so
    // decode must be safe to run twice at once. With 1001 rows the halves are 0 to 500 and 500 to
    // 1001.
    std::thread helper([&] { firstHalf = decode(0, 0, total / 2); });
    const bool secondHalf = decode(1, total / 2, total);
    helper.join();
    return firstHalf && secondHalf;
}

}  // namespace

int DecodeParts(int width, int rows) {
    // 2 from 2^22 pixels when at least two hardware threads are reported; a report of 0 gives 1.
    return static_cast<std::uint64_t>(width) * rows >= kParallelFrom &&
                   std::thread::hardware_concurrency() >= 2
               ? 2
               : 1;
}

bool DecodeDibRows(const ByteSource& source, const DibHeader& header,
                   const std::vector<Pixel>& palette, std::uint64_t dataOffset,
                   const DecodedRows& rows) {
    const int width = header.width, height = header.height;
    if (header.Compressed() || !UncompressedDataThere(source, header, dataOffset)) return false;
    // 24-bit rows go straight from the read buffer, valid only during the call. For bottom-up data
    // the chunk's last stored row is its top picture row: with 3 rows, bgr starts at 2 * rowBytes
    // and steps back.
    if (header.bitCount == 24) {
        // The stored rows themselves, top row first.
        const auto rowBytes = static_cast<std::ptrdiff_t>(header.RowBytes());
        return InParts(width, height, [&](int part, std::uint64_t begin, std::uint64_t end) {
            return ReadStoredRows(source, header, dataOffset, begin, end,
                                  [&](int first, int count, const std::uint8_t* bytes) {
                                      const auto [top, bottom] = PictureRows(header, first, count);
                                      // Bottom-up chunks arrive from the bottom of the picture
                                      // upward, hence descending.
                                      DecodedChunk chunk{top, bottom, !header.topDown};
                                      chunk.bgr =
                                          header.topDown ? bytes : bytes + (count - 1) * rowBytes;
                                      chunk.stride = header.topDown ? rowBytes : -rowBytes;
                                      rows(part, chunk);
                                  });
        });
    }
    const RowDecoder decoder(header, palette);
    return InParts(width, height, [&](int part, std::uint64_t begin, std::uint64_t end) {
        // Each part decodes a chunk into pixels of its own, top row first, and hands it on.
        const std::uint64_t chunkRows = ChunkRows(header, begin, end);
        // Each part has its own buffer, so the two threads never share one.
        std::vector<Pixel> chunk(static_cast<std::size_t>(chunkRows) * width);
        auto rowsOf = [&](int y) {
            // The chunk's first picture row is the lowest it holds: stored rows of a bottom-up
            // bitmap come bottom first.
            const std::uint64_t stored = header.topDown ? y : height - 1 - y;
            // Chunks start at begin and step by chunkRows, so this is the row's place in the
            // current chunk. Bottom-up rows are reversed to put the top row first, leaving a
            // shorter last chunk at the end of the buffer, which is why the hand-off below starts
            // at chunkRows - count.
            const std::uint64_t inChunk = (stored - begin) % chunkRows;
            const std::uint64_t rowInChunk = header.topDown ? inChunk : chunkRows - 1 - inChunk;
            return std::make_pair(chunk.data() + static_cast<std::size_t>(rowInChunk) * width,
                                  static_cast<std::uint8_t*>(nullptr));
        };
        return DecodeStoredRows(
            source, header, decoder, dataOffset, begin, end, rowsOf, [&](int top, int bottom) {
                const std::size_t count = static_cast<std::size_t>(bottom - top);
                const Pixel* first =
                    header.topDown ? chunk.data() : chunk.data() + (chunkRows - count) * width;
                DecodedChunk decoded{top, bottom, !header.topDown};
                decoded.pixels = first;
                rows(part, decoded);
            });
    });
}

std::optional<Bitmap> DecodeDibPixels(const ByteSource& source, const DibHeader& header,
                                      const std::vector<Pixel>& palette, std::uint64_t dataOffset,
                                      std::vector<std::uint8_t>* alpha) {
    const int width = header.width, rows = header.height;
    if (header.Compressed()) {
        // Run-length data can skip pixels, so its size does not fix the picture's; but a file
        // with less than a byte for every 4096 pixels is a bomb, not a picture.
        if (dataOffset >= source.Size() ||
            (source.Size() - dataOffset) * 4096 < static_cast<std::uint64_t>(width) * rows) {
            return std::nullopt;
        }
        // Skipped pixels must stay white, and DecodeRle reports nothing, so cut data still gives a
        // bitmap.
        Bitmap bitmap(width, rows, raster::kWhite);
        DecodeRle(source, header, palette, dataOffset, bitmap);
        return bitmap;
    }

    if (!UncompressedDataThere(source, header, dataOffset)) return std::nullopt;

    // Left unfilled because every row is written below; it returns nothing when it cannot provide
    // a bitmap.
    std::optional<Bitmap> bitmap = Bitmap::Uninitialised(width, rows);
    if (!bitmap) return std::nullopt;
    // Zeroed so that depths which write no alpha leave 0.
    if (alpha != nullptr) alpha->assign(static_cast<std::size_t>(width) * rows, 0);

    const RowDecoder decoder(header, palette);
    // Rows are written straight into the bitmap; the two parts write disjoint rows.
    auto rowsOf = [&](int y) {
        return std::make_pair(
            bitmap->Row(y),
            alpha != nullptr ? alpha->data() + static_cast<std::size_t>(y) * width : nullptr);
    };
    const bool decoded = InParts(width, rows, [&](int, std::uint64_t begin, std::uint64_t end) {
        return DecodeStoredRows(source, header, decoder, dataOffset, begin, end, rowsOf,
                                [](int, int) {});
    });
    // A failed read in either half drops the whole bitmap.
    if (!decoded) return std::nullopt;
    return bitmap;
}

}  // namespace qv::picture
