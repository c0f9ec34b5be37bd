#include "common/Units.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(Nearest, RoundsHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        std::int64_t expected;
    } cases[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4},    {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.49, 2}, {2.51, 3}, {-2.51, -3}, {7.0, 7},  {-12.0, -12}};
    for (const auto& c : cases)
        EXPECT_EQ(Nearest(c.value), c.expected) << c.value;
}

TEST(NearestInt16, SaturatesOutsideTheSixteenBitRange) {
    EXPECT_EQ(NearestInt16(40000.0), 32767);
    EXPECT_EQ(NearestInt16(-40000.0), -32768);
    EXPECT_EQ(NearestInt16(-32767.5), -32768);
}

TEST(IntegerDivision, TruncatesTowardZeroAndModuloKeepsTheSignOfTheDividend) {
    // The canvas arithmetic: at 8:1 a canvas x of -12 gives icon column -1 \ ... 0.
    EXPECT_EQ(IntDiv(-4, 8), 0);
    EXPECT_EQ(IntDiv(-12, 8), -1);
    EXPECT_EQ(IntDiv(13, 8), 1);
    EXPECT_EQ(SignedMod(-12, 8), -4);
    EXPECT_EQ(SignedMod(13, 8), 5);
}

TEST(Twips, FifteenToAPixelRoundingHalvesToEven) {
    EXPECT_EQ(PixelsToTwips(17), 255);
    EXPECT_EQ(TwipsToPixels(7095), 473);
    EXPECT_EQ(TwipsToPixels(22), 1);  // 1.47
    EXPECT_EQ(TwipsToPixels(37), 2);  // 2.47
    EXPECT_EQ(TwipsToPixels(-1), 0);  // the "not yet placed" marker is no pixel offset
    // A centre half a twip off the grid: one rounding, from the exact value.
    EXPECT_EQ(TwipsToPixels(7252.5), 484);  // 483.5
    EXPECT_EQ(TwipsToPixels(7237.5), 482);  // 482.5
}

}  // namespace
}  // namespace qv
