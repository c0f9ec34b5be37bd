/*
 * Tests colour numbers: reading them from decimal or &H hexadecimal text, writing them back as
 * decimal, and turning them into pixels. A fake port answers the one system colour the tests use.
 */
#include "common/Colours.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(ColourFromText, ReadsDecimalAndHexadecimalForms) {
    const struct {
        const char* text;
        ColourNumber expected;
    } cases[] = {
        {"0", 0},
        {"16777215", 0xffffff},
        {"-2147483643", static_cast<ColourNumber>(0x80000005u)},
        {"&H80000005&", static_cast<ColourNumber>(0x80000005u)},
        {"&H00000000&", 0},
        {"&H80000005", static_cast<ColourNumber>(0x80000005u)},
        {"&hff", 255},
        {"&H00C0C0C0&", 0xc0c0c0},
        {"   42", 42},
        {"\t7", 7},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"&H", 0},
        {"&X12", 0},
        {"- 5", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    // The cases show the reading rules. Leading blanks and a sign are skipped, reading stops at
    // the first non-digit, and text with no digits gives 0. A blank after the sign also gives 0.
    // Decimal values beyond 32 bits clamp to the int limits. &H takes lower case h and an optional
    // closing &.
    for (const auto& c : cases)
        EXPECT_EQ(ColourFromText(c.text), c.expected) << c.text;
}

TEST(ColourToText, WritesDecimalThatReadsBack) {
    // A number with the high bit set is written as a negative decimal, so 0x80000005 gives
    // -2147483643 and reads back to the same value.
    EXPECT_EQ(ColourToText(static_cast<ColourNumber>(0x80000005u)), "-2147483643");
    EXPECT_EQ(ColourToText(0), "0");
    for (ColourNumber colour : {0, 255, 0xffffff, static_cast<ColourNumber>(0x80000005u)}) {
        EXPECT_EQ(ColourFromText(ColourToText(colour)), colour);
    }
}

// The fake answers 1,2,3 for the window background and black for every other system colour.
class FixedSystemColours : public SystemColourPort {
  public:
    raster::Pixel SystemColour(int index) const override {
        return index == kWindowBackgroundColour ? raster::MakePixel(1, 2, 3) : raster::kBlack;
    }
};

TEST(ResolveColour, SwapsRedAndBlueAndAsksThePortForSystemColours) {
    const FixedSystemColours system;
    EXPECT_EQ(ResolveColour(RgbColour(255, 128, 1), system), raster::MakePixel(255, 128, 1));
    // The low byte is red, so 0x0000ff gives pure red. &H80000005 is answered by the port, and
    // ColourOfPixel turns a pixel back into its number.
    EXPECT_EQ(ResolveColour(0x0000ff, system), raster::MakePixel(255, 0, 0));
    EXPECT_EQ(ResolveColour(ColourFromText("&H80000005&"), system), raster::MakePixel(1, 2, 3));
    EXPECT_EQ(ColourOfPixel(raster::MakePixel(255, 0, 0)), 0x0000ff);
}

}  // namespace
}  // namespace qv
