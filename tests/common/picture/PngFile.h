#pragma once

#include <png.h>

#include <cstring>
#include <optional>
#include <string>

#include "common/picture/IconPixels.h"
#include "common/raster/Bitmap.h"
#include "common/raster/RgbaImage.h"

namespace qv::picture::testing {

// Reads an oracle PNG (any PNG) into a bitmap, its alpha dropped or, with overWhite, the
// picture composited over white.
inline std::optional<raster::Bitmap> ReadPngFile(const std::string& file, bool overWhite = false) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA;
    raster::Bitmap bitmap(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, bitmap.Data(),
                               static_cast<png_int_32>(bitmap.BytesPerLine()), nullptr)) {
        return std::nullopt;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const raster::Pixel p = bitmap.At(x, y) | raster::kOpaqueBits;
            bitmap.At(x, y) =
                overWhite ? BlendOverWhite(p, static_cast<int>(bitmap.At(x, y) >> 24)) : p;
        }
    }
    return bitmap;
}

// Reads a PNG file (any PNG) with its alpha.
inline std::optional<raster::RgbaImage> ReadPngRgbaFile(const std::string& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_BGRA;
    raster::RgbaImage rgba(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.Data(), 0, nullptr)) {
        return std::nullopt;
    }
    return rgba;
}

// The largest difference of one channel between two bitmaps of the same size, or -1 when their
// sizes differ.
inline int LargestDifference(const raster::Bitmap& a, const raster::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const raster::Pixel p = a.At(x, y), q = b.At(x, y);
            for (int shift : {0, 8, 16}) {
                const int d =
                    static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff);
                largest = std::max(largest, d < 0 ? -d : d);
            }
        }
    }
    return largest;
}

}  // namespace qv::picture::testing
