#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "common/raster/RgbaImage.h"

namespace qv::picture::testing {

// A picture whose pixels a function gives.
inline raster::RgbaImage Picture(int width, int height,
                                 const std::function<raster::RgbaPixel(int x, int y)>& pixel) {
    raster::RgbaImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = pixel(x, y);
    }
    return image;
}

// Fails with the first pixel that differs from the expected one.
inline void ExpectEveryPixel(const raster::RgbaImage& image,
                             const std::function<raster::RgbaPixel(int x, int y)>& pixel,
                             const std::string& what) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_EQ(image.At(x, y), pixel(x, y)) << what << " at " << x << "," << y;
        }
    }
}

// Pixels of every colour, and every alpha unless opaque, from a fixed seed.
inline raster::RgbaImage Noise(int width, int height, bool opaque, unsigned seed) {
    std::mt19937 random(seed);
    return Picture(width, height, [&](int, int) {
        const raster::RgbaPixel colour = random() & 0xffffff;
        return colour |
               (opaque ? 0xff000000u : static_cast<raster::RgbaPixel>(random() % 256) << 24);
    });
}

// Within one level in each channel: averages summed in another order may round the other way
// on a near tie.
inline void ExpectWithinALevel(const raster::RgbaImage& image, const raster::RgbaImage& expected,
                               const char* what) {
    ASSERT_EQ(image.Width(), expected.Width()) << what;
    ASSERT_EQ(image.Height(), expected.Height()) << what;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const raster::RgbaPixel a = image.At(x, y), b = expected.At(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                ASSERT_LE(std::abs(static_cast<int>((a >> shift) & 0xff) -
                                   static_cast<int>((b >> shift) & 0xff)),
                          1)
                    << what << " at " << x << "," << y << ": " << std::hex << a << " against " << b;
            }
        }
    }
}

// A 32-bit bitmap file of the picture with a version 5 header and red, green, blue and alpha bit
// fields: what GIMP and ImageMagick write for a picture "with alpha".
inline std::string AlphaBitmapFile(const raster::RgbaImage& picture) {
    std::string out = "BM";
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i)));
    };
    const auto width = static_cast<std::uint32_t>(picture.Width());
    const auto height = static_cast<std::uint32_t>(picture.Height());
    put(14 + 124 + 4 * width * height, 4);
    put(0, 4);
    put(14 + 124, 4);
    put(124, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);
    put(32, 2);
    put(3, 4);  // bit fields
    out.resize(out.size() + 20, 0);
    for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        put(mask, 4);
    out.resize(14 + 124, 0);
    for (int y = picture.Height() - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < picture.Width(); ++x)
            put(picture.At(x, y), 4);
    }
    return out;
}

}  // namespace qv::picture::testing
