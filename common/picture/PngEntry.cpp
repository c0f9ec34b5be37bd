#include "common/picture/PngEntry.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/picture/Limits.h"

namespace qv::picture {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
bool HasHeader(std::span<const std::uint8_t> bytes) {
    return IsPng(bytes) && bytes.size() >= 8 + 8 + 13 &&
           std::memcmp(bytes.data() + 12, "IHDR", 4) == 0;
}

}  // namespace

bool IsPng(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

std::optional<PngInfo> ReadPngInfo(std::span<const std::uint8_t> bytes) {
    if (!HasHeader(bytes)) return std::nullopt;
    const std::uint32_t width = BigEndian32(bytes.data() + 16);
    const std::uint32_t height = BigEndian32(bytes.data() + 20);
    if (!SizeAllowed(width, height)) return std::nullopt;
    const int depth = bytes[24];
    int channels = 0;
    switch (bytes[25]) {
        case 0:
            channels = 1;
            break;  // grey
        case 2:
            channels = 3;
            break;  // RGB
        case 3:
            channels = 1;
            break;  // palette
        case 4:
            channels = 2;
            break;  // grey and alpha
        case 6:
            channels = 4;
            break;  // RGBA
        default:
            return std::nullopt;
    }
    return PngInfo{static_cast<int>(width), static_cast<int>(height), channels * depth};
}

bool PngBeyondLimits(std::span<const std::uint8_t> bytes) {
    if (!HasHeader(bytes)) return false;
    const std::uint32_t width = BigEndian32(bytes.data() + 16);
    const std::uint32_t height = BigEndian32(bytes.data() + 20);
    return width > 0 && height > 0 && !SizeAllowed(width, height);
}

bool PngChunksFit(std::span<const std::uint8_t> bytes) {
    if (!IsPng(bytes)) return false;
    std::size_t at = 8;
    while (bytes.size() - at >= 12) {  // length, type, then the CRC after the data
        const std::uint32_t length = BigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return false;
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
        at += 12 + static_cast<std::size_t>(length);
    }
    // No IEND: a truncated file, which libpng refuses without a large allocation as long as
    // no chunk claims more than is there.
    return true;
}

namespace {

// Where libpng reads the data from.
struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > in->bytes.size() - in->at) png_error(png, "data cut short");
    std::memcpy(data, in->bytes.data() + in->at, length);
    in->at += length;
}

// Damage is told by the result; libpng's messages are not for the user.
void Refuse(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Ignore(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit BGRA words: every colour type expanded, transparency as
// alpha, 16-bit samples scaled to 8 bits with rounding (v x 255 / 65535) and no gamma
// correction, so that gAMA, sRGB and iCCP never change a pixel: as Qt's reader gives the PNG
// pictures an SVG embeds.
// The functions that call setjmp hold no object with a destructor.
bool ReadHeader(png_structp png, png_infop info, int width, int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
        png_get_image_height(png, info) != static_cast<png_uint_32>(height)) {
        return false;
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<std::size_t>(width) * 4;
}

bool ReadPixels(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

std::optional<raster::RgbaImage> DecodePngRgba(std::span<const std::uint8_t> bytes) {
    const auto info = ReadPngInfo(bytes);
    if (!info || !PngChunksFit(bytes)) return std::nullopt;
    // Deflate expands at most about 1032 times: data too short for the size it claims is
    // refused before the picture is allocated.
    const std::uint64_t raw =
        static_cast<std::uint64_t>(info->height) *
        (1 + (static_cast<std::uint64_t>(info->width) * info->bitsPerPixel + 7) / 8);
    if (static_cast<std::uint64_t>(bytes.size()) * 1032 < raw) return std::nullopt;

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Refuse, Ignore);
    if (png == nullptr) return std::nullopt;
    png_infop header = png_create_info_struct(png);
    struct Release {
        png_structp& png;
        png_infop& header;
        ~Release() { png_destroy_read_struct(&png, &header, nullptr); }
    } release{png, header};
    if (header == nullptr) return std::nullopt;
    MemoryInput input{bytes};
    png_set_read_fn(png, &input, ReadMemory);
    if (!ReadHeader(png, header, info->width, info->height)) return std::nullopt;

    auto decoded = raster::RgbaImage::Uninitialised(info->width, info->height);
    if (!decoded) return std::nullopt;
    std::vector<png_bytep> rows(static_cast<std::size_t>(info->height));
    for (int y = 0; y < info->height; ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(decoded->Row(y));
    if (!ReadPixels(png, rows.data())) return std::nullopt;
    return decoded;
}

std::string EncodePng(const raster::RgbaImage& image, PngCompression compression) {
    // Room for the largest file libpng may write of such a picture, so that appending to it never
    // allocates (and cannot throw) inside libpng.
    png_image bound;
    std::memset(&bound, 0, sizeof bound);
    bound.width = static_cast<png_uint_32>(image.Width());
    bound.height = static_cast<png_uint_32>(image.Height());
    bound.format = PNG_FORMAT_BGRA;
    std::string bytes;
    bytes.reserve(PNG_IMAGE_PNG_SIZE_MAX(bound));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::string*>(png_get_io_ptr(p));
            if (length > out->capacity() - out->size()) png_error(p, "output beyond its bound");
            out->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    png_set_IHDR(png, info, bound.width, bound.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (compression == PngCompression::Quick) {  // one cheap filter and the fastest deflate
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, 1);
    } else {
        png_set_compression_level(png, 6);
    }
    png_write_info(png, info);
    png_set_bgr(png);  // each pixel one 0xAARRGGBB word in memory
    for (int y = 0; y < image.Height(); ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(image.Row(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace qv::picture
