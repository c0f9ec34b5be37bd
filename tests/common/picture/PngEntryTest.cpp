#include "common/picture/PngEntry.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/picture/Picture.h"

namespace qv::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes EncodePng(int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0x80);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes png(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr));
    png.resize(size);
    return png;
}

// Inserts a chunk header of the given type claiming length bytes (with only a few of them
// present) right after IHDR.
Bytes WithLyingChunk(Bytes png, const char* type, std::uint32_t length) {
    Bytes chunk = {std::uint8_t(length >> 24), std::uint8_t(length >> 16),
                   std::uint8_t(length >> 8), std::uint8_t(length)};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), 16, 'x');
    png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
    return png;
}

// A one-entry icon holding the PNG.
Bytes IconOf(const Bytes& png, int side) {
    const auto size = static_cast<std::uint32_t>(png.size());
    const std::uint8_t header[22] = {0,
                                     0,
                                     1,
                                     0,
                                     1,
                                     0,
                                     std::uint8_t(side),
                                     std::uint8_t(side),
                                     0,
                                     0,
                                     1,
                                     0,
                                     32,
                                     0,
                                     std::uint8_t(size),
                                     std::uint8_t(size >> 8),
                                     std::uint8_t(size >> 16),
                                     std::uint8_t(size >> 24),
                                     22,
                                     0,
                                     0,
                                     0};
    Bytes icon(sizeof header + png.size());
    std::memcpy(icon.data(), header, sizeof header);
    std::memcpy(icon.data() + sizeof header, png.data(), png.size());
    return icon;
}

Picture Load(const Bytes& bytes) {
    const MemorySource source(bytes);
    return LoadPicture(source, LargestEntryFirst);
}

TEST(PngEntry, AChunkClaimingMoreThanTheEntryHoldsIsRefusedBeforeDecoding) {
    const Bytes good = EncodePng(256, 256);
    ASSERT_TRUE(PngChunksFit(good));
    EXPECT_EQ(Load(IconOf(good, 256)).kind, PictureKind::Icon);

    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "quUx"}) {
        for (const std::uint32_t length : {524555301u, 0x7fffffffu, 0xffffffffu, 200u}) {
            const Bytes lying = WithLyingChunk(good, type, length);
            EXPECT_FALSE(PngChunksFit(lying)) << type << " " << length;
            EXPECT_FALSE(DecodePngRgba(lying)) << type << " " << length;
            EXPECT_NE(Load(IconOf(lying, 256)).kind, PictureKind::Icon) << type << " " << length;
        }
    }
}

TEST(PngEntry, ChunksThatFitButEndEarlyAreLeftToTheDecoder) {
    const Bytes good = EncodePng(16, 16);
    const Bytes cut(good.begin(), good.end() - 12);  // without IEND
    EXPECT_TRUE(PngChunksFit(cut));
    EXPECT_FALSE(PngChunksFit(Bytes(good.begin(), good.begin() + 7)));  // no signature
}

}  // namespace
}  // namespace qv::picture
