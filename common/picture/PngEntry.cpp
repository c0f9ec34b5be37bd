#include "common/picture/PngEntry.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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

// Undoes PNG's filter of one row of n bytes in place, given the row above as it was before
// filtering (zeros above the first; apart from the row, which restrict tells the compiler, out of
// line so that it keeps it and vectorises), and the bytes of a pixel; false for an unknown filter.
[[gnu::noinline]] bool UnfilterRow(std::uint8_t filter, std::uint8_t* __restrict row,
                                   const std::uint8_t* __restrict above, std::size_t n,
                                   std::size_t pixel) {
    switch (filter) {
        case 0:
            return true;
        case 1:
            for (std::size_t i = pixel; i < n; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + row[i - pixel]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < pixel; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
            for (std::size_t i = pixel; i < n; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - pixel] + above[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < pixel; ++i)
                row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
            for (std::size_t i = pixel; i < n; ++i) {
                // Without branches, which would follow the picture's bytes and miss.
                const int left = row[i - pixel], up = above[i], corner = above[i - pixel];
                const int toLeft = std::abs(up - corner), toUp = std::abs(left - corner);
                const int toCorner = std::abs(left + up - 2 * corner);
                const int other = toUp <= toCorner ? up : corner;
                const int predicted = ((toLeft <= toUp) & (toLeft <= toCorner)) ? left : other;
                row[i] = static_cast<std::uint8_t>(row[i] + predicted);
            }
            return true;
        default:
            return false;
    }
}

// A row of R, G, B (and A) bytes as 0xAARRGGBB words: an RGBA pixel's little-endian word with red
// and blue changing places, as the encoder does it the other way. Out of line, as UnfilterRow.
[[gnu::noinline]] void WordsOf(const std::uint8_t* __restrict in, std::size_t channels,
                               raster::RgbaPixel* __restrict out, int width) {
    if (channels == 4) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = 0;
            std::memcpy(&p, in + 4 * static_cast<std::size_t>(x), 4);
            out[x] = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
        }
        return;
    }
    for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xff000000u | std::uint32_t{in[0]} << 16 | std::uint32_t{in[1]} << 8 | in[2];
}

// The pixels of an 8-bit RGB or RGBA picture, not interlaced, whose chunks are the header, the
// image data in one run, ancillary chunks but tRNS, and the end, each critical one with its CRC
// right: inflated whole by libdeflate, in a fraction of zlib's time, and unfiltered here. Nothing
// for any other file or anything amiss, which libpng then decodes or refuses as it always did;
// nor for more than kPlainDataLimit bytes of data inflated, which libpng decodes row by row: the
// inflated rows beside the picture stay small.
std::optional<raster::RgbaImage> DecodePlainPng(std::span<const std::uint8_t> bytes,
                                                const PngInfo& info) {
    const std::uint8_t* header = bytes.data() + 16;  // width, height, depth, colour type...
    if (header[8] != 8 || (header[9] != 2 && header[9] != 6) || header[10] != 0 ||
        header[11] != 0 || header[12] != 0) {
        return std::nullopt;
    }
    const std::size_t channels = header[9] == 6 ? 4 : 3;
    const std::size_t stride = 1 + channels * static_cast<std::size_t>(info.width);
    const std::size_t size = stride * static_cast<std::size_t>(info.height);
    constexpr std::size_t kPlainDataLimit = std::size_t{16} << 20;
    if (size > kPlainDataLimit) return std::nullopt;

    std::vector<std::uint8_t> compressed;
    bool inData = false, dataEnded = false, ended = false;
    for (std::size_t at = 8; !ended && bytes.size() - at >= 12;) {
        const std::uint32_t length = BigEndian32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* data = type + 4;
        const bool critical = (type[0] & 0x20) == 0;
        const auto is = [&](const char* name) { return std::memcmp(type, name, 4) == 0; };
        if (critical &&
            libdeflate_crc32(0, type, 4 + std::size_t{length}) != BigEndian32(data + length)) {
            return std::nullopt;
        }
        if (is("IDAT")) {
            if (dataEnded) return std::nullopt;
            inData = true;
            compressed.insert(compressed.end(), data, data + length);
        } else if (is("IEND")) {
            ended = true;
        } else if ((critical && !(is("IHDR") && at == 8)) || is("tRNS")) {
            return std::nullopt;
        } else {
            dataEnded = inData;
        }
        at += 12 + std::size_t{length};
    }
    if (!ended || compressed.empty()) return std::nullopt;

    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater) return std::nullopt;
    // Every byte is written by the inflating, so none is set beforehand.
    const std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[size]);
    if (!rows || libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(),
                                            rows.get(), size, nullptr) != LIBDEFLATE_SUCCESS) {
        return std::nullopt;
    }
    auto decoded = raster::RgbaImage::Uninitialised(info.width, info.height);
    if (!decoded) return std::nullopt;
    const std::vector<std::uint8_t> zeros(stride - 1, 0);
    for (int y = 0; y < info.height; ++y) {
        std::uint8_t* row = rows.get() + stride * static_cast<std::size_t>(y);
        if (!UnfilterRow(row[0], row + 1, y == 0 ? zeros.data() : row + 1 - stride, stride - 1,
                         channels)) {
            return std::nullopt;
        }
        WordsOf(row + 1, channels, decoded->Row(y), info.width);
    }
    return decoded;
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
    if (auto plain = DecodePlainPng(bytes, *info)) return plain;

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
    // The stream's own checksum costs a tenth of the decoding and guards nothing the chunks' CRCs
    // (which libpng checks) and inflate's own checks with the count of rows do not.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    if (!ReadHeader(png, header, info->width, info->height)) return std::nullopt;

    auto decoded = raster::RgbaImage::Uninitialised(info->width, info->height);
    if (!decoded) return std::nullopt;
    std::vector<png_bytep> rows(static_cast<std::size_t>(info->height));
    for (int y = 0; y < info->height; ++y)
        rows[static_cast<std::size_t>(y)] = reinterpret_cast<png_bytep>(decoded->Row(y));
    if (!ReadPixels(png, rows.data())) return std::nullopt;
    return decoded;
}

namespace {

constexpr std::size_t kPixelBytes = 4;

// PNG's filters of a row c of n bytes below the row b, written to out: rows apart from each
// other (restrict tells the compiler so, which vectorises each loop).
void SubRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict c, std::size_t n) {
    std::memcpy(out, c, kPixelBytes);
    for (std::size_t i = kPixelBytes; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(c[i] - c[i - kPixelBytes]);
}

void UpRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict c,
           const std::uint8_t* __restrict b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(c[i] - b[i]);
}

void AverageRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict c,
                const std::uint8_t* __restrict b, std::size_t n) {
    for (std::size_t i = 0; i < kPixelBytes; ++i)
        out[i] = static_cast<std::uint8_t>(c[i] - (b[i] >> 1));
    for (std::size_t i = kPixelBytes; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(c[i] - ((c[i - kPixelBytes] + b[i]) >> 1));
}

// Of the left, upper and upper-left bytes, the one nearest to left + upper - upper-left (ties in
// that order); the first pixel has only the upper one. Kept out of line: inlined, it is not
// vectorised.
[[gnu::noinline]] void PaethRow(std::uint8_t* __restrict out, const std::uint8_t* __restrict c,
                                const std::uint8_t* __restrict b, std::size_t n) {
    for (std::size_t i = 0; i < kPixelBytes; ++i)
        out[i] = static_cast<std::uint8_t>(c[i] - b[i]);
    for (std::size_t i = kPixelBytes; i < n; ++i) {
        // In 16 bits, eight to a vector.
        const std::int16_t left = c[i - kPixelBytes], up = b[i], corner = b[i - kPixelBytes];
        const auto distance = [](std::int16_t x, std::int16_t y) {
            return static_cast<std::int16_t>(x > y ? x - y : y - x);
        };
        const auto guess = static_cast<std::int16_t>(left + up - corner);
        const std::int16_t toLeft = distance(guess, left), toUp = distance(guess, up);
        const std::int16_t toCorner = distance(guess, corner);
        const std::int16_t other = toUp <= toCorner ? up : corner;
        const std::int16_t predicted = toLeft <= toUp && toLeft <= toCorner ? left : other;
        out[i] = static_cast<std::uint8_t>(c[i] - predicted);
    }
}

// PNG's filters of one row of RGBA bytes (filter type, then the row as the filter makes it):
// only Sub when quick, else the one of the five whose bytes, read as signed, have the least sum
// of magnitudes, as most encoders choose. Each filter is its own loop over raw rows, so that the
// compiler can vectorise it.
class RowFilter {
  public:
    RowFilter(int width, PngCompression compression)
        : rowBytes_(static_cast<std::size_t>(width) * kPixelBytes),
          quick_(compression == PngCompression::Quick),
          previous_(rowBytes_, 0),
          current_(rowBytes_),
          candidates_(quick_ ? 0 : 4 * rowBytes_) {}

    std::size_t FilteredBytes() const { return 1 + rowBytes_; }

    // The next row, top first, into out: FilteredBytes() bytes.
    void Next(const raster::RgbaPixel* row, std::uint8_t* out) {
        RgbaBytes(row, current_.data());
        if (quick_) {
            out[0] = 1;
            Sub(out + 1);
        } else {
            std::uint8_t* sub = candidates_.data();
            std::uint8_t* up = sub + rowBytes_;
            std::uint8_t* average = up + rowBytes_;
            std::uint8_t* paeth = average + rowBytes_;
            Sub(sub);
            Up(up);
            Average(average);
            Paeth(paeth);
            const std::uint8_t* filtered[5] = {current_.data(), sub, up, average, paeth};
            std::size_t best = 0;
            std::uint64_t bestCost = Cost(filtered[0]);
            for (std::size_t f = 1; f < 5; ++f) {
                const std::uint64_t cost = Cost(filtered[f]);
                if (cost < bestCost) {
                    best = f;
                    bestCost = cost;
                }
            }
            out[0] = static_cast<std::uint8_t>(best);
            std::memcpy(out + 1, filtered[best], rowBytes_);
        }
        previous_.swap(current_);
    }

  private:
    // 0xAARRGGBB words as R, G, B, A bytes: red and blue change places in the little-endian word.
    void RgbaBytes(const raster::RgbaPixel* row, std::uint8_t* out) const {
        for (std::size_t x = 0; x < rowBytes_ / kPixelBytes; ++x) {
            const raster::RgbaPixel p = row[x];
            const std::uint32_t word = (p & 0xff00ff00u) | (p >> 16 & 0xffu) | (p & 0xffu) << 16;
            std::memcpy(out + kPixelBytes * x, &word, kPixelBytes);
        }
    }

    void Sub(std::uint8_t* out) const { SubRow(out, current_.data(), rowBytes_); }
    void Up(std::uint8_t* out) const { UpRow(out, current_.data(), previous_.data(), rowBytes_); }
    void Average(std::uint8_t* out) const {
        AverageRow(out, current_.data(), previous_.data(), rowBytes_);
    }
    void Paeth(std::uint8_t* out) const {
        PaethRow(out, current_.data(), previous_.data(), rowBytes_);
    }

    std::uint64_t Cost(const std::uint8_t* filtered) const {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < rowBytes_; ++i)
            sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(filtered[i])));
        return sum;
    }

    std::size_t rowBytes_;
    bool quick_;
    std::vector<std::uint8_t> previous_, current_;  // raw RGBA bytes, zeros above the first row
    std::vector<std::uint8_t> candidates_;          // Sub, Up, Average and Paeth
};

void AppendBigEndian32(std::string& bytes, std::uint32_t value) {
    const char word[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 8), static_cast<char>(value)};
    bytes.append(word, 4);
}

// A chunk whose data the caller has put after room for its length and type, from at.
void CloseChunk(std::string& bytes, std::size_t at, const char* type) {
    const auto length = static_cast<std::uint32_t>(bytes.size() - at - 8);
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(length >> (24 - 8 * i));
        bytes[at + 4 + static_cast<std::size_t>(i)] = type[i];
    }
    AppendBigEndian32(bytes, static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data() + at + 4,
                                                                         bytes.size() - at - 4)));
}

// The signature and the header of an 8-bit RGBA picture, not interlaced.
std::string PngHeader(const raster::RgbaImage& image) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    const std::size_t at = bytes.size();
    bytes.append(8, '\0');
    AppendBigEndian32(bytes, static_cast<std::uint32_t>(image.Width()));
    AppendBigEndian32(bytes, static_cast<std::uint32_t>(image.Height()));
    bytes.append("\x08\x06\x00\x00\x00", 5);
    CloseChunk(bytes, at, "IHDR");
    return bytes;
}

int LevelOf(PngCompression compression) {
    return compression == PngCompression::Quick ? 1 : 6;
}

// The filtered rows in one buffer, compressed at once into one IDAT chunk.
bool AppendWholeData(std::string& bytes, const raster::RgbaImage& image,
                     PngCompression compression) {
    RowFilter filter(image.Width(), compression);
    std::vector<std::uint8_t> filtered(filter.FilteredBytes() *
                                       static_cast<std::size_t>(image.Height()));
    for (int y = 0; y < image.Height(); ++y)
        filter.Next(image.Row(y), filtered.data() + filter.FilteredBytes() * y);
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(LevelOf(compression)), libdeflate_free_compressor);
    if (!compressor) return false;
    const std::size_t at = bytes.size();
    bytes.resize(at + 8 + libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
    const std::size_t compressed =
        libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(),
                                 bytes.data() + at + 8, bytes.size() - at - 8);
    if (compressed == 0) return false;
    bytes.resize(at + 8 + compressed);
    CloseChunk(bytes, at, "IDAT");
    return true;
}

// Row by row through zlib's deflate, an IDAT chunk each time its output fills: memory stays a
// few rows and a chunk however large the picture.
bool AppendStreamedData(std::string& bytes, const raster::RgbaImage& image,
                        PngCompression compression) {
    constexpr std::size_t kChunk = 1 << 20;
    struct Stream {
        z_stream z{};
        bool open = false;
        ~Stream() {
            if (open) deflateEnd(&z);
        }
    } stream;
    stream.open = deflateInit(&stream.z, LevelOf(compression)) == Z_OK;
    if (!stream.open) return false;
    z_stream& z = stream.z;
    RowFilter filter(image.Width(), compression);
    std::vector<std::uint8_t> row(filter.FilteredBytes());
    std::size_t at = bytes.size();
    const auto openChunk = [&] {
        bytes.resize(at + 8 + kChunk);
        z.next_out = reinterpret_cast<Bytef*>(bytes.data() + at + 8);
        z.avail_out = kChunk;
    };
    openChunk();
    for (int y = 0; y <= image.Height(); ++y) {
        const bool last = y == image.Height();
        if (!last) {
            filter.Next(image.Row(y), row.data());
            z.next_in = row.data();
            z.avail_in = static_cast<uInt>(row.size());
        }
        int result = Z_OK;
        do {
            if (z.avail_out == 0) {
                CloseChunk(bytes, at, "IDAT");
                at = bytes.size();
                openChunk();
            }
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (result != Z_OK && result != Z_BUF_ERROR && result != Z_STREAM_END) return false;
        } while (last ? result != Z_STREAM_END : z.avail_in != 0);
    }
    bytes.resize(bytes.size() - z.avail_out);
    CloseChunk(bytes, at, "IDAT");
    return true;
}

}  // namespace

std::string EncodePng(const raster::RgbaImage& image, PngCompression compression,
                      std::size_t wholeDataLimit) {
    if (image.Width() <= 0 || image.Height() <= 0) return {};
    std::string bytes = PngHeader(image);
    const std::uint64_t filtered =
        static_cast<std::uint64_t>(image.Height()) * (1 + kPixelBytes * image.Width());
    const bool written = filtered <= wholeDataLimit ? AppendWholeData(bytes, image, compression)
                                                    : AppendStreamedData(bytes, image, compression);
    if (!written) return {};
    const std::size_t at = bytes.size();
    bytes.append(8, '\0');
    CloseChunk(bytes, at, "IEND");
    return bytes;
}

}  // namespace qv::picture
