/*
 * Checks the raster drawing calls by drawing onto small bitmaps that start as kWhite, then
 * comparing the result with an ASCII picture from ToAscii or counting the kBlack pixels. A Pen
 * combines colour, width, style (Solid or Dotted) and mode (Copy or Invert), and each test varies
 * one of these against lines, frames, boxes and ellipses. The tests pin down the pixel rules: a
 * one-pixel line leaves out its end point, a wide pen stamps a square on every point, frames
 * include both corners, and shapes are clipped at the bitmap edge. Inverting twice must give back
 * the starting bitmap.
 */
#include "common/raster/Draw.h"

#include <gtest/gtest.h>

#include <climits>

#include "common/raster/AsciiBitmap.h"

namespace qv::raster {
namespace {

using testing::FromAscii;
using testing::Gradient;
using testing::ToAscii;
using Picture = std::vector<std::string>;

// A one-pixel solid pen in Copy mode, so each pixel it sets becomes exactly kBlack whatever was
// there before.
const Pen kBlackPen{kBlack, 1, PenStyle::Solid, PenMode::Copy};

Pen WidePen(int width) {
    return {kBlack, width, PenStyle::Solid, PenMode::Copy};
}

// Each case has a distinct slope or direction: horizontal, vertical, both diagonals, shallow and
// steep, each run forwards and backwards.
TEST(DrawLine, LeavesOutTheEndPointInEveryDirection) {
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {{1, 1, 5, 1}, {5, 1, 1, 1}, {2, 0, 2, 6}, {2, 6, 2, 0}, {0, 0, 6, 6},
                 {6, 6, 0, 0}, {0, 6, 6, 0}, {0, 1, 6, 4}, {6, 4, 0, 1}, {1, 0, 3, 6}};
    for (const auto& c : cases) {
        Bitmap bitmap(7, 7, kWhite);
        DrawLine(bitmap, c.x1, c.y1, c.x2, c.y2, kBlackPen);
        int count = 0;
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x)
                count += bitmap.At(x, y) == kBlack;
        }
        // A one-pixel line sets one pixel per step along its longer axis, not counting the end
        // point. For example, (0,1) -> (6,4) gives max(6, 3) = 6 pixels.
        const int length = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(count, length) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_EQ(bitmap.At(c.x1, c.y1), kBlack);
        // The end point stays white, so lines that meet end to start set each shared pixel only
        // once.
        EXPECT_EQ(bitmap.At(c.x2, c.y2), kWhite);
    }
}

TEST(DrawLine, ZeroLengthDrawsNothingAndShallowLinesStepEvenly) {
    Bitmap bitmap(7, 3, kWhite);
    // When start and end are the same point the length is 0, and because the end point is left out
    // the start pixel is not set either.
    DrawLine(bitmap, 3, 1, 3, 1, kBlackPen);
    EXPECT_EQ(ToAscii(bitmap), (Picture{".......", ".......", "......."}));
    // Six pixels for x from 0 to 5: x 0-1 on row 0, x 2-4 on row 1 and x 5 on row 2. The end (6,2)
    // stays white.
    DrawLine(bitmap, 0, 0, 6, 2, kBlackPen);
    EXPECT_EQ(ToAscii(bitmap), (Picture{"##.....", "..###..", ".....#."}));
}

TEST(DrawLine, DottedLinesSetEveryOtherPixel) {
    Bitmap bitmap(7, 1, kWhite);
    // The end x of 7 lies just past the 7-pixel row. Dots go on steps 0, 2, 4 and 6.
    DrawLine(bitmap, 0, 0, 7, 0, {kBlack, 1, PenStyle::Dotted, PenMode::Copy});
    EXPECT_EQ(ToAscii(bitmap), (Picture{"#.#.#.#"}));
}

TEST(DrawLine, WidePensStampASquareOnEveryPointIncludingTheEnd) {
    Bitmap bitmap(11, 7, kWhite);
    // Unlike a one-pixel line, the end point (7,3) is stamped too. A 5-wide square reaches 2
    // pixels each way, so points with x from 3 to 7 on row 3 cover x 1-9 and rows 1-5.
    DrawLine(bitmap, 3, 3, 7, 3, WidePen(5));
    EXPECT_EQ(ToAscii(bitmap), (Picture{"...........", ".#########.", ".#########.", ".#########.",
                                        ".#########.", ".#########.", "..........."}));
    Bitmap two(5, 4, kWhite);
    // The picture shows that an even-width square reaches one pixel up and left of its point: the
    // stamp at (1,1) covers x 0-1 and y 0-1, and the stamp at (3,2) covers x 2-3 and y 1-2.
    DrawLine(two, 1, 1, 3, 2, WidePen(2));
    EXPECT_EQ(ToAscii(two), (Picture{"##...", "####.", ".###.", "....."}));
}

TEST(DrawLine, FarOutsideCoordinatesAreClipped) {
    Bitmap bitmap(5, 5, kWhite);
    // Endpoints a million pixels away must still give the visible part of the row, with no gaps.
    DrawLine(bitmap, -1000000, 2, 1000000, 2, kBlackPen);
    // The full int range must not overflow while stepping or clipping, and the diagonal must still
    // pass through both corners.
    DrawLine(bitmap, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kBlackPen);
    // The whole line lies above the bitmap, and a 5-wide pen reaches 2 pixels at most, so down to
    // y -8. Nothing may be drawn.
    DrawLine(bitmap, 2, -50, 2, -10, WidePen(5));
    EXPECT_EQ(ToAscii(bitmap)[2], "#####");
    EXPECT_EQ(bitmap.At(0, 0), kBlack);
    EXPECT_EQ(bitmap.At(4, 4), kBlack);
    // Nothing from the three lines belongs at (0,4), so this checks that neither the clipped
    // diagonal nor the wide line left stray pixels.
    EXPECT_EQ(bitmap.At(0, 4), kWhite);
}

TEST(DrawFrame, OutlinesTheRectangleThroughBothCorners) {
    Bitmap bitmap(6, 5, kWhite);
    // The corners come in reversed order and still give columns 1-4 and rows 0-3, with both
    // corners included.
    DrawFrame(bitmap, 4, 3, 1, 0, kBlackPen);
    EXPECT_EQ(ToAscii(bitmap), (Picture{".####.", ".#..#.", ".#..#.", ".####.", "......"}));
    Bitmap point(3, 3, kWhite);
    // A frame whose two corners are the same point still sets that single pixel, unlike a
    // zero-length line.
    DrawFrame(point, 1, 1, 1, 1, kBlackPen);
    EXPECT_EQ(ToAscii(point), (Picture{"...", ".#.", "..."}));
}

TEST(DrawFrame, DottedFramesAlternateAroundTheOutline) {
    Bitmap bitmap(5, 4, kWhite);
    // The dots alternate along the outline taken as one path, so the side pixels follow on from
    // the top row's pattern instead of starting over on each side.
    DrawFrame(bitmap, 0, 0, 4, 3, {kBlack, 1, PenStyle::Dotted, PenMode::Copy});
    EXPECT_EQ(ToAscii(bitmap), (Picture{"#.#.#", ".....", "#...#", ".#.#."}));
}

TEST(DrawFrame, WidePensAreCentredOnTheOutline) {
    Bitmap bitmap(9, 9, kWhite);
    // A 3-wide pen reaches one pixel each side of the outline at 2 and 6, so it covers 1-7. Of the
    // inside (3-5), only (4,4) stays uncovered.
    DrawFrame(bitmap, 2, 2, 6, 6, {kBlack, 3, PenStyle::Solid, PenMode::Copy});
    EXPECT_EQ(ToAscii(bitmap),
              (Picture{".........", ".#######.", ".#######.", ".#######.", ".###.###.", ".#######.",
                       ".#######.", ".#######.", "........."}));
}

// The pens below differ in style and width, and the shapes include clipped, reversed-corner and
// zero-height cases.
TEST(InvertMode, DrawingAnyShapeTwiceRestoresTheBitmap) {
    const Bitmap original = Gradient(12, 10);
    const Pen invert{kBlack, 1, PenStyle::Solid, PenMode::Invert};
    const Pen dotted{kBlack, 1, PenStyle::Dotted, PenMode::Invert};
    const Pen wide2{kBlack, 2, PenStyle::Solid, PenMode::Invert};
    const Pen wide5{kBlack, 5, PenStyle::Solid, PenMode::Invert};
    const struct {
        const char* name;
        std::function<void(Bitmap&)> draw;
    } shapes[] = {
        {"line", [&](Bitmap& b) { DrawLine(b, 1, 1, 10, 7, invert); }},
        {"dotted line", [&](Bitmap& b) { DrawLine(b, 11, 0, 0, 9, dotted); }},
        {"wide line", [&](Bitmap& b) { DrawLine(b, 1, 8, 9, 2, wide5); }},
        {"clipped wide line", [&](Bitmap& b) { DrawLine(b, -3, -2, 14, 3, wide2); }},
        {"frame", [&](Bitmap& b) { DrawFrame(b, 2, 2, 9, 6, invert); }},
        {"dotted frame", [&](Bitmap& b) { DrawFrame(b, -1, 3, 11, 9, dotted); }},
        {"wide frame", [&](Bitmap& b) { DrawFrame(b, 2, 2, 9, 6, wide5); }},
        {"flat frame", [&](Bitmap& b) { DrawFrame(b, 2, 4, 9, 4, invert); }},
        {"filled box", [&](Bitmap& b) { FillBox(b, 9, 8, 3, -2, invert); }},
        {"ellipse", [&](Bitmap& b) { DrawEllipse(b, 5.5, 4.5, 4.5, 0.5, invert); }},
        {"wide ellipse", [&](Bitmap& b) { DrawEllipse(b, 6, 5, 4, 1.5, wide2); }},
        {"flat ellipse", [&](Bitmap& b) { DrawEllipse(b, 6, 5, 4, 0, wide5); }},
        {"clipped ellipse", [&](Bitmap& b) { DrawEllipse(b, 0, 0, 8, 1, invert); }},
    };
    for (const auto& shape : shapes) {
        // Each shape starts from a fresh copy of the gradient, so one shape's result cannot affect
        // the next.
        Bitmap bitmap = original;
        shape.draw(bitmap);
        // This fails if one draw leaves every pixel as it was, for example when every touched
        // pixel is inverted an even number of times.
        EXPECT_FALSE(bitmap == original) << shape.name;
        shape.draw(bitmap);
        // A second draw over the same pixels must undo the first one exactly.
        EXPECT_TRUE(bitmap == original) << shape.name;
    }
}

TEST(DrawEllipse, IsInscribedInItsDragRectangle) {
    // Dragged from (2, 2) to (9, 5): centre (5.5, 3.5), radius 3.5, aspect 3/7.
    Bitmap bitmap(12, 8, kWhite);
    // The radius is the longer semi-axis. With an aspect below 1 it lies horizontally, and the
    // vertical semi-axis is 3.5 * 3/7 = 1.5.
    DrawEllipse(bitmap, 5.5, 3.5, 3.5, 3.0 / 7.0, kBlackPen);
    EXPECT_EQ(ToAscii(bitmap),
              (Picture{"............", "............", "...######...", "..#......#..",
                       "..#......#..", "...######...", "............", "............"}));
}

TEST(DrawEllipse, FilledCirclesAreSymmetricAndReachTheirBox) {
    Bitmap bitmap(9, 9, kWhite);
    // The extra kBlack argument fills the inside. A radius of 4 around centre 4 reaches column 0
    // through column 8 and row 0 through row 8, the whole 9-pixel box.
    DrawEllipse(bitmap, 4, 4, 4, 1, kBlackPen, kBlack);
    EXPECT_EQ(ToAscii(bitmap),
              (Picture{"..#####..", ".#######.", "#########", "#########", "#########", "#########",
                       "#########", ".#######.", "..#####.."}));
}

TEST(DrawEllipse, TallEllipsesUseTheRadiusVerticallyAndFlatOnesAreALine) {
    Bitmap tall(5, 9, kWhite);
    // With an aspect above 1 the radius goes vertically and the horizontal semi-axis is 4 / 2 = 2.
    // The extreme points are set and the centre is not.
    DrawEllipse(tall, 2, 4, 4, 2, kBlackPen);  // semi-axes 2 and 4
    EXPECT_EQ(tall.At(2, 0), kBlack);
    EXPECT_EQ(tall.At(2, 8), kBlack);
    EXPECT_EQ(tall.At(0, 4), kBlack);
    EXPECT_EQ(tall.At(4, 4), kBlack);
    EXPECT_EQ(tall.At(2, 4), kWhite);

    Bitmap flat(7, 3, kWhite);
    // An aspect of 0 flattens the ellipse to a row from x 1 to x 5, including both ends.
    DrawEllipse(flat, 3, 1, 2, 0, kBlackPen);
    EXPECT_EQ(ToAscii(flat), (Picture{".......", ".#####.", "......."}));
    DrawEllipse(flat, 3, 1, 0, 1, kBlackPen);  // radius 0: nothing
    EXPECT_EQ(ToAscii(flat), (Picture{".......", ".#####.", "......."}));
}

}  // namespace
}  // namespace qv::raster
