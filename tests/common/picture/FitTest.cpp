#include "common/picture/Fit.h"

#include <gtest/gtest.h>

#include <functional>

namespace qv::picture {
namespace {

RgbaImage Picture(int width, int height, const std::function<RgbaPixel(int x, int y)>& pixel) {
    RgbaImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = pixel(x, y);
    }
    return image;
}

// Fails with the first pixel that differs from the expected one.
void ExpectEveryPixel(const RgbaImage& image, const std::function<RgbaPixel(int x, int y)>& pixel,
                      const char* what) {
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            ASSERT_EQ(image.At(x, y), pixel(x, y)) << what << " at " << x << "," << y;
        }
    }
}

TEST(FittedSize, ShrinksToTheBoxRoundingHalfUpAndEnlargesOnlyByWholeFactors) {
    const struct {
        int width, height, box;
        int fittedWidth, fittedHeight;
    } cases[] = {
        {256, 256, 128, 128, 128}, {129, 129, 128, 128, 128}, {300, 100, 128, 128, 43},
        {100, 300, 128, 43, 128},  {3, 4, 2, 2, 2},           {1, 1000, 16, 1, 16},
        {16, 16, 128, 128, 128},   {48, 48, 128, 96, 96},     {32, 16, 128, 128, 64},
        {100, 50, 128, 100, 50},   {128, 128, 128, 128, 128}, {1, 1, 4096, 4096, 4096},
    };
    for (const auto& c : cases) {
        const FitSize size = FittedSize(c.width, c.height, c.box);
        EXPECT_EQ(size.width, c.fittedWidth) << c.width << "x" << c.height << " into " << c.box;
        EXPECT_EQ(size.height, c.fittedHeight) << c.width << "x" << c.height << " into " << c.box;
    }
}

TEST(Fit, CheckerboardsAverageInLinearLightWithPremultipliedAlpha) {
    const RgbaPixel black = MakeRgba(0, 0, 0, 255), white = MakeRgba(255, 255, 255, 255);
    const RgbaPixel red = MakeRgba(255, 0, 0, 255), clear = MakeRgba(0, 0, 0, 0);
    const struct {
        const char* what;
        RgbaPixel even, odd, average;
    } cases[] = {
        // An average of the sRGB levels would give 127 or 128.
        {"black and white", black, white, MakeRgba(188, 188, 188, 255)},
        // Without premultiplying, the transparent black would darken the red.
        {"red and transparent", red, clear, MakeRgba(255, 0, 0, 128)},
        // On the curve's straight part the average falls on a half, which rounds up.
        {"levels 2 and 3", MakeRgba(2, 2, 2, 255), MakeRgba(3, 3, 3, 255), MakeRgba(3, 3, 3, 255)},
    };
    for (const auto& c : cases) {
        const RgbaImage board =
            Picture(64, 64, [&](int x, int y) { return (x + y) % 2 == 0 ? c.even : c.odd; });
        for (int box : {32, 16}) {
            const RgbaImage fitted = Fit(board, box);
            ASSERT_EQ(fitted.Width(), box) << c.what;
            ASSERT_EQ(fitted.Height(), box) << c.what;
            ExpectEveryPixel(
                fitted, [&](int, int) { return c.average; }, c.what);
        }
    }
}

TEST(Fit, EveryLevelOfAUniformPictureSurvivesAFractionalShrink) {
    // 7 x 5 into 3 gives 3 x 2 pixels, each over 7/3 x 7/3 source pixels.
    for (int level = 0; level < 256; ++level) {
        const RgbaPixel colour = MakeRgba(level, 255 - level, level / 2, level);
        const RgbaImage fitted = Fit(Picture(7, 5, [&](int, int) { return colour; }), 3);
        ASSERT_EQ(fitted.Width(), 3);
        ASSERT_EQ(fitted.Height(), 2);
        ExpectEveryPixel(
            fitted, [&](int, int) { return level == 0 ? RgbaPixel{0} : colour; }, "uniform");
    }
}

TEST(Fit, EachSourcePixelCountsByTheAreaItCoversAndBeyondTheSourceIsTransparent) {
    const RgbaPixel red = MakeRgba(255, 0, 0, 255), white = MakeRgba(255, 255, 255, 255);
    // 3 x 3 into 2: each target pixel covers 1.5 x 1.5 source pixels, a quarter of the centre
    // pixel among them: alpha 255 / 9 = 28.3.
    const RgbaImage dot =
        Fit(Picture(3, 3, [&](int x, int y) { return x == 1 && y == 1 ? red : RgbaPixel{0}; }), 2);
    ASSERT_EQ(dot.Width(), 2);
    ExpectEveryPixel(
        dot, [](int, int) { return MakeRgba(255, 0, 0, 28); }, "centre dot");

    // 3 x 4 into 2: 1.5 columns round up to 2, the second over source column 2 and a column
    // beyond the picture, so half covered.
    const RgbaImage narrow = Fit(Picture(3, 4, [&](int, int) { return white; }), 2);
    ASSERT_EQ(narrow.Width(), 2);
    ASSERT_EQ(narrow.Height(), 2);
    ExpectEveryPixel(
        narrow,
        [](int x, int) {
            return x == 0 ? MakeRgba(255, 255, 255, 255) : MakeRgba(255, 255, 255, 128);
        },
        "narrow");
}

TEST(Fit, EnlargingRepeatsEachPixelByTheLargestWholeFactor) {
    // Colours of transparent and partly transparent pixels are kept exactly.
    const RgbaImage source = Picture(
        3, 2, [](int x, int y) { return MakeRgba(40 * x, 100 + y, 7, x == 0 ? 0 : 60 * x + y); });
    const struct { int box, factor; } cases[] = {{3, 1}, {5, 1}, {6, 2}, {17, 5}};
    for (const auto& c : cases) {
        const RgbaImage fitted = Fit(source, c.box);
        ASSERT_EQ(fitted.Width(), 3 * c.factor) << c.box;
        ASSERT_EQ(fitted.Height(), 2 * c.factor) << c.box;
        ExpectEveryPixel(
            fitted, [&](int x, int y) { return source.At(x / c.factor, y / c.factor); },
            "enlarged");
    }
}

}  // namespace
}  // namespace qv::picture
