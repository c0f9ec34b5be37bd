/*
 * Tests Bitmap as a value type, its refusal of sizes it cannot allocate, large allocations
 * including an AddressSanitizer check one pixel past the end, and the clipping done by GetPixel,
 * SetPixel and FillRect. Expected pictures are compared through ToAscii rows.
 */
#include "common/raster/Bitmap.h"

#include <gtest/gtest.h>

#include "common/raster/AsciiBitmap.h"

namespace qv::raster {
namespace {

using testing::FromAscii;
using testing::ToAscii;

TEST(Bitmap, IsAValueTypeWhoseCopiesAreIndependent) {
    Bitmap a(3, 2, kWhite);
    Bitmap b = a;
    b.At(1, 1) = kBlack;
    EXPECT_EQ(a.At(1, 1), kWhite);
    EXPECT_FALSE(a == b);
    a = b;
    EXPECT_TRUE(a == b);
    Bitmap empty;
    // Assigning an empty bitmap replaces the pixels as well, leaving b empty.
    b = empty;
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, RefusesSizesThatCannotBeAllocated) {
    // Uninitialised reports failure through a value testable as bool, both for a negative width
    // and for a size far beyond memory.
    EXPECT_FALSE(Bitmap::Uninitialised(-1, 5));
    EXPECT_FALSE(Bitmap::Uninitialised(2000000000, 2000000000 / 4 * 4));
    // The constructor does not report failure; a negative size simply gives an empty bitmap.
    EXPECT_TRUE(Bitmap(-3, 4).Empty());
}

TEST(Bitmap, LargeBitmapsAreUsableAcrossTheirWholeSize) {
    // Large enough to take the mapped, huge-page path.
    auto big = Bitmap::Uninitialised(1500, 1000);
    ASSERT_TRUE(big);
    // Filling Bounds() and checking the first and last pixel, then a copy, exercises the whole
    // allocation.
    FillRect(*big, big->Bounds(), kBlack);
    EXPECT_EQ(big->At(0, 0), kBlack);
    EXPECT_EQ(big->At(1499, 999), kBlack);
    const Bitmap copy = *big;
    EXPECT_TRUE(copy == *big);
}

#if defined(__SANITIZE_ADDRESS__)
// Set for GCC's sanitizer macro or for Clang's __has_feature, so the test below runs under either
// compiler.
#define ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER 1
#endif
#endif

TEST(Bitmap, UnderAddressSanitizerAWriteBeyondALargeBitmapIsCaught) {
#ifdef ADDRESS_SANITIZER
    // The threadsafe style re-executes the test binary for the dying child instead of forking a
    // process that has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto big = Bitmap::Uninitialised(1500, 1000);
    ASSERT_TRUE(big);
    // The volatile pointer keeps the compiler from removing the store; it points one past the last
    // of the 1500 * 1000 pixels.
    Pixel* volatile end = big->Data() + 1500 * 1000;
    EXPECT_DEATH(*end = kBlack, "heap-buffer-overflow");
#else
    GTEST_SKIP() << "built without AddressSanitizer";
#endif
}

TEST(PixelAccess, OutsideTheBitmapReadsNothingAndWritesNothing) {
    Bitmap bitmap(2, 2, kWhite);
    // One point just outside each of the four edges: every read gives nothing and every write is
    // dropped.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
        EXPECT_FALSE(GetPixel(bitmap, x, y));
        SetPixel(bitmap, x, y, kBlack);
    }
    EXPECT_EQ(ToAscii(bitmap), (std::vector<std::string>{"..", ".."}));
    SetPixel(bitmap, 1, 0, kBlack);
    EXPECT_EQ(GetPixel(bitmap, 1, 0), kBlack);
}

TEST(FillRect, TouchesOnlyThePartInsideTheBitmap) {
    Bitmap bitmap(4, 3, kWhite);
    // The rectangle's four numbers are edges, right and bottom exclusive: left -5, top 1, right 2,
    // bottom 100 clips to columns 0 and 1 of rows 1 and 2.
    FillRect(bitmap, {-5, 1, 2, 100}, kBlack);
    EXPECT_EQ(ToAscii(bitmap), (std::vector<std::string>{"....", "##..", "##.."}));
    FillRect(bitmap, {4, 0, 10, 3}, kBlack);  // wholly outside
    FillRect(bitmap, {3, 2, 1, 0}, kBlack);   // reversed: empty
    EXPECT_EQ(ToAscii(bitmap), (std::vector<std::string>{"....", "##..", "##.."}));
}

}  // namespace
}  // namespace qv::raster
