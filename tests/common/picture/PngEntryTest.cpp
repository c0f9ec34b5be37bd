/*
 * Tests the PNG entry code: the check that every chunk's claimed length fits the bytes present,
 * the encoder's file layout and row filters, and the decoder, both against libpng and against
 * files built chunk by chunk. Helpers write reference files with libpng's simplified API, splice
 * in a chunk header that claims more than it holds, and wrap a PNG as a one-entry icon. Other
 * helpers split a file into chunks, inflate the image data to read each row's filter byte, and
 * rebuild files with fresh CRCs. Each built file differs from a good one in a single way, so every
 * case shows which rule the decoder keeps.
 */
#include "common/picture/PngEntry.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/picture/Picture.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a grey, half-transparent picture with libpng. The first call, with no buffer, only stores
// the needed size in size; the second writes into a buffer that big, and the final resize drops
// any unused bytes.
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
    // Builds a big-endian length, the four type letters and 16 filler bytes, with no CRC, whatever
    // the length claims.
    Bytes chunk = {std::uint8_t(length >> 24), std::uint8_t(length >> 16),
                   std::uint8_t(length >> 8), std::uint8_t(length)};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), 16, 'x');
    // 8 skips the signature and 25 skips the IHDR chunk: 4 length, 4 type, 13 data and 4 CRC
    // bytes.
    png.insert(png.begin() + 8 + 25, chunk.begin(), chunk.end());
    return png;
}

// A one-entry icon holding the PNG.
Bytes IconOf(const Bytes& png, int side) {
    const auto size = static_cast<std::uint32_t>(png.size());
    // Reserved 0, type 1 for icon and one entry come first. Then follow width and height, where
    // 256 becomes 0 as the format stores it, no palette, reserved, one plane and 32 bits. Last are
    // the PNG's size, little-endian, and its offset 22, just after this header.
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

// Loads with the largest entry first, so the icon's only PNG entry is the one tried.
Picture Load(const Bytes& bytes) {
    const MemorySource source(bytes);
    return LoadPicture(source, LargestEntryFirst);
}

// The good file passes all three levels. Each lying chunk must fail the chunk check, direct
// decoding and loading inside an icon; this covers known text and profile types and the unknown
// ancillary quUx, with lengths from 200 up to 0xffffffff.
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
    // The 12 bytes removed are IEND's length, type and CRC. The remaining chunks still fit, so
    // only the decoder can find the file incomplete.
    const Bytes cut(good.begin(), good.end() - 12);  // without IEND
    EXPECT_TRUE(PngChunksFit(cut));
    EXPECT_FALSE(PngChunksFit(Bytes(good.begin(), good.begin() + 7)));  // no signature
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// libpng's own reading of a whole file, apart from ours, as 0xAARRGGBB words.
std::optional<raster::RgbaImage> ReadByLibpng(const std::string& png) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return std::nullopt;
    // BGRA byte order puts blue lowest, which on little-endian machines gives the 0xAARRGGBB words
    // RgbaImage holds. A zero row stride means the rows are packed tightly.
    image.format = PNG_FORMAT_BGRA;
    raster::RgbaImage pixels(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.Data(), 0, nullptr)) return std::nullopt;
    return pixels;
}

struct Chunk {
    std::string type;
    std::string data;
};

// Walks the chunks after the 8-byte signature; each has 12 bytes of length, type and CRC around
// its data. CRCs are not checked, and the loop stops once fewer than 12 bytes remain.
std::vector<Chunk> ChunksOf(const std::string& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(png.data() + at);
        // The first byte is widened to size_t before shifting, so a length of 0x80000000 or more
        // does not overflow int.
        const std::size_t length = std::size_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // substr clamps at the end of the string, so a length that runs past the end yields only
        // the bytes that are there.
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// The filter type of each row, from the inflated image data of an RGBA file.
std::vector<int> FilterTypes(const std::string& png, int width, int height) {
    // Joins the data of every IDAT, since the compressed stream may be split across chunks. Each
    // row inflates to one filter byte plus 4 bytes a pixel, so for width 16 the filter bytes sit
    // at 0, 65, 130 and so on.
    std::string compressed;
    for (const Chunk& chunk : ChunksOf(png)) {
        if (chunk.type == "IDAT") compressed += chunk.data;
    }
    const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(width);
    std::vector<Bytef> data(rowBytes * static_cast<std::size_t>(height));
    uLongf size = data.size();
    EXPECT_EQ(uncompress(data.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                         compressed.size()),
              Z_OK);
    std::vector<int> types;
    for (int y = 0; y < height; ++y)
        types.push_back(data[rowBytes * static_cast<std::size_t>(y)]);
    return types;
}

// Pictures whose rows call for every filter: noise, smooth slopes both ways and flat areas.
std::vector<std::pair<const char*, raster::RgbaImage>> PicturesToEncode() {
    using testing::Noise;
    using testing::Picture;
    return {
        {"one pixel", Picture(1, 1, [](int, int) { return raster::MakeRgba(9, 8, 7, 6); })},
        {"one row",
         Picture(7, 1, [](int x, int) { return raster::MakeRgba(x, 2 * x, 3 * x, 255); })},
        {"one column",
         Picture(1, 9, [](int, int y) { return raster::MakeRgba(y, 0, 250, 20 * y); })},
        {"noise with alpha", Noise(37, 23, false, 3)},
        {"slopes and noise",
         Picture(64, 48,
                 [](int x, int y) {
                     // Bands of rows: a slope across, the band above again, a slope both ways,
                     // a curve, noise.
                     const unsigned noise = (static_cast<unsigned>(x * 7919 + y * 104729)) % 251;
                     // Bands 0 and 1 are the same function of x alone, so every row from 1 to 15
                     // equals the row above it and Up leaves only zeros. The noise term uses two
                     // primes modulo 251.
                     switch (y / 8) {
                         case 0:
                             return raster::MakeRgba(3 * x, 100, 200, 255);
                         case 1:
                             return raster::MakeRgba(3 * x, 100, 200, 255);
                         case 2:
                             return raster::MakeRgba(x + 2 * y, 3 * x + y, 255 - x - y, 128 + x);
                         case 3:
                             return raster::MakeRgba(x * y / 4, (x * x + y * y) / 16, x ^ y, 255);
                         default:
                             return raster::MakeRgba(static_cast<int>(noise), x, y,
                                                     static_cast<int>(noise * 3));
                     }
                 })},
        // Colours of transparent pixels are kept, as the icon writers keep them.
        {"transparent colours",
         Picture(5, 4, [](int x, int y) { return raster::MakeRgba(x, y, 77, 0); })},
    };
}

// Each picture goes through both compressions, once with the default whole-data limit and once
// with limit 0, which the test labels streamed. Both decoders must return the picture word for
// word, transparent colours included.
TEST(EncodePng, EveryPictureReadsBackWordForWordThroughOursAndLibpngsReaders) {
    auto pictures = PicturesToEncode();
    // Incompressible: more than one IDAT chunk when streamed.
    pictures.push_back({"noise of over a megabyte", testing::Noise(600, 500, false, 11)});
    for (const auto& [what, picture] : pictures) {
        for (const PngCompression compression : {PngCompression::Quick, PngCompression::Small}) {
            // In one buffer, and streamed as larger pictures are.
            for (const std::size_t wholeDataLimit : {kPngWholeDataLimit, std::size_t{0}}) {
                const std::string where =
                    std::string(what) +
                    (compression == PngCompression::Quick ? ", quick" : ", small") +
                    (wholeDataLimit == 0 ? ", streamed" : ", whole");
                const std::string png =
                    qv::picture::EncodePng(picture, compression, wholeDataLimit);
                ASSERT_TRUE(PngChunksFit(BytesOf(png))) << where;
                const auto ours = DecodePngRgba(BytesOf(png));
                ASSERT_TRUE(ours) << where;
                EXPECT_EQ(*ours, picture) << where;
                const auto libpngs = ReadByLibpng(png);
                ASSERT_TRUE(libpngs) << where;
                EXPECT_EQ(*libpngs, picture) << where;
            }
        }
    }
}

TEST(EncodePng, TheFileIsSignatureHeaderDataAndEndWithNothingElse) {
    const raster::RgbaImage picture = testing::Noise(600, 500, false, 11);
    const struct {
        const char* what;
        std::size_t wholeDataLimit;
        std::size_t dataChunks;
    } cases[] = {{"whole", kPngWholeDataLimit, 1}, {"streamed", 0, 2}};
    for (const auto& c : cases) {
        const std::string png =
            qv::picture::EncodePng(picture, PngCompression::Small, c.wholeDataLimit);
        const std::vector<Chunk> chunks = ChunksOf(png);
        // The 600 x 500 noise is 1.2 million raw bytes; written whole it must give one IDAT and
        // streamed exactly two. Either way IHDR comes first and an empty IEND last, with nothing
        // but image data between them.
        ASSERT_EQ(chunks.size(), 2 + c.dataChunks) << c.what;
        EXPECT_EQ(chunks.front().type, "IHDR") << c.what;
        // Width 0x258 is 600 and height 0x1f4 is 500, both big-endian; then come bit depth 8,
        // colour type 6 and zero compression, filter and interlace methods.
        EXPECT_EQ(chunks.front().data, std::string("\0\0\x02\x58\0\0\x01\xf4\x08\x06\0\0\0", 13))
            << c.what << ": 600 x 500, 8-bit RGBA, not interlaced";
        for (std::size_t i = 1; i <= c.dataChunks; ++i)
            EXPECT_EQ(chunks[i].type, "IDAT") << c.what;
        EXPECT_EQ(chunks.back().type, "IEND") << c.what;
        EXPECT_TRUE(chunks.back().data.empty()) << c.what;
    }
}

// Filter 1 is Sub. The set collected over all pictures must hold all five types: 0 None, 1 Sub, 2
// Up, 3 Average and 4 Paeth.
TEST(EncodePng, QuickFiltersEveryRowBySubAndSmallChoosesAmongAllFive) {
    std::set<int> small;
    for (const auto& [what, picture] : PicturesToEncode()) {
        const int width = picture.Width(), height = picture.Height();
        for (const int type :
             FilterTypes(qv::picture::EncodePng(picture, PngCompression::Quick), width, height))
            EXPECT_EQ(type, 1) << what;
        for (const int type :
             FilterTypes(qv::picture::EncodePng(picture, PngCompression::Small), width, height))
            small.insert(type);
    }
    // So that the round trips above undo every filter.
    EXPECT_EQ(small, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(EncodePng, EachRowTakesTheFilterWhoseBytesSumLeast) {
    // Row 0 rises by one a pixel (Sub leaves ones), row 1 repeats it (Up leaves zeros), row 2 is
    // row 1 shifted by a pixel plus the slope down (Paeth predicts it exactly), row 3 transparent
    // black, which None and Sub leave as it is: a tie, which goes to the first.
    const raster::RgbaImage picture = testing::Picture(16, 4, [](int x, int y) {
        switch (y) {
            case 0:
            case 1:
                return raster::MakeRgba(100 + x, 100 + x, 100 + x, 255);
            case 2:
                return raster::MakeRgba(120 + x, 130 + x, 140 + x, 255);
            default:
                return raster::RgbaPixel{0};
        }
    });
    // Under Sub, row 0 keeps 100, 100, 100, 255 for its first pixel and leaves 1, 1, 1, 0 for each
    // later one, 45 ones in all; under Up, row 1 is 64 zero bytes.
    EXPECT_EQ(FilterTypes(qv::picture::EncodePng(picture, PngCompression::Small), 16, 4),
              (std::vector<int>{1, 2, 4, 0}));
}

TEST(DecodePngRgba, DamagedImageDataIsRefused) {
    const std::string good =
        qv::picture::EncodePng(testing::Noise(40, 30, false, 5), PngCompression::Small);
    ASSERT_TRUE(DecodePngRgba(BytesOf(good)));
    const std::size_t data = 8 + 25 + 8;  // the first IDAT's data, after the header chunk
    // good.size() - 12 - 4 - 1 is the last byte of the only IDAT's data, part of the zlib stream's
    // Adler-32, just before the IDAT CRC and the 12-byte IEND. The cut removes IEND, the IDAT CRC
    // and the last 50 data bytes.
    const struct {
        const char* what;
        std::size_t at, cut;
    } cases[] = {
        {"a byte of the compressed data changed", data + 100, 0},
        {"a byte of the stream's checksum changed", good.size() - 12 - 4 - 1, 0},
        {"the end of the data cut off", 0, 12 + 4 + 50},
    };
    // The bytes are changed after the chunk CRCs were computed, so the IDAT's CRC no longer
    // matches in the first two cases.
    for (const auto& c : cases) {
        std::string damaged = good.substr(0, good.size() - c.cut);
        // XOR with 0x5a always changes the byte; an at of 0 means no byte is changed.
        if (c.at != 0) damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x5a);
        EXPECT_FALSE(DecodePngRgba(BytesOf(damaged))) << c.what;
    }
}

// A PNG file of the chunks, each with its length and CRC.
std::string FileOf(const std::vector<Chunk>& chunks) {
    // After the eight-byte PNG signature, each chunk gets its big-endian length and a CRC-32 over
    // its type and data, as the format requires, so edited files pass the chunk checks.
    std::string file("\x89PNG\r\n\x1a\n", 8);
    const auto put = [&](std::uint32_t word) {
        for (const int shift : {24, 16, 8, 0})
            file.push_back(static_cast<char>(word >> shift));
    };
    for (const Chunk& chunk : chunks) {
        const std::string typed = chunk.type + chunk.data;
        put(static_cast<std::uint32_t>(chunk.data.size()));
        file += typed;
        put(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                             static_cast<uInt>(typed.size()))));
    }
    return file;
}

std::string Deflated(const std::string& raw) {
    // compressBound is the largest size zlib can produce for this input, so compress2 at level 6
    // cannot run out of room; the string is then cut to the real size.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                        reinterpret_cast<const Bytef*>(raw.data()), raw.size(), 6),
              Z_OK);
    out.resize(size);
    return out;
}

std::string Inflated(const std::string& data, std::size_t size) {
    // The caller passes the exact raw size, and Z_OK is expected only when the whole stream
    // inflates into it.
    std::string out(size, '\0');
    uLongf length = size;
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    return out;
}

// libpng's writing of an opaque picture as 8-bit RGB, with every filter chosen row by row.
std::string RgbFile(const raster::RgbaImage& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.format = PNG_FORMAT_BGR;
    png_alloc_size_t size = 0;
    std::vector<std::uint8_t> bgr;
    for (std::size_t i = 0; i < picture.Count(); ++i) {
        const raster::RgbaPixel p = picture.Data()[i];
        // Takes blue, green and red from the low byte up of each 0xAARRGGBB word, matching
        // libpng's BGR order; alpha is dropped.
        bgr.insert(bgr.end(), {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16)});
    }
    png_image_write_to_memory(&image, nullptr, &size, 0, bgr.data(), 0, nullptr);
    std::string png(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, bgr.data(), 0, nullptr));
    png.resize(size);
    return png;
}

TEST(DecodePngRgba, EveryLayoutAndChunkOrderDecodesAsTheFormatSaysOrIsRefused) {
    // Rows that take every filter (checked above), with every alpha.
    const raster::RgbaImage picture = PicturesToEncode()[4].second;
    const int width = picture.Width(), height = picture.Height();
    const std::vector<Chunk> written =
        ChunksOf(qv::picture::EncodePng(picture, PngCompression::Small));
    ASSERT_EQ(written.size(), 3u);
    const Chunk &header = written[0], &data = written[1], &end = written[2];
    // Each of the 48 rows of 64 pixels inflates to one filter byte and 256 pixel bytes: 257 x 48 =
    // 12336 raw bytes.
    const std::string raw = Inflated(data.data, (1 + 4 * static_cast<std::size_t>(width)) * height);
    std::vector<Chunk> inThree = {header};
    for (std::size_t i = 0; i < 3; ++i) {
        // Splits the compressed data at n/3 and 2n/3, rounded down, so the three parts rejoin to
        // the original stream.
        const std::size_t from = data.data.size() * i / 3, to = data.data.size() * (i + 1) / 3;
        inThree.push_back({"IDAT", data.data.substr(from, to - from)});
    }
    inThree.push_back(end);
    std::vector<Chunk> interrupted = inThree;
    // Puts a text chunk between the first and second IDAT. The format requires image data chunks
    // to follow one another, so this file must be refused.
    interrupted.insert(interrupted.begin() + 2, {"tEXt", std::string("Comment\0between", 15)});
    std::string wrongChecksum = data.data;
    // Flips the lowest bit of the last byte, which is part of the zlib stream's Adler-32; FileOf
    // gives the chunk a fresh CRC, so only the stream checksum is wrong.
    wrongChecksum.back() = static_cast<char>(wrongChecksum.back() ^ 1);
    std::string unknownFilter = raw;
    // Row 5's filter byte, at 257 x 5 = 1285 in the raw data, becomes 7, beyond the five types 0
    // to 4.
    unknownFilter[(1 + 4 * static_cast<std::size_t>(width)) * 5] = 7;

    const raster::RgbaImage opaque = testing::Picture(
        width, height, [&](int x, int y) { return picture.At(x, y) | 0xff000000u; });
    const std::vector<Chunk> rgb = ChunksOf(RgbFile(opaque));
    // The colour of the first pixel made transparent wherever it is.
    const raster::RgbaPixel key = opaque.At(0, 0);
    std::vector<Chunk> keyed = rgb;
    // tRNS for RGB holds red, green and blue as 16-bit big-endian values, so with 8-bit samples
    // the high bytes are zero; it goes right after IHDR, before the image data.
    keyed.insert(keyed.begin() + 1,
                 {"tRNS", std::string{'\0', static_cast<char>(key >> 16), '\0',
                                      static_cast<char>(key >> 8), '\0', static_cast<char>(key)}});
    const raster::RgbaImage keyedPicture = testing::Picture(width, height, [&](int x, int y) {
        // Pixels that match the key keep their colour and get alpha 0.
        return opaque.At(x, y) == key ? key & 0xffffff : opaque.At(x, y);
    });

    const struct {
        const char* what;
        std::string file;
        const raster::RgbaImage* expected;  // nothing: refused
    } cases[] = {
        {"RGBA as written", FileOf(written), &picture},
        {"RGBA in three image data chunks", FileOf(inThree), &picture},
        {"RGBA among ancillary chunks",
         FileOf({header,
                 {"gAMA", std::string("\0\0\xb1\x8f", 4)},
                 {"tEXt", "Title\0logo"},
                 data,
                 {"tIME", std::string(7, '\1')},
                 end}),
         &picture},
        // The stream's checksum is not checked, as the chunks' CRCs are.
        {"RGBA with the stream's checksum wrong", FileOf({header, {"IDAT", wrongChecksum}, end}),
         &picture},
        {"RGBA with more data than the picture",
         FileOf({header, {"IDAT", Deflated(raw + "more")}, end}), &picture},
        {"RGB", FileOf(rgb), &opaque},
        {"RGB with a transparent colour", FileOf(keyed), &keyedPicture},
        {"image data interrupted by another chunk", FileOf(interrupted), nullptr},
        {"a row of an unknown filter", FileOf({header, {"IDAT", Deflated(unknownFilter)}, end}),
         nullptr},
        {"less data than the picture",
         FileOf({header, {"IDAT", Deflated(raw.substr(0, raw.size() - 1))}, end}), nullptr},
        {"a critical chunk unknown", FileOf({header, {"CgBI", "1234"}, data, end}), nullptr},
    };
    // An uppercase first letter makes CgBI a critical chunk, and an unknown critical chunk must be
    // refused. Extra inflated data after the last row is ignored, while too little data is
    // refused.
    for (const auto& c : cases) {
        const auto decoded = DecodePngRgba(BytesOf(c.file));
        if (c.expected == nullptr) {
            EXPECT_FALSE(decoded) << c.what;
            continue;
        }
        ASSERT_TRUE(decoded) << c.what;
        EXPECT_EQ(*decoded, *c.expected) << c.what;
    }
}

}  // namespace
}  // namespace qv::picture
