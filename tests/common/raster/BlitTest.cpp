/*
 * Tests the blit functions: per-channel combining by RasterOp, clipping against both source and
 * destination, copies that overlap within one bitmap, magnification, mirroring by negative
 * extents, and MonoTransfer's two-colour masks. Inputs and expected results are mostly written as
 * character pictures from AsciiBitmap, with Gradient used where every pixel must be traceable.
 */
#include "common/raster/Blit.h"

#include <gtest/gtest.h>

#include "common/raster/AsciiBitmap.h"

namespace qv::raster {
namespace {

using testing::FromAscii;
using testing::Gradient;
using testing::ToAscii;

// And takes the bitwise AND and Invert the XOR of each channel: 0x12 & 0xf0 = 0x10, and 0x12 ^
// 0xf0 = 0xe2, 0x34 ^ 0x0f = 0x3b, 0x56 ^ 0xff = 0xa9.
TEST(BitBlt, CombinesTheColourBitsByTheRasterOperation) {
    const struct {
        Pixel destination, source;
        RasterOp op;
        Pixel expected;
    } cases[] = {
        {MakePixel(0x12, 0x34, 0x56), MakePixel(0xf0, 0x0f, 0xff), RasterOp::Copy,
         MakePixel(0xf0, 0x0f, 0xff)},
        {MakePixel(0x12, 0x34, 0x56), MakePixel(0xf0, 0x0f, 0xff), RasterOp::And,
         MakePixel(0x10, 0x04, 0x56)},
        {MakePixel(0x12, 0x34, 0x56), MakePixel(0xf0, 0x0f, 0xff), RasterOp::Invert,
         MakePixel(0xe2, 0x3b, 0xa9)},
        // The grid: white keeps the canvas, black marks it.
        {MakePixel(0x12, 0x34, 0x56), kWhite, RasterOp::And, MakePixel(0x12, 0x34, 0x56)},
        {MakePixel(0x12, 0x34, 0x56), kBlack, RasterOp::And, kBlack},
        // XOR with itself clears; with white inverts.
        {MakePixel(0x12, 0x34, 0x56), MakePixel(0x12, 0x34, 0x56), RasterOp::Invert, kBlack},
        {MakePixel(0x12, 0x34, 0x56), kWhite, RasterOp::Invert, MakePixel(0xed, 0xcb, 0xa9)},
    };
    for (const auto& c : cases) {
        Bitmap destination(1, 1, c.destination);
        const Bitmap source(1, 1, c.source);
        BitBlt(destination, 0, 0, 1, 1, source, 0, 0, c.op);
        EXPECT_EQ(destination.At(0, 0), c.expected) << std::hex << c.destination << " " << c.source;
    }
}

TEST(BitBlt, ClipsAtEveryEdgeOfSourceAndDestination) {
    // A source position outside its bitmap is skipped without moving the rest: with sx = -1 only
    // source column 0 is copied, and it lands at destination column 1.
    const Bitmap source = FromAscii({"rg", "bc"});
    const struct {
        int dx, dy, sx, sy;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, 0, 0, {"rg.", "bc.", "..."}},
        {-1, 0, 0, 0, {"g..", "c..", "..."}},  // off the left of the destination
        {0, -1, 0, 0, {"bc.", "...", "..."}},  // off the top
        {2, 0, 0, 0, {"..r", "..b", "..."}},   // off the right
        {0, 2, 0, 0, {"...", "...", "rg."}},   // off the bottom
        {0, 0, -1, 0, {".r.", ".b.", "..."}},  // source starts left of its bitmap
        {0, 0, 1, 1, {"c..", "...", "..."}},   // source runs past its right and bottom
        {5, 5, 0, 0, {"...", "...", "..."}},   // wholly outside
        {-9, -9, 0, 0, {"...", "...", "..."}},
    };
    for (const auto& c : cases) {
        Bitmap destination(3, 3, kWhite);
        BitBlt(destination, c.dx, c.dy, 2, 2, source, c.sx, c.sy, RasterOp::Copy);
        EXPECT_EQ(ToAscii(destination), c.expected)
            << c.dx << "," << c.dy << " " << c.sx << "," << c.sy;
    }
}

TEST(BitBlt, OverlappingBlocksInOneBitmapMoveAsAWhole) {
    Bitmap bitmap = FromAscii({"rgbc.."});
    // The source and destination overlap, so a plain left-to-right copy would reread pixels it had
    // already overwritten and give "rgrgrg"; the result shows the source read as it stood before
    // the copy.
    BitBlt(bitmap, 2, 0, 4, 1, bitmap, 0, 0, RasterOp::Copy);
    EXPECT_EQ(ToAscii(bitmap), (std::vector<std::string>{"rgrgbc"}));
    // The leftward move copies columns 2 to 5, r g b c, onto columns 0 to 3.
    BitBlt(bitmap, 0, 0, 4, 1, bitmap, 2, 0, RasterOp::Copy);
    EXPECT_EQ(ToAscii(bitmap), (std::vector<std::string>{"rgbcbc"}));
}

TEST(StretchBlt, MagnifiesEachPixelIntoABlock) {
    const Bitmap source = FromAscii({"rg", "b#"});
    Bitmap destination(5, 4, kWhite);
    // A 2 by 2 source into a 4 by 4 area turns each pixel into a 2 by 2 block; column 0 lies
    // outside the area and keeps its white.
    StretchBlt(destination, 1, 0, 4, 4, source, 0, 0, 2, 2, RasterOp::Copy);
    EXPECT_EQ(ToAscii(destination), (std::vector<std::string>{".rrgg", ".rrgg", ".bb##", ".bb##"}));
}

TEST(StretchBlt, NegativeWidthOrHeightMirrorsInPlace) {
    const Bitmap original = Gradient(5, 4);
    Bitmap bitmap = original;
    // The 3 x 2 block at (1, 1): right edge R = 4, so the mirrored copy starts at x = 3.
    StretchBlt(bitmap, 3, 1, -3, 2, bitmap, 1, 1, 3, 2, RasterOp::Copy);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
            EXPECT_EQ(bitmap.At(x, y), original.At(inside ? 1 + 4 - 1 - x : x, y)) << x << "," << y;
        }
    }
    bitmap = original;
    // A height of -4 at y = 3 writes source rows 0 to 3 into rows 3 down to 0, flipping the whole
    // bitmap vertically.
    StretchBlt(bitmap, 0, 3, 5, -4, bitmap, 0, 0, 5, 4, RasterOp::Copy);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(bitmap.At(x, y), original.At(x, 3 - y));
    }
}

TEST(StretchBlt, MagnifiedAndMirroredPartlyOutsideIsClipped) {
    const Bitmap source = FromAscii({"rgb"});
    Bitmap destination(4, 2, kWhite);
    StretchBlt(destination, 3, -1, -6, 2, source, 0, 0, 3, 1, RasterOp::Copy);
    // Columns 3, 2 take r; 1, 0 take g; b falls off the left; row -1 falls off the top.
    EXPECT_EQ(ToAscii(destination), (std::vector<std::string>{"ggrr", "...."}));
}

TEST(StretchBlt, AndOverTheCanvasKeepsWhiteAndMarksBlack) {
    Bitmap canvas = FromAscii({"rrrr", "rrrr"});
    const Bitmap grid = FromAscii({"#.", ".."});
    // The grid is stretched two times across and one time down, so its one black pixel covers
    // columns 0 and 1 of row 0, and ANDing with white leaves the red.
    StretchBlt(canvas, 0, 0, 4, 2, grid, 0, 0, 2, 2, RasterOp::And);
    EXPECT_EQ(ToAscii(canvas), (std::vector<std::string>{"##rr", "rrrr"}));
}

TEST(MonoTransfer, MapsTheBackgroundColourToWhiteAndEveryOtherToBlack) {
    const Bitmap source = FromAscii({"rg", "rc"});
    Bitmap mask(3, 2, MakePixel(9, 9, 9));
    // Source pixels equal to the given colour, here red, become white and every other colour
    // black, written at (1, 0); column 0 lies outside the 2 by 2 area and keeps its 9, 9, 9.
    MonoTransfer(mask, 1, 0, 2, 2, source, 0, 0, MakePixel(255, 0, 0));
    EXPECT_EQ(mask.At(1, 0), kWhite);
    EXPECT_EQ(mask.At(2, 0), kBlack);
    EXPECT_EQ(mask.At(1, 1), kWhite);
    EXPECT_EQ(mask.At(2, 1), kBlack);
    EXPECT_EQ(mask.At(0, 0), MakePixel(9, 9, 9));
}

}  // namespace
}  // namespace qv::raster
