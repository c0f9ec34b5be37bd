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

void Put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutInfoHeader(std::string& out, int width, int height, int bits, std::uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 0);  // pixels per metre, horizontally and vertically: unspecified
    Put32(out, 0);
    Put32(out, 0);  // colours used: all that the depth allows
    Put32(out, 0);
}

std::uint32_t RowBytes(int width, int bits) {
    return (static_cast<std::uint32_t>(width) * bits + 31) / 32 * 4;
}

void PutBgr(std::string& out, Pixel p) {
    out.push_back(static_cast<char>(raster::Blue(p)));
    out.push_back(static_cast<char>(raster::Green(p)));
    out.push_back(static_cast<char>(raster::Red(p)));
}

// The file's header and the directory entry of each image.
void PutIconDirectory(std::string& out, std::size_t count) {
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, static_cast<std::uint32_t>(count));
}

void PutDirectoryEntry(std::string& out, int width, int height, int colours, int bits,
                       std::uint32_t bytes, std::uint32_t offset) {
    out.push_back(static_cast<char>(width >= 256 ? 0 : width));
    out.push_back(static_cast<char>(height >= 256 ? 0 : height));
    out.push_back(static_cast<char>(colours));  // 0: more than a palette of 16 holds
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, bytes);
    Put32(out, offset);
}

// The AND mask, bottom row first: a bit set where masked(x, y).
template <typename Masked>
void PutMask(std::string& out, int width, int height, Masked masked) {
    const std::uint32_t maskRow = RowBytes(width, 1);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < width; ++x) {
            if (masked(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
}

}  // namespace

Bitmap Icon::OverWhite() const {
    Bitmap shown = colour;
    const std::size_t count = static_cast<std::size_t>(shown.Width()) * shown.Height();
    for (std::size_t i = 0; i < count && i < mask.size(); ++i) {
        shown.Data()[i] = picture::OverWhite(shown.Data()[i], mask[i] != 0);
    }
    return shown;
}

void IconSaving::Add(const Bitmap& image) {
    images_.push_back(image.Width() == kSize && image.Height() == kSize ? image
                                                                        : EditorImage(image));
}

std::optional<Icon> IconSaving::MakeIcon(std::size_t index) const {
    if (index >= images_.size()) return std::nullopt;
    Icon icon{images_[index], std::vector<std::uint8_t>(kSize * kSize, 0)};
    Pixel* pixels = icon.colour.Data();
    for (std::size_t i = 0; i < icon.mask.size(); ++i) {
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
    const int bits = palette.size() <= 16 ? 4 : palette.size() <= 256 ? 8 : 24;
    if (bits == 24) palette.clear();
    auto indexOf = [&](Pixel p) {
        return static_cast<std::uint32_t>(std::lower_bound(palette.begin(), palette.end(), p) -
                                          palette.begin());
    };

    const std::uint32_t colourRow = RowBytes(width, bits), maskRow = RowBytes(width, 1);
    const std::uint32_t imageBytes = (colourRow + maskRow) * static_cast<std::uint32_t>(height);
    const std::uint32_t paletteEntries = bits <= 8 ? (1u << bits) : 0;
    const std::uint32_t entryBytes = 40 + 4 * paletteEntries + imageBytes;

    std::string out;
    out.reserve(6 + 16 + entryBytes);
    PutIconDirectory(out, 1);
    PutDirectoryEntry(out, width, height, bits == 4 ? 16 : 0, bits, entryBytes, 6 + 16);

    PutInfoHeader(out, width, 2 * height, bits, imageBytes);
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        PutBgr(out, i < palette.size() ? palette[i] : raster::kBlack);
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        std::string row(colourRow, '\0');
        const Pixel* in = icon.colour.Row(y);
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                row[3 * x] = static_cast<char>(raster::Blue(in[x]));
                row[3 * x + 1] = static_cast<char>(raster::Green(in[x]));
                row[3 * x + 2] = static_cast<char>(raster::Red(in[x]));
            } else if (bits == 8) {
                row[x] = static_cast<char>(indexOf(in[x]));
            } else {
                row[x / 2] =
                    static_cast<char>(row[x / 2] | (indexOf(in[x]) << (x % 2 == 0 ? 4 : 0)));
            }
        }
        out += row;
    }
    PutMask(out, width, height,
            [&](int x, int y) { return icon.mask[static_cast<std::size_t>(y) * width + x] != 0; });
    return out;
}

std::vector<int> IconSetSizes(int longerSide) {
    std::vector<int> sizes;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (size <= longerSide || sizes.empty()) sizes.push_back(size);
    }
    return sizes;
}

std::string EncodeIconSet(std::span<const RgbaImage> entries) {
    // Each entry's data: a PNG file, or a bitmap of twice the height (colours then mask).
    std::vector<std::string> data;
    for (const RgbaImage& entry : entries) {
        const int width = entry.Width(), height = entry.Height();
        if (width >= 256 || height >= 256) {
            data.push_back(EncodePng(entry, PngCompression::Small));
            if (data.back().empty()) return {};
            continue;
        }
        const std::uint32_t maskRow = RowBytes(width, 1);
        const std::uint32_t imageBytes = (4 * width + maskRow) * static_cast<std::uint32_t>(height);
        std::string bytes;
        bytes.reserve(40 + imageBytes);
        PutInfoHeader(bytes, width, 2 * height, 32, imageBytes);
        for (int y = height - 1; y >= 0; --y) {  // bottom row first, each pixel B, G, R, A
            for (const RgbaPixel p : std::span(entry.Row(y), static_cast<std::size_t>(width)))
                Put32(bytes, p);
        }
        PutMask(bytes, width, height, [&](int x, int y) { return Alpha(entry.At(x, y)) == 0; });
        data.push_back(std::move(bytes));
    }

    std::string out;
    PutIconDirectory(out, entries.size());
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto bytes = static_cast<std::uint32_t>(data[i].size());
        PutDirectoryEntry(out, entries[i].Width(), entries[i].Height(), 0, 32, bytes, offset);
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
    Put32(out, 54 + imageBytes);
    Put32(out, 0);  // reserved
    Put32(out, 54);
    PutInfoHeader(out, width, height, 24, imageBytes);
    for (int y = height - 1; y >= 0; --y) {
        const std::size_t start = out.size();
        for (int x = 0; x < width; ++x)
            PutBgr(out, bitmap.At(x, y));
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

bool WriteIconSetFile(const std::filesystem::path& file, std::span<const RgbaImage> entries) {
    const std::string bytes = EncodeIconSet(entries);
    return !bytes.empty() && WriteFileAtomically(file, bytes);
}

}  // namespace qv::picture
