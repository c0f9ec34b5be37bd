/*
 * Checks how RGBA pictures are shrunk and enlarged: FittedSize's target sizes, Fit's averaging in
 * linear light with premultiplied alpha and its whole-factor enlargement, FitCentred's placing of
 * the result in square boxes, and CentredFitStream, which takes rows in parts and chunks. Small
 * pictures with results worked out by hand each test one rule. CentredByDefinition recomputes a
 * centred fit in double precision, so that noise pictures of many shapes and sizes can be compared
 * with it to within one level. Pictures come from the Picture and Noise helpers, and pixels are
 * compared with ExpectEveryPixel or ExpectWithinALevel.
 */
#include "common/picture/Fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

using testing::ExpectEveryPixel;
using testing::ExpectWithinALevel;
using testing::Noise;
using testing::Picture;

// Worked cases: 300 x 100 into 128 scales by 128/300, giving 42.67 rows, which rounds to 43. For
// 48 x 48 into 128, 128/48 = 2.67 allows a factor of 2 but not 3, so 96. For 100 x 50 into 128,
// 1.28 has no whole factor above 1, so it stays as it is. For 1 x 1 into 4096 the factor is the
// whole box.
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

// Each 64 x 64 board is fitted into 32 and into 16, so every target pixel covers equal numbers of
// even and odd pixels and must be the same average. Black and white make half the light, which
// sRGB-encodes to 188. Red beside a clear pixel keeps full red at half alpha, where 127.5 rounds
// up to 128.
TEST(Fit, CheckerboardsAverageInLinearLightWithPremultipliedAlpha) {
    const raster::RgbaPixel black = raster::MakeRgba(0, 0, 0, 255),
                            white = raster::MakeRgba(255, 255, 255, 255);
    const raster::RgbaPixel red = raster::MakeRgba(255, 0, 0, 255),
                            clear = raster::MakeRgba(0, 0, 0, 0);
    const struct {
        const char* what;
        raster::RgbaPixel even, odd, average;
    } cases[] = {
        // An average of the sRGB levels would give 127 or 128.
        {"black and white", black, white, raster::MakeRgba(188, 188, 188, 255)},
        // Without premultiplying, the transparent black would darken the red.
        {"red and transparent", red, clear, raster::MakeRgba(255, 0, 0, 128)},
        // On the curve's straight part the average falls on a half, which rounds up.
        {"levels 2 and 3", raster::MakeRgba(2, 2, 2, 255), raster::MakeRgba(3, 3, 3, 255),
         raster::MakeRgba(3, 3, 3, 255)},
    };
    for (const auto& c : cases) {
        const raster::RgbaImage board =
            Picture(64, 64, [&](int x, int y) { return (x + y) % 2 == 0 ? c.even : c.odd; });
        for (int box : {32, 16}) {
            const raster::RgbaImage fitted = Fit(board, box);
            ASSERT_EQ(fitted.Width(), box) << c.what;
            ASSERT_EQ(fitted.Height(), box) << c.what;
            ExpectEveryPixel(
                fitted, [&](int, int) { return c.average; }, c.what);
        }
    }
}

// Level 0 also has alpha 0, and its result is expected to be the all-zero pixel rather than the
// colour given: a wholly clear result keeps no colour. Every other level, even alpha 1, must come
// back exact.
TEST(Fit, EveryLevelOfAUniformPictureSurvivesAFractionalShrink) {
    // 7 x 5 into 3 gives 3 x 2 pixels, each over 7/3 x 7/3 source pixels.
    for (int level = 0; level < 256; ++level) {
        const raster::RgbaPixel colour = raster::MakeRgba(level, 255 - level, level / 2, level);
        const raster::RgbaImage fitted = Fit(Picture(7, 5, [&](int, int) { return colour; }), 3);
        ASSERT_EQ(fitted.Width(), 3);
        ASSERT_EQ(fitted.Height(), 2);
        ExpectEveryPixel(
            fitted, [&](int, int) { return level == 0 ? raster::RgbaPixel{0} : colour; },
            "uniform");
    }
}

TEST(Fit, AnAverageOfDarkLevelsOnAnExactHalfRoundsUp) {
    // Levels up to 10 lie on the curve's straight part, where an average of them can be an exact
    // half level. Each 64 x 64 block here is half level v and half v + 1 (every row half and
    // half, in varying order), so its pixel is v + 1 however its sums are ordered.
    const auto v = [](int blockX, int blockY, int channel) {
        // v runs from 0 to 9, so v + 1 is at most 10 and every level stays on the straight part of
        // the curve.
        return (blockX + 2 * blockY + 3 * channel) % 10;
    };
    const auto level = [&](int x, int y, int channel) {
        // The parity term flips with each step in x, so each 64-pixel row of a block has 32 pixels
        // at v and 32 at v + 1. The y * 7 / 3 term shifts which of the two starts a row.
        return v(x / 64, y / 64, channel) + ((x + y + y * 7 / 3 + channel) % 2);
    };
    // 640 x 512 into 10 scales by 1/64, giving 10 x 8 pixels, one for each 64 x 64 block.
    const raster::RgbaImage source = Picture(640, 512, [&](int x, int y) {
        return raster::MakeRgba(level(x, y, 0), level(x, y, 1), level(x, y, 2), 255);
    });
    const auto block = [&](int x, int y) {
        return raster::MakeRgba(v(x, y, 0) + 1, v(x, y, 1) + 1, v(x, y, 2) + 1, 255);
    };
    ExpectEveryPixel(Fit(source, 10), block, "fit");
    // Centred in 10 x 10, a transparent row above and below.
    const int ten[] = {10};
    ExpectEveryPixel(
        FitCentred(RgbaView::Of(source, true), ten)[0],
        [&](int x, int y) { return y >= 1 && y <= 8 ? block(x, y - 1) : raster::RgbaPixel{0}; },
        "centred");
}

// The dot stays full red because the premultiplied sums are divided by the alpha gathered; only
// the alpha shows how much of each target pixel the dot covers.
TEST(Fit, EachSourcePixelCountsByTheAreaItCoversAndBeyondTheSourceIsTransparent) {
    const raster::RgbaPixel red = raster::MakeRgba(255, 0, 0, 255),
                            white = raster::MakeRgba(255, 255, 255, 255);
    // 3 x 3 into 2: each target pixel covers 1.5 x 1.5 source pixels, a quarter of the centre
    // pixel among them: alpha 255 / 9 = 28.3.
    const raster::RgbaImage dot = Fit(
        Picture(3, 3, [&](int x, int y) { return x == 1 && y == 1 ? red : raster::RgbaPixel{0}; }),
        2);
    ASSERT_EQ(dot.Width(), 2);
    ExpectEveryPixel(
        dot, [](int, int) { return raster::MakeRgba(255, 0, 0, 28); }, "centre dot");

    // 3 x 4 into 2: 1.5 columns round up to 2, the second over source column 2 and a column
    // beyond the picture, so half covered.
    const raster::RgbaImage narrow = Fit(Picture(3, 4, [&](int, int) { return white; }), 2);
    ASSERT_EQ(narrow.Width(), 2);
    ASSERT_EQ(narrow.Height(), 2);
    ExpectEveryPixel(
        narrow,
        [](int x, int) {
            // Column 1 is half source column 2 and half outside the picture, so its alpha of 127.5
            // rounds to 128 while its colour stays white.
            return x == 0 ? raster::MakeRgba(255, 255, 255, 255)
                          : raster::MakeRgba(255, 255, 255, 128);
        },
        "narrow");
}

// The factor is the box divided by the longer side, 3, rounded down. Box 5 gives 1 and box 17
// gives 5, so the results are 3 x 2, 3 x 2, 6 x 4 and 15 x 10. Each target pixel copies source
// pixel (x / factor, y / factor).
TEST(Fit, EnlargingRepeatsEachPixelByTheLargestWholeFactor) {
    // Colours of transparent and partly transparent pixels are kept exactly.
    const raster::RgbaImage source = Picture(3, 2, [](int x, int y) {
        // Column 0 has alpha 0 but nonzero green and blue, so the copies must keep the colours of
        // clear pixels, unlike the shrink above.
        return raster::MakeRgba(40 * x, 100 + y, 7, x == 0 ? 0 : 60 * x + y);
    });
    const struct { int box, factor; } cases[] = {{3, 1}, {5, 1}, {6, 2}, {17, 5}};
    for (const auto& c : cases) {
        const raster::RgbaImage fitted = Fit(source, c.box);
        ASSERT_EQ(fitted.Width(), 3 * c.factor) << c.box;
        ASSERT_EQ(fitted.Height(), 2 * c.factor) << c.box;
        ExpectEveryPixel(
            fitted, [&](int x, int y) { return source.At(x / c.factor, y / c.factor); },
            "enlarged");
    }
}

// The definition, pixel by pixel in double precision: the source scaled by size / longer side
// and centred, each target pixel the average of what lies under it.
raster::RgbaImage CentredByDefinition(const raster::RgbaImage& source, int size) {
    // Table of each sRGB level's linear light, from the standard sRGB decoding curve.
    std::array<double, 256> linearOf{};
    for (int v = 0; v < 256; ++v) {
        const double c = v / 255.0;
        linearOf[v] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    const auto linear = [&](int level) { return linearOf[level]; };
    // Encodes linear light back to an sRGB level, rounding half up and clamping to 0..255.
    const auto level = [](double light) {
        const double c =
            light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
        return std::clamp(static_cast<int>(std::floor(c * 255 + 0.5)), 0, 255);
    };
    // One scale for both axes, taken from the longer side, keeps the picture's shape. For example,
    // 37 x 23 into 16 gives a scale of 16/37: a 16 x 9.95 picture starting at top 3.03. The scale
    // is the exact ratio with no whole-factor step, and every comparison below uses sizes no
    // larger than the source's longer side.
    const double scale = static_cast<double>(size) / std::max(source.Width(), source.Height());
    const double left = (size - source.Width() * scale) / 2,
                 top = (size - source.Height() * scale) / 2;
    // Length of the overlap of two intervals, or 0 when they do not meet.
    const auto overlap = [](double a0, double a1, double b0, double b1) {
        return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
    };
    // The source pixels under target pixel t, which starts at offset: a few more do no harm.
    const auto Under = [&](int t, double offset, int length) {
        return std::clamp(static_cast<int>(std::floor((t - offset) / scale)) - 1, 0, length);
    };
    const auto Past = [&](int t, double offset, int length) {
        return std::clamp(static_cast<int>(std::ceil((t + 1 - offset) / scale)) + 1, 0, length);
    };
    raster::RgbaImage out(size, size, 0);
    for (int ty = 0; ty < size; ++ty) {
        for (int tx = 0; tx < size; ++tx) {
            // The colour sums are linear light weighted by alpha times the covered area, i.e.
            // premultiplied. The alpha sum is covered area times opacity, a fraction of the target
            // pixel's unit area.
            double red = 0, green = 0, blue = 0, alpha = 0;
            for (int y = Under(ty, top, source.Height()); y < Past(ty, top, source.Height()); ++y) {
                const double down = overlap(top + y * scale, top + (y + 1) * scale, ty, ty + 1);
                if (down == 0) continue;
                for (int x = Under(tx, left, source.Width()); x < Past(tx, left, source.Width());
                     ++x) {
                    const double w =
                        overlap(left + x * scale, left + (x + 1) * scale, tx, tx + 1) * down;
                    if (w == 0) continue;
                    const raster::RgbaPixel p = source.At(x, y);
                    const double a = raster::Alpha(p) / 255.0 * w;
                    red += linear(raster::Red(p)) * a;
                    green += linear(raster::Green(p)) * a;
                    blue += linear(raster::Blue(p)) * a;
                    alpha += a;
                }
            }
            // A target pixel with no weight under it, outside the centred picture or over only
            // clear pixels, stays all zero. Otherwise each colour is unpremultiplied by dividing
            // by the alpha, and the alpha is scaled to 0..255 with rounding half up.
            if (alpha > 0) {
                out.Row(ty)[tx] =
                    raster::MakeRgba(level(red / alpha), level(green / alpha), level(blue / alpha),
                                     static_cast<int>(std::floor(alpha * 255 + 0.5)));
            }
        }
    }
    return out;
}

// Three views of two boards: the grey board with the opaque flag and without it, and a board of
// red beside clear pixels. The expected colour depends on whether the view points at grey's pixel
// data, so both grey views must give 188 whatever the flag.
TEST(FitCentred, CheckerboardsGiveTheLightTheyShow) {
    const raster::RgbaPixel black = raster::MakeRgba(0, 0, 0, 255),
                            white = raster::MakeRgba(255, 255, 255, 255),
                            red = raster::MakeRgba(255, 0, 0, 255);
    const raster::RgbaImage grey =
        Picture(64, 64, [&](int x, int y) { return (x + y) % 2 ? black : white; });
    const raster::RgbaImage glass =
        Picture(64, 64, [&](int x, int y) { return (x + y) % 2 ? raster::RgbaPixel{0} : red; });
    const int sizes[] = {32, 16};
    for (const RgbaView& view :
         {RgbaView::Of(grey, true), RgbaView::Of(grey), RgbaView::Of(glass)}) {
        const auto fitted = FitCentred(view, sizes);
        ASSERT_EQ(fitted.size(), 2u);
        const raster::RgbaPixel expected = view.pixels == grey.Data()
                                               ? raster::MakeRgba(188, 188, 188, 255)
                                               : raster::MakeRgba(255, 0, 0, 128);
        for (const raster::RgbaImage& entry : fitted)
            ExpectEveryPixel(
                entry, [&](int, int) { return expected; }, "checkerboard");
    }
}

TEST(FitCentred, AWidePictureIsCentredAndItsEdgeRowsArePartlyCovered) {
    const raster::RgbaPixel blue = raster::MakeRgba(0, 0, 255, 255);
    const int sixteen[] = {16};
    // 64 x 32 into 16: 16 x 8, four transparent rows above and below.
    const raster::RgbaImage even =
        FitCentred(RgbaView::Of(Picture(64, 32, [&](int, int) { return blue; })), sixteen)[0];
    ExpectEveryPixel(
        even, [&](int, int y) { return y >= 4 && y < 12 ? blue : raster::RgbaPixel{0}; },
        "64 x 32");
    // 64 x 30: 16 x 7.5 from row 4.25, so rows 4 and 11 are three quarters covered.
    const raster::RgbaImage odd =
        FitCentred(RgbaView::Of(Picture(64, 30, [&](int, int) { return blue; })), sixteen)[0];
    ExpectEveryPixel(
        odd,
        [&](int, int y) {
            // A row three quarters covered has alpha 0.75 x 255 = 191.25, rounded to 191.
            return y == 4 || y == 11 ? raster::MakeRgba(0, 0, 255, 191)
                   : y > 4 && y < 11 ? blue
                                     : raster::RgbaPixel{0};
        },
        "64 x 30");
}

TEST(FitCentred, ASmallPictureIsEnlargedByAWholeFactorAndCentred) {
    const raster::RgbaImage source = Noise(10, 5, false, 7);
    const int sizes[] = {32, 16, 10};
    const auto fitted = FitCentred(RgbaView::Of(source), sizes);
    // 32: three times, 30 x 15 at (1, 8); 16: once at (3, 5); 10: itself at (0, 2).
    const struct { int factor, left, top; } placed[] = {{3, 1, 8}, {1, 3, 5}, {1, 0, 2}};
    // The offsets round down: (32 - 15) / 2 = 8.5 gives top 8, (16 - 5) / 2 = 5.5 gives 5, and (10
    // - 5) / 2 = 2.5 gives 2. Since 16 / 10 is below 2, the 16 box gets no enlargement.
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        const auto& p = placed[i];
        ExpectEveryPixel(
            fitted[i],
            [&](int x, int y) {
                const int sx = x - p.left, sy = y - p.top;
                return sx >= 0 && sy >= 0 && sx < 10 * p.factor && sy < 5 * p.factor
                           ? source.At(sx / p.factor, sy / p.factor)
                           : raster::RgbaPixel{0};
            },
            "enlarged");
    }
}

// Noise pictures of odd, near-square, tall and large shapes are each fitted to several sizes in
// one call. Every result may differ from the double-precision definition by at most one level.
TEST(FitCentred, EverySizeOfOnePassFollowsTheDefinition) {
    const struct {
        int width, height;
        bool opaque;
        std::vector<int> sizes;
    } cases[] = {
        {37, 23, false, {32, 24, 16}},
        {300, 301, true, {256, 128, 64, 48, 32, 24, 16}},
        {23, 90, false, {64, 48, 17}},
        // Large enough to be summed on two threads.
        {1500, 700, false, {256, 48, 16}},
        // Cells of many rows and columns.
        {733, 500, false, {16}},
        {733, 500, true, {24, 8}},
    };
    for (const auto& c : cases) {
        const raster::RgbaImage source =
            Noise(c.width, c.height, c.opaque, static_cast<unsigned>(c.width));
        const auto fitted = FitCentred(RgbaView::Of(source, c.opaque), c.sizes);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                     " at " + std::to_string(c.sizes[i]);
            ExpectWithinALevel(fitted[i], CentredByDefinition(source, c.sizes[i]), what.c_str());
        }
    }
}

// The two parts are rows 100..200 as part 0 and rows 0..100 as part 1, fed in 7-row chunks in
// rising or falling order. Fifteen steps of 7 rows cover each 100-row half, with the last chunk of
// each holding 2 rows.
TEST(CentredFitStream, PartsFedInChunksUpOrDownGiveWhatTheDefinitionGives) {
    const raster::RgbaImage source = Noise(300, 200, false, 11);
    const std::vector<int> sizes = {128, 48, 16};
    for (const bool descending : {false, true}) {
        // The stream is told the source size, the opacity, the target sizes and a count matching
        // the two parts fed below, all before any rows arrive.
        CentredFitStream stream(300, 200, false, sizes, 2);
        // As a bottom-up bitmap is decoded on two threads: each half in chunks of 7 rows, the
        // halves taking turns.
        const int halves[2][2] = {{100, 200}, {0, 100}};
        for (int step = 0; step < 15; ++step) {
            for (int part = 0; part < 2; ++part) {
                const int first = halves[part][0], end = halves[part][1];
                // When falling, chunks are taken from the part's end downwards; part 1's first
                // chunk, for example, is rows 93..100. The row pointer passed is still that of
                // chunkFirst, the chunk's lowest row, and the last argument gives the order.
                const int chunkFirst =
                    descending ? std::max(first, end - 7 * (step + 1)) : first + 7 * step;
                const int chunkEnd =
                    descending ? end - 7 * step : std::min(end, first + 7 * (step + 1));
                if (chunkFirst < chunkEnd)
                    stream.AddRows(part, chunkFirst, chunkEnd, source.Row(chunkFirst), descending);
            }
        }
        // Finish gives one picture for each size, in the order the sizes were given.
        const auto fitted = stream.Finish();
        for (std::size_t i = 0; i < sizes.size(); ++i)
            ExpectWithinALevel(fitted[i], CentredByDefinition(source, sizes[i]),
                               descending ? "up" : "down");
    }
}

}  // namespace
}  // namespace qv::picture
