/*
 * Checks FloodFillSurface(bitmap, x, y, surface, fill), which recolours the four-connected area of
 * surface-coloured pixels around a seed. It returns false for a seed outside the bitmap or off the
 * surface colour. It returns true, and changes nothing, when the fill colour counts as the surface
 * colour. Pictures come from the ASCII helpers, where kRed prints as 'r'.
 */
#include "common/raster/Fill.h"

#include <gtest/gtest.h>

#include "common/raster/AsciiBitmap.h"

namespace qv::raster {
namespace {

using testing::FromAscii;
using testing::ToAscii;
using Picture = std::vector<std::string>;

const Pixel kRed = MakePixel(255, 0, 0);

TEST(FloodFillSurface, FillsTheFourConnectedAreaAndStopsAtDiagonals) {
    // The black diamond touches only at corners. A four-connected fill must stay inside it and not
    // leak through the diagonal gaps.
    Bitmap bitmap = FromAscii({"..#..", ".#.#.", "#...#", ".#.#.", "..#.."});
    EXPECT_TRUE(FloodFillSurface(bitmap, 2, 2, kWhite, kRed));
    EXPECT_EQ(ToAscii(bitmap), (Picture{"..#..", ".#r#.", "#rrr#", ".#r#.", "..#.."}));
}

TEST(FloodFillSurface, FollowsWindingPathsAroundObstacles) {
    // From (2,2) the only way out is down, then right along row 4 and up the outside. This checks
    // that the fill follows every turn of the path.
    Bitmap bitmap = FromAscii({"......", ".####.", ".#..#.", ".#.##.", ".#....", "######"});
    EXPECT_TRUE(FloodFillSurface(bitmap, 2, 2, kWhite, kRed));
    EXPECT_EQ(ToAscii(bitmap),
              (Picture{"rrrrrr", "r####r", "r#rr#r", "r#r##r", "r#rrrr", "######"}));
}

TEST(FloodFillSurface, DoesNothingOutsideOrOffTheSurfaceColour) {
    const Picture start{"..#", "...", "#.."};
    Bitmap bitmap = FromAscii(start);
    EXPECT_FALSE(FloodFillSurface(bitmap, -1, 0, kWhite, kRed));
    EXPECT_FALSE(FloodFillSurface(bitmap, 3, 0, kWhite, kRed));
    EXPECT_FALSE(FloodFillSurface(bitmap, 2, 0, kWhite, kRed));  // seed is black
    // When the fill equals the surface colour the call reports true, changes nothing and must
    // still end instead of refilling forever.
    EXPECT_TRUE(FloodFillSurface(bitmap, 0, 0, kWhite, kWhite));
    EXPECT_EQ(ToAscii(bitmap), start);
}

TEST(FloodFillSurface, FillsAWholeBitmapOfOneColour) {
    Bitmap bitmap(32, 32, kWhite);
    // A seed in a corner of a large uniform bitmap must reach all 1024 pixels.
    EXPECT_TRUE(FloodFillSurface(bitmap, 31, 0, kWhite, kRed));
    EXPECT_TRUE(bitmap == Bitmap(32, 32, kRed));
}

TEST(FloodFillSurface, TransparentPixelsAreOneSurfaceWhateverColourTheyHide) {
    // Top bytes as alpha: transparent pixels hiding black, red and green, one of alpha 1, and a
    // wall of opaque black (the colour transparent black hides).
    const Pixel clear = 0, clearRed = 0x00ff0000u, clearGreen = 0x0000ff00u, faint = 0x01000000u;
    Bitmap bitmap(4, 3, kBlack);
    const Pixel start[3][4] = {{clear, clearRed, kBlack, clear},
                               {clearGreen, faint, kBlack, clearRed},
                               {clearRed, clear, kBlack, clear}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            bitmap.At(x, y) = start[y][x];
    }
    // All alpha-0 pixels left of the wall count as the clear surface whatever colour they hide.
    // faint has alpha 1, so it is not transparent and stays as it is. The clear pixels right of
    // the wall are cut off and stay too.
    EXPECT_TRUE(FloodFillSurface(bitmap, 0, 0, clear, kRed));
    const Pixel filled[3][4] = {
        {kRed, kRed, kBlack, clear}, {kRed, faint, kBlack, clearRed}, {kRed, kRed, kBlack, clear}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.At(x, y), filled[y][x]) << x << "," << y;
    }
    // Seeded on the opaque wall, the fill stays on it.
    EXPECT_TRUE(FloodFillSurface(bitmap, 2, 1, kBlack, kWhite));
    EXPECT_EQ(bitmap.At(2, 2), kWhite);
    EXPECT_EQ(bitmap.At(3, 0), clear);
    // Transparent over transparent changes nothing, and ends.
    EXPECT_TRUE(FloodFillSurface(bitmap, 3, 0, clearRed, clearGreen));
    EXPECT_EQ(bitmap.At(3, 0), clear);
    EXPECT_EQ(bitmap.At(3, 1), clearRed);
}

}  // namespace
}  // namespace qv::raster
