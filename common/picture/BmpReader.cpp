#include "common/picture/BmpReader.h"

#include <utility>
#include <vector>

#include "common/picture/Dib.h"
#include "common/picture/IconPixels.h"

namespace qv::picture {

namespace {
constexpr std::uint64_t kFileHeaderSize = 14;
}

bool LooksLikeBmp(const ByteSource& source) {
    std::uint8_t magic[2];
    return source.Read(0, magic) && magic[0] == 'B' && magic[1] == 'M';
}

bool BmpBeyondLimits(const ByteSource& source) {
    return LooksLikeBmp(source) && DibBeyondLimits(source, kFileHeaderSize, false);
}

namespace {

// Where a bitmap file's parts are, read from its headers.
struct BmpLayout {
    DibHeader header;
    std::vector<raster::Pixel> palette;
    std::uint64_t pixels = 0;  // where the colour data starts
    // Only a bit-field mask declares an alpha channel (V4 and V5 headers, the alpha bit-field
    // compression); the fourth byte of other 32-bit bitmaps is unused.
    bool declaresAlpha = false;
};

std::optional<BmpLayout> ReadLayout(const ByteSource& source) {
    std::uint8_t fileHeader[kFileHeaderSize];
    if (!source.Read(0, fileHeader) || fileHeader[0] != 'B' || fileHeader[1] != 'M') {
        return std::nullopt;
    }
    // The file size and reserved fields are often wrong and never needed.
    const std::uint64_t dataOffset = U32(fileHeader + 10);
    const auto header = ReadDibHeader(source, kFileHeaderSize, false);
    if (!header) return std::nullopt;

    const std::uint64_t paletteBytes = header->PaletteEntries() * header->PaletteEntrySize();
    // An offset that points back into the headers cannot be right: the data then follows the
    // palette.
    const bool offsetUsable = dataOffset >= header->paletteOffset;
    const std::uint64_t pixels = offsetUsable ? dataOffset : header->paletteOffset + paletteBytes;
    const std::uint64_t paletteLimit = offsetUsable ? dataOffset : pixels;
    return BmpLayout{*header, ReadPalette(source, *header, paletteLimit), pixels,
                     header->explicitMasks && header->masks[3] != 0};
}

// Decodes the colours, and into alpha each pixel's alpha when the bitmap has a real alpha
// channel (alpha is left empty otherwise).
std::optional<raster::Bitmap> DecodeBmp(const ByteSource& source,
                                        std::vector<std::uint8_t>& alpha) {
    const auto layout = ReadLayout(source);
    if (!layout) return std::nullopt;
    auto bitmap = DecodeDibPixels(source, layout->header, layout->palette, layout->pixels,
                                  layout->declaresAlpha ? &alpha : nullptr);
    // A channel left all zero by its writer means no transparency, as does one all opaque.
    std::uint8_t any = 0, all = 0xff;
    for (const std::uint8_t a : alpha) {
        any |= a;
        all &= a;
    }
    if (!bitmap || any == 0 || all == 0xff) alpha.clear();
    return bitmap;
}

}  // namespace

std::optional<raster::Bitmap> ReadBmp(const ByteSource& source) {
    std::vector<std::uint8_t> alpha;
    auto bitmap = DecodeBmp(source, alpha);
    // Composited over white, so the transparent areas become white: transparent in the icons
    // made of them.
    raster::Pixel* p = bitmap ? bitmap->Data() : nullptr;
    for (std::size_t i = 0; i < alpha.size(); ++i)
        p[i] = BlendOverWhite(p[i], alpha[i]);
    return bitmap;
}

std::optional<RgbaPicture> ReadBmpRgba(const ByteSource& source) {
    std::vector<std::uint8_t> alpha;
    auto bitmap = DecodeBmp(source, alpha);
    if (!bitmap) return std::nullopt;
    raster::RgbaImage pixels(std::move(*bitmap));
    raster::RgbaPixel* p = pixels.Data();
    for (std::size_t i = 0; i < alpha.size(); ++i)
        p[i] = (p[i] & 0xffffffu) | raster::RgbaPixel{alpha[i]} << 24;
    return RgbaPicture{std::move(pixels), alpha.empty()};
}

std::optional<BmpSize> StreamableBmpSize(const ByteSource& source) {
    const auto layout = ReadLayout(source);
    if (!layout || layout->declaresAlpha || layout->header.Compressed()) return std::nullopt;
    return BmpSize{layout->header.width, layout->header.height};
}

bool StreamBmp(const ByteSource& source, const DecodedRows& rows) {
    const auto layout = ReadLayout(source);
    if (!layout || layout->declaresAlpha) return false;
    return DecodeDibRows(source, layout->header, layout->palette, layout->pixels, rows);
}

}  // namespace qv::picture
