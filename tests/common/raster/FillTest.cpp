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
    Bitmap bitmap = FromAscii({"..#..", ".#.#.", "#...#", ".#.#.", "..#.."});
    EXPECT_TRUE(FloodFillSurface(bitmap, 2, 2, kWhite, kRed));
    EXPECT_EQ(ToAscii(bitmap), (Picture{"..#..", ".#r#.", "#rrr#", ".#r#.", "..#.."}));
}

TEST(FloodFillSurface, FollowsWindingPathsAroundObstacles) {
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
    EXPECT_TRUE(FloodFillSurface(bitmap, 0, 0, kWhite, kWhite));
    EXPECT_EQ(ToAscii(bitmap), start);
}

TEST(FloodFillSurface, FillsAWholeBitmapOfOneColour) {
    Bitmap bitmap(32, 32, kWhite);
    EXPECT_TRUE(FloodFillSurface(bitmap, 31, 0, kWhite, kRed));
    EXPECT_TRUE(bitmap == Bitmap(32, 32, kRed));
}

}  // namespace
}  // namespace qv::raster
