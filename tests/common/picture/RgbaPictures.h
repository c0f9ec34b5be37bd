#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "common/picture/RgbaImage.h"

namespace qv::picture::testing {

// A picture whose pixels a function gives.
inline RgbaImage Picture(int width, int height,
                         const std::function<RgbaPixel(int x, int y)>& pixel) {
    RgbaImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = pixel(x, y);
    }
    return image;
}

// Fails with the first pixel that differs from the expected one.
inline void ExpectEveryPixel(const RgbaImage& image,
                             const std::function<RgbaPixel(int x, int y)>& pixel,
                             const std::string& what) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_EQ(image.At(x, y), pixel(x, y)) << what << " at " << x << "," << y;
        }
    }
}

// Pixels of every colour, and every alpha unless opaque, from a fixed seed.
inline RgbaImage Noise(int width, int height, bool opaque, unsigned seed) {
    std::mt19937 random(seed);
    return Picture(width, height, [&](int, int) {
        const RgbaPixel colour = random() & 0xffffff;
        return colour | (opaque ? 0xff000000u : static_cast<RgbaPixel>(random() % 256) << 24);
    });
}

// Within one level in each channel: averages summed in another order may round the other way
// on a near tie.
inline void ExpectWithinALevel(const RgbaImage& image, const RgbaImage& expected,
                               const char* what) {
    ASSERT_EQ(image.Width(), expected.Width()) << what;
    ASSERT_EQ(image.Height(), expected.Height()) << what;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const RgbaPixel a = image.At(x, y), b = expected.At(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                ASSERT_LE(std::abs(static_cast<int>((a >> shift) & 0xff) -
                                   static_cast<int>((b >> shift) & 0xff)),
                          1)
                    << what << " at " << x << "," << y << ": " << std::hex << a << " against " << b;
            }
        }
    }
}

}  // namespace qv::picture::testing
