// Writes the picture files the benchmarks read: large bitmaps of every common kind, an icon with
// several entries, one of them PNG-compressed, and icons of that entry alone, PNG-compressed and
// as a bitmap. Usage: make-bench-files FOLDER
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/picture/IconWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

// Stores the low 16 bits of v little-endian, low byte first; 0x1234 becomes the bytes 0x34, 0x12.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
// Low half first, then high half, so all four bytes come out little-endian.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// File and info headers for a bottom-up bitmap.
Bytes Headers(int width, int height, int bits, std::uint32_t compression, std::uint32_t dataBytes,
              int paletteEntries) {
    // The 14-byte file header is followed by the 40-byte info header and 4 bytes per palette
    // entry; with 256 entries the pixels start at 14 + 40 + 1024 = 1078.
    Bytes out = "BM";
    const std::uint32_t offset = 14 + 40 + 4 * paletteEntries;
    // The file size field counts the headers, the palette and the pixel data.
    Put32(out, offset + dataBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A positive height makes the rows bottom-up.
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    // Compression 0 means uncompressed rows; Rle8 passes 1 and the length of its encoded stream as
    // dataBytes.
    Put32(out, compression);
    Put32(out, dataBytes);
    // The four fields after the data size (the two resolutions and the two colour counts) are left
    // zero.
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Entry i holds i * 0x010203 cut to 24 bits, so entry 2 is stored as the bytes 06 04 02 00.
    for (int i = 0; i < paletteEntries; ++i)
        Put32(out, static_cast<std::uint32_t>(i * 0x010203) & 0xffffff);
    return out;
}

// A picture with smooth gradients and some detail, like a photograph.
std::uint8_t Sample(int x, int y, int channel) {
    // Each channel weighs x and y differently and adds a 4-bit xor pattern, wrapping at 256; x=1,
    // y=2, channel 0 gives 1 + 6 + 3 = 10.
    return static_cast<std::uint8_t>((x * (channel + 1) + y * (3 - channel) + ((x ^ y) & 15)) &
                                     0xff);
}

void WriteFile(const fs::path& file, const Bytes& head, int height, std::uint32_t rowBytes,
               const auto& fillRow) {
    std::ofstream out(file, std::ios::binary);
    out << head;
    // One zeroed buffer is reused for every row; the fillers write only pixel bytes, so padding
    // and unwritten bytes stay zero.
    std::vector<char> row(rowBytes, 0);
    for (int y = 0; y < height; ++y) {
        fillRow(y, reinterpret_cast<std::uint8_t*>(row.data()));
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

void Rgb24(const fs::path& file, int size) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and get 16, while 1024,
    // 4096 and 12000 pixels need no padding.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(size) * 3 + 3) / 4 * 4;
    WriteFile(file, Headers(size, size, 24, 0, rowBytes * size, 0), size, rowBytes,
              [&](int y, std::uint8_t* row) {
                  for (int x = 0; x < size; ++x) {
                      for (int c = 0; c < 3; ++c)
                          row[3 * x + c] = Sample(x, y, c);
                  }
              });
}

void Rgb32(const fs::path& file, int size) {
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(size) * 4;
    WriteFile(file, Headers(size, size, 32, 0, rowBytes * size, 0), size, rowBytes,
              [&](int y, std::uint8_t* row) {
                  for (int x = 0; x < size; ++x) {
                      // Only three bytes of each pixel are written, so the fourth stays zero from
                      // the buffer.
                      for (int c = 0; c < 3; ++c)
                          row[4 * x + c] = Sample(x, y, c);
                  }
              });
}

void Pal8(const fs::path& file, int size) {
    // One index byte per pixel, padded to 4 bytes; channel 0's sample picks among the 256 palette
    // entries.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(size) + 3) / 4 * 4;
    WriteFile(file, Headers(size, size, 8, 0, rowBytes * size, 256), size, rowBytes,
              [&](int y, std::uint8_t* row) {
                  for (int x = 0; x < size; ++x)
                      row[x] = Sample(x, y, 0);
              });
}

// Runs of 1 to 40 pixels, as a drawing with flat areas compresses.
void Rle8(const fs::path& file, int size) {
    // Encoded as pairs of count and palette index; each line ends with 0,0 and the bitmap with
    // 0,1.
    Bytes data;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size;) {
            // The run length goes 1 to 40, so it fits in a count byte, and it is cut to the pixels
            // left, so no run crosses a line end; at y=0 the runs start 1, then 8 at x=1.
            const int run = std::min(size - x, 1 + (x * 7 + y * 3) % 40);
            data.push_back(static_cast<char>(run));
            // The index changes every 40 columns and every 16 rows.
            data.push_back(static_cast<char>((x / 40 + y / 16) & 0xff));
            x += run;
        }
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(1);
    std::ofstream(file, std::ios::binary)
        << Headers(size, size, 8, 1, static_cast<std::uint32_t>(data.size()), 256) << data;
}

// A size x size PNG file with alpha, written a row at a time.
void RgbaPng(const fs::path& file, int size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    // If the file cannot be opened, nothing is written and no error is reported.
    if (out == nullptr) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On an error libpng jumps back here, and the structures and file are released before
    // returning.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Level 1 is zlib's fastest setting, which keeps writing a 12000 x 12000 picture short.
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = Sample(x, y, c);
            // Alpha ramps along x + y and wraps every 256 pixels, matching PngBytes and
            // AlphaEntry.
            row[4 * x + 3] = static_cast<std::uint8_t>((x + y) & 0xff);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

Bytes PngBytes(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
            for (int c = 0; c < 3; ++c)
                p[c] = Sample(x, y, c);
            p[3] = static_cast<std::uint8_t>((x + y) & 0xff);
        }
    }
    png_image image;
    // The simplified libpng interface expects a zeroed structure apart from its version and image
    // fields.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t length = 0;
    // The first call, with no buffer, only stores the needed length; the second writes into a
    // string of that length.
    png_image_write_to_memory(&image, nullptr, &length, 0, rgba.data(), 0, nullptr);
    Bytes out(length, '\0');
    png_image_write_to_memory(&image, out.data(), &length, 0, rgba.data(), 0, nullptr);
    return out;
}

// A 32-bit entry with the PNG entry's picture and alpha, and its AND mask.
Bytes AlphaEntry(int size) {
    Bytes out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(size));
    // Icon entries give twice the height, counting the colour rows and the AND mask together.
    Put32(out, static_cast<std::uint32_t>(2 * size));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            // Channels are written 2, 1, 0, which is blue, green, red in the file, so the colours
            // match the PNG written from channels 0, 1, 2 in red, green, blue order.
            for (int c = 2; c >= 0; --c)
                out.push_back(static_cast<char>(Sample(x, y, c)));
            out.push_back(static_cast<char>((x + y) & 0xff));
        }
    }
    // Mask rows are padded to 32 bits: a side of 256 needs 32 bytes per row, 8192 zero bytes in
    // all.
    out.append(static_cast<std::size_t>((size + 31) / 32 * 4 * size), '\0');
    return out;
}

// An icon file of the entries, whose sides the directory gives.
void IconFile(const fs::path& file, const std::vector<Bytes>& entries,
              const std::vector<int>& sizes) {
    Bytes out;
    // Reserved 0, then type 1 for an icon, then the entry count.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(entries.size()));
    // The first entry starts after the 6-byte header and the 16-byte directory entries; four
    // entries put it at 70.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The side goes in one byte, so 256 is written as 0, which the icon format reads as 256;
        // sizes needs an element for each entry.
        out.push_back(static_cast<char>(sizes[i] & 0xff));
        out.push_back(static_cast<char>(sizes[i] & 0xff));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const Bytes& entry : entries)
        out += entry;
    std::ofstream(file, std::ios::binary) << out;
}

// An icon with 16, 32 and 48 pixel entries written by our own encoder, and a 256 pixel PNG one.
void MultiIcon(const fs::path& file) {
    std::vector<Bytes> entries;
    for (int size : {16, 32, 48}) {
        qv::picture::Icon icon{qv::raster::Bitmap(size, size),
                               std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size, 0)};
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                icon.colour.At(x, y) =
                    qv::raster::MakePixel(Sample(x, y, 2), Sample(x, y, 1), Sample(x, y, 0));
            }
        }
        // Skipping 22 bytes drops a 6-byte header and one 16-byte directory entry.
        entries.push_back(qv::picture::EncodeIcon(icon).substr(22));  // the entry without directory
    }
    entries.push_back(PngBytes(256));
    IconFile(file, entries, {16, 32, 48, 256});
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: make-bench-files FOLDER\n", stderr);
        // A wrong argument count exits with 2 after the usage line.
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    auto make = [&](const char* name, const auto& write) {
        // Existing files are left as they are, so a rerun writes only the missing ones.
        if (!fs::exists(folder / name)) write(folder / name);
    };
    make("rgb24-1024.bmp", [](const fs::path& f) { Rgb24(f, 1024); });
    make("rgb24-4096.bmp", [](const fs::path& f) { Rgb24(f, 4096); });
    make("rgb24-12000.bmp", [](const fs::path& f) { Rgb24(f, 12000); });
    make("pal8-4096.bmp", [](const fs::path& f) { Pal8(f, 4096); });
    make("rle8-4096.bmp", [](const fs::path& f) { Rle8(f, 4096); });
    make("rgb32-4096.bmp", [](const fs::path& f) { Rgb32(f, 4096); });
    make("multi.ico", [](const fs::path& f) { MultiIcon(f); });
    make("rgba-12000.png", [](const fs::path& f) { RgbaPng(f, 12000); });
    // The 256 pixel picture alone, PNG-compressed and as a 32-bit bitmap.
    make("png256.ico", [](const fs::path& f) { IconFile(f, {PngBytes(256)}, {256}); });
    make("bmp256.ico", [](const fs::path& f) { IconFile(f, {AlphaEntry(256)}, {256}); });
    return 0;
}
