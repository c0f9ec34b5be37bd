#include "common/picture/BmpReader.h"

#include "common/picture/Dib.h"

namespace qv::picture {

namespace {
constexpr std::uint64_t kFileHeaderSize = 14;
}

bool LooksLikeBmp(const ByteSource& source) {
    std::uint8_t magic[2];
    return source.Read(0, magic) && magic[0] == 'B' && magic[1] == 'M';
}

std::optional<raster::Bitmap> ReadBmp(const ByteSource& source) {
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
    const auto palette = ReadPalette(source, *header, paletteLimit);
    return DecodeDibPixels(source, *header, palette, pixels);
}

}  // namespace qv::picture
