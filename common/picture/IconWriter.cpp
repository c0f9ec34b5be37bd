/*
 * Writes icon files and 24-bit .bmp files, every multi-byte field little-endian through Put16 and
 * Put32. EncodeIcon turns a masked icon into an RGBA image: it picks a palette from the icon's
 * distinct colours and clears the alpha of masked pixels. EncodeBitmapEntry then writes the info
 * header, the palette, the colour rows bottom row first and a 1-bit AND mask taken from alpha, and
 * the directory helpers put the file header and directory entry before it. EncodeIconSet does the
 * same for several entries, using PNG data for sides of 256 and more and placing each entry's data
 * right after the one before. The Write functions only encode, then hand the bytes to
 * WriteFileAtomically.
 */
#include "common/picture/IconWriter.h"

#include <algorithm>

#include "common/AtomicFile.h"
#include "common/picture/IconPixels.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

using raster::Bitmap;
using raster::Pixel;

namespace {

// Low byte first, the order every header field of these formats is stored in.
void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// The 40-byte info header; icon callers pass twice the image height because the colour rows and
// the mask rows are counted together.
void PutInfoHeader(std::string& out, int width, int height, int bits, std::uint32_t imageBytes,
                   std::uint32_t colorsUsed = 0) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 0);  // pixels per metre, horizontally and vertically: unspecified
    Put32(out, 0);
    Put32(out, colorsUsed);  // 0: all that the depth allows
    Put32(out, 0);
}

// Rows are padded to a multiple of 4 bytes: width 5 at 4 bits is 20 bits, (20 + 31) / 32 * 4 = 4
// bytes; at 24 bits it is 120 bits, giving 16 bytes.
std::uint32_t RowBytes(int width, int bits) {
    return (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
}

void PutBgr(std::string& out, Pixel p) {
    out.push_back(static_cast<char>(raster::Blue(p)));
    out.push_back(static_cast<char>(raster::Green(p)));
    out.push_back(static_cast<char>(raster::Red(p)));
}

// A channel of 0..255 as the nearest of 5 bits.
std::uint32_t FiveBits(int channel) {
    // Rounded to the nearest: 255 gives 8032 / 255 = 31, and 128 gives 4095 / 255 = 16.
    return static_cast<std::uint32_t>((channel * 31 + 127) / 255);
}

// The palette index of each colour, found by a search of the colours sorted.
class PaletteIndex {
  public:
    // Alpha is masked off, so two palette entries that differ only in alpha count as one colour
    // and the earlier one wins.
    explicit PaletteIndex(std::span<const Pixel> palette) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            sorted_.emplace_back(palette[i] & raster::kColourBits, static_cast<std::uint32_t>(i));
        // The first of equal colours is the one taken.
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::uint32_t Of(Pixel p) const {
        const Pixel colour = p & raster::kColourBits;
        // The stable sort keeps equal colours in index order, so the vector is also ordered as
        // whole pairs, which this pair-wise lower_bound relies on; (colour, 0) finds the first
        // entry of that colour.
        const auto at = std::lower_bound(sorted_.begin(), sorted_.end(), std::pair(colour, 0u));
        // A colour missing from the palette is written as index 0.
        return at != sorted_.end() && at->first == colour ? at->second : 0;
    }

  private:
    std::vector<std::pair<Pixel, std::uint32_t>> sorted_;
};

}  // namespace

void PutIconDirectory(std::string& out, std::size_t count, int type) {
    Put16(out, 0);  // reserved
    Put16(out, static_cast<std::uint32_t>(type));
    Put16(out, static_cast<std::uint32_t>(count));
}

int DirectoryColours(int bits) {
    return bits < 8 ? 1 << bits : 0;
}

void PutDirectoryEntry(std::string& out, int width, int height, int colours, int planesOrX,
                       int bitsOrY, std::uint32_t bytes, std::uint32_t offset) {
    out.push_back(static_cast<char>(width >= 256 ? 0 : width));
    out.push_back(static_cast<char>(height >= 256 ? 0 : height));
    out.push_back(static_cast<char>(colours));
    out.push_back(0);
    Put16(out, static_cast<std::uint32_t>(planesOrX));
    Put16(out, static_cast<std::uint32_t>(bitsOrY));
    PutDirectoryPlace(out, bytes, offset);
}

void PutDirectoryPlace(std::string& out, std::uint32_t bytes, std::uint32_t offset) {
    Put32(out, bytes);
    Put32(out, offset);
}

std::string EncodeBitmapEntry(const raster::RgbaImage& pixels, int bits,
                              std::span<const Pixel> palette) {
    const int width = pixels.Width(), height = pixels.Height();
    // For example 32 x 32 at 4 bits: 16 colour bytes and 4 mask bytes a row, 640 image bytes.
    const std::uint32_t colourRow = RowBytes(width, bits), maskRow = RowBytes(width, 1);
    const std::uint32_t imageBytes = (colourRow + maskRow) * static_cast<std::uint32_t>(height);
    const std::size_t paletteEntries = bits <= 8 ? palette.size() : 0;
    // A full palette is declared with a colour count of 0; a shorter one states its count. Above 8
    // bits no palette is written and the count is 0 either way.
    const bool fullPalette = paletteEntries == (std::size_t{1} << bits);

    std::string out;
    out.reserve(40 + 4 * paletteEntries + imageBytes);
    PutInfoHeader(out, width, 2 * height, bits, imageBytes,
                  fullPalette ? 0 : static_cast<std::uint32_t>(paletteEntries));
    for (std::size_t i = 0; i < paletteEntries; ++i) {
        PutBgr(out, palette[i]);
        // Each palette entry is blue, green, red and a zero fourth byte.
        out.push_back(0);
    }
    // Above 8 bits the index is left empty and is never consulted.
    const PaletteIndex index(bits <= 8 ? palette : std::span<const Pixel>());
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        std::string row(colourRow, '\0');
        const raster::RgbaPixel* in = pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            const raster::RgbaPixel p = in[x];
            switch (bits) {
                case 32:
                    row.replace(
                        4 * static_cast<std::size_t>(x), 4,
                        {static_cast<char>(raster::Blue(p)), static_cast<char>(raster::Green(p)),
                         static_cast<char>(raster::Red(p)), static_cast<char>(raster::Alpha(p))});
                    break;
                case 24:
                    row.replace(
                        3 * static_cast<std::size_t>(x), 3,
                        {static_cast<char>(raster::Blue(p)), static_cast<char>(raster::Green(p)),
                         static_cast<char>(raster::Red(p))});
                    break;
                case 16: {
                    const std::uint32_t v = FiveBits(raster::Red(p)) << 10 |
                                            FiveBits(raster::Green(p)) << 5 |
                                            FiveBits(raster::Blue(p));
                    row[2 * x] = static_cast<char>(v & 0xff);
                    row[2 * x + 1] = static_cast<char>(v >> 8);
                    break;
                }
                default: {  // a palette index, the first pixel in the byte's high bits
                    const int perByte = 8 / bits;
                    // At 4 bits two pixels share a byte: x = 2 shifts by 4 and x = 3 by 0, both
                    // into byte 1; at 1 bit, x = 0 shifts by 7.
                    const int shift = 8 - bits * (x % perByte + 1);
                    row[x / perByte] = static_cast<char>(row[x / perByte] | index.Of(p) << shift);
                }
            }
        }
        out += row;
    }
    for (int y = height - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        const raster::RgbaPixel* in = pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            // The mask bit is set only for alpha 0, the leftmost pixel in the byte's high bit;
            // partial alpha counts as opaque.
            if (raster::Alpha(in[x]) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return out;
}

Bitmap Icon::OverWhite() const {
    Bitmap shown = colour;
    const std::size_t count = static_cast<std::size_t>(shown.Width()) * shown.Height();
    // Bounded by the mask as well, so pixels past a short mask keep their colour.
    for (std::size_t i = 0; i < count && i < mask.size(); ++i) {
        shown.Data()[i] = picture::OverWhite(shown.Data()[i], mask[i] != 0);
    }
    return shown;
}

Icon ClassicIcon(const Bitmap& image) {
    constexpr int kSize = 32;
    // A 32 x 32 image is copied as it is; the mask starts all clear, so every pixel starts opaque.
    Icon icon{image.Width() == kSize && image.Height() == kSize ? image : CutArea(image, 0, 0),
              std::vector<std::uint8_t>(kSize * kSize, 0)};
    Pixel* pixels = icon.colour.Data();
    for (std::size_t i = 0; i < icon.mask.size(); ++i) {
        // Only an exact match with white is masked, and its colour becomes black so that the pixel
        // is transparent rather than inverting.
        if (pixels[i] == raster::kWhite) {
            pixels[i] = raster::kBlack;
            icon.mask[i] = 1;
        }
    }
    return icon;
}

std::string EncodeIcon(const Icon& icon) {
    const int width = icon.colour.Width(), height = icon.colour.Height();
    const std::size_t count = static_cast<std::size_t>(width) * height;

    std::vector<Pixel> palette(icon.colour.Data(), icon.colour.Data() + count);
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    // The depth follows the count of distinct pixel values: 17 of them give 8 bits and a 256-entry
    // palette, 300 give 24 bits and no palette.
    const int bits = palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
    if (bits == 24) {
        palette.clear();
    } else {
        // Padded with black to the full size, so the header declares a colour count of 0.
        palette.resize(std::size_t{1} << bits, raster::kBlack);
    }
    // Masked pixels as alpha 0: the mask follows it, the colour stays.
    raster::RgbaImage pixels{Bitmap(icon.colour)};
    for (std::size_t i = 0; i < count; ++i) {
        // Clearing the alpha bits makes EncodeBitmapEntry set the mask bit while the colour stays,
        // so a masked colour other than black still inverts.
        if (icon.mask[i] != 0) pixels.Data()[i] &= raster::kColourBits;
    }
    const std::string data = EncodeBitmapEntry(pixels, bits, palette);

    std::string out;
    out.reserve(6 + 16 + data.size());
    // One entry, so its data starts after the 6-byte header and one 16-byte directory entry.
    PutIconDirectory(out, 1);
    PutDirectoryEntry(out, width, height, DirectoryColours(bits), 1, bits,
                      static_cast<std::uint32_t>(data.size()), 6 + 16);
    return out + data;
}

std::string EncodeClassicIcon(const Bitmap& image) {
    return EncodeIcon(ClassicIcon(image));
}

std::vector<int> IconSetSizes(int longerSide) {
    std::vector<int> sizes;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // Every standard size up to the longer side: 40 gives 16, 24 and 32; a side below 16 still
        // gets 16.
        if (size <= longerSide || sizes.empty()) sizes.push_back(size);
    }
    return sizes;
}

std::string EncodeIconSet(std::span<const raster::RgbaImage> entries) {
    return EncodeIconSet(entries, [](const raster::RgbaImage& entry) {
        return EncodePng(entry, PngCompression::Small);
    });
}

std::string EncodeIconSet(std::span<const raster::RgbaImage> entries,
                          const std::function<std::string(const raster::RgbaImage&)>& png) {
    // Each entry's data: a PNG file, or a bitmap of twice the height (colours then mask).
    std::vector<std::string> data;
    for (const raster::RgbaImage& entry : entries) {
        // Only entries with a side of 256 or more become PNG; smaller ones are 32-bit bitmaps with
        // their alpha.
        if (entry.Width() >= 256 || entry.Height() >= 256) {
            data.push_back(png(entry));
            // One empty PNG makes the whole set empty, which WriteIconSetFile takes as a failure.
            if (data.back().empty()) return {};
        } else {
            data.push_back(EncodeBitmapEntry(entry, 32));
        }
    }

    std::string out;
    PutIconDirectory(out, entries.size());
    // The data follows the header and directory: with 3 entries the first starts at 6 + 48 = 54,
    // and each later one starts where the one before ended.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto bytes = static_cast<std::uint32_t>(data[i].size());
        // Colour count 0, one plane and 32 bits for every entry, PNG or bitmap.
        PutDirectoryEntry(out, entries[i].Width(), entries[i].Height(), 0, 1, 32, bytes, offset);
        offset += bytes;
    }
    for (const std::string& bytes : data)
        out += bytes;
    return out;
}

std::string EncodeBitmap(const Bitmap& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    const std::uint32_t rowBytes = RowBytes(width, 24);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
    std::string out;
    out.reserve(54 + imageBytes);
    out += "BM";
    // The size counts the 14-byte file header and the 40-byte info header (54), which is also
    // where the pixels start.
    Put32(out, 54 + imageBytes);
    Put32(out, 0);  // reserved
    Put32(out, 54);
    PutInfoHeader(out, width, height, 24, imageBytes);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x)
            PutBgr(out, bitmap.At(x, y));
        // Each row is padded with zeros to a multiple of 4: width 3 gives 9 bytes padded to 12.
        out.resize(start + rowBytes, '\0');
    }
    return out;
}

bool WriteIconFile(const std::filesystem::path& file, const Icon& icon) {
    return WriteFileAtomically(file, EncodeIcon(icon));
}

bool WriteBitmapFile(const std::filesystem::path& file, const Bitmap& bitmap) {
    return WriteFileAtomically(file, EncodeBitmap(bitmap));
}

bool WriteIconSetFile(const std::filesystem::path& file,
                      std::span<const raster::RgbaImage> entries) {
    const std::string bytes = EncodeIconSet(entries);
    // Empty bytes return false before anything is written, so an existing file stays untouched.
    return !bytes.empty() && WriteFileAtomically(file, bytes);
}

}  // namespace qv::picture
