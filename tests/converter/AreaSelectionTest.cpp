// The selection square on the picture: Select Area, the drag with its frame and live preview.
#include <gtest/gtest.h>

#include "common/picture/Picture.h"
#include "converter/AreaSelection.h"
#include "converter/PictureFiles.h"
#include "tests/converter/FakePorts.h"

namespace qv::converter {
namespace {

using raster::Bitmap;
using testing::Gradient;
using testing::TestConverter;

void Open(TestConverter& t, const Bitmap& picture) {
    t.dialogs.Choose(t.BitmapFile("picture.bmp", picture));
    LoadBMP(t.converter);
    ASSERT_EQ(t.converter.state.PictureLoaded, kTrue);
}

// Presses the left button at (x1, y1), moves to (x2, y2) and releases there.
void Drag(TestConverter& t, double x1, double y1, double x2, double y2) {
    PictureMouseDown(t.converter, {kLeftButton, 0, x1, y1});
    PictureMouseMove(t.converter, {kLeftButton, 0, x2, y2});
    PictureMouseUp(t.converter, {kLeftButton, 0, x2, y2});
}

// Pic_Sel with the square's frame erased again: what the picture window shows under the frame.
Bitmap WithoutFrame(TestConverter& t) {
    DrawAreaFrame(t.converter);
    Bitmap shown = t.converter.state.Pic_Sel;
    DrawAreaFrame(t.converter);
    return shown;
}

TEST(SelectArea, ShowsTheSquareAtTheTopLeftWithItsPreviewAndOnlyOnce) {
    TestConverter t;
    SelectArea(t.converter);  // no picture: nothing
    EXPECT_EQ(t.converter.state.SelectMode, kFalse);

    const Bitmap picture = Gradient(80, 60);
    Open(t, picture);
    SelectArea(t.converter);
    const ConverterState& s = t.converter.state;
    EXPECT_EQ(s.SelectMode, kTrue);
    EXPECT_EQ(s.AreaX, 0);
    EXPECT_EQ(s.AreaY, 0);
    EXPECT_TRUE(s.Pic_Prev == picture::CutArea(picture, 0, 0));
    EXPECT_TRUE(s.PreviewScreen == s.Pic_Prev);
    // The frame is inverted dots on the 33 x 33 outline; everything else is the picture.
    int inverted = 0;
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const bool onOutline = (x == 0 || x == 32 || y == 0 || y == 32) && x <= 32 && y <= 32;
            const raster::Pixel p = s.Pic_Sel.At(x, y);
            if (p != picture.At(x, y)) {
                EXPECT_TRUE(onOutline) << x << "," << y;
                EXPECT_EQ(p, raster::Inverted(picture.At(x, y))) << x << "," << y;
                ++inverted;
            }
        }
    }
    EXPECT_EQ(inverted, 64);  // every other pixel of the 128 on the outline

    Drag(t, 0, 0, 20, 10);
    SelectArea(t.converter);  // the second press does nothing: the square stays
    EXPECT_EQ(s.AreaX, 20);
    EXPECT_EQ(s.AreaY, 10);
    EXPECT_TRUE(WithoutFrame(t) == picture);
}

TEST(Drag, APressInsideTheSquareMakesItsCornerJumpAndOnlyTheLeftButtonMovesIt) {
    // The square stands at (10, 10); its frame reaches (42, 42), both edges inclusive.
    const struct {
        const char* what;
        int button;
        double x, y;
        bool drags;
        int areaX, areaY;
    } cases[] = {
        {"left at AreaX + 20", kLeftButton, 30, 30, true, 30, 30},
        {"left on the right and bottom edge", kLeftButton, 42, 42, true, 42, 42},
        {"left on the top-left corner", kLeftButton, 10, 10, true, 10, 10},
        {"halves round to even", kLeftButton, 30.5, 21.5, true, 30, 22},
        {"left just beyond the right edge", kLeftButton, 42.5, 20, false, 10, 10},
        {"left just above the square", kLeftButton, 20, 9.5, false, 10, 10},
        {"right inside", kRightButton, 30, 30, true, 10, 10},
        {"middle inside", kMiddleButton, 30, 30, true, 10, 10},
    };
    const Bitmap picture = Gradient(100, 100);
    for (const auto& c : cases) {
        TestConverter t;
        Open(t, picture);
        SelectArea(t.converter);
        Drag(t, 0, 0, 10, 10);
        PictureMouseMove(t.converter, {0, 0, c.x, c.y});  // the pointer comes, then presses
        PictureMouseDown(t.converter, {c.button, 0, c.x, c.y});
        const ConverterState& s = t.converter.state;
        EXPECT_EQ(s.AreaDragging, ToFlag(c.drags)) << c.what;
        EXPECT_EQ(s.AreaX, c.areaX) << c.what;
        EXPECT_EQ(s.AreaY, c.areaY) << c.what;
        EXPECT_EQ(t.pictureWindow.pointer, c.drags ? Pointer::SizeAll : Pointer::Default) << c.what;
        // Moving on with the same button: only the left button alone drags the square.
        PictureMouseMove(t.converter, {c.button, 0, 50, 60});
        const bool moves = c.drags && c.button == kLeftButton;
        EXPECT_EQ(s.AreaX, moves ? 50 : c.areaX) << c.what;
        EXPECT_EQ(t.pictureWindow.pointer, c.drags ? Pointer::SizeAll : Pointer::Default) << c.what;
        PictureMouseMove(t.converter, {kLeftButton | kRightButton, 0, 70, 70});
        EXPECT_EQ(s.AreaX, moves ? 50 : c.areaX) << c.what << ": two buttons";
        PictureMouseUp(t.converter, {c.button, 0, 70, 70});
        EXPECT_EQ(s.AreaDragging, kFalse) << c.what;
        EXPECT_TRUE(WithoutFrame(t) == picture) << c.what;  // frames drawn and erased in pairs
        EXPECT_TRUE(s.Pic_Prev == picture::CutArea(picture, s.AreaX, s.AreaY)) << c.what;
    }
}

TEST(Drag, ThePointerShowsTheSquareWithoutAButtonToo) {
    TestConverter t;
    Open(t, Gradient(64, 64));
    PictureMouseMove(t.converter, {0, 0, 5, 5});
    EXPECT_EQ(t.pictureWindow.pointer, Pointer::Default);  // no square yet: nothing at all
    SelectArea(t.converter);
    const struct {
        double x, y;
        Pointer pointer;
    } cases[] = {{5, 5, Pointer::SizeAll},
                 {32, 32, Pointer::SizeAll},
                 {32.5, 5, Pointer::Default},
                 {-0.5, 5, Pointer::Default},
                 {0, 0, Pointer::SizeAll}};
    for (const auto& c : cases) {
        PictureMouseMove(t.converter, {0, 0, c.x, c.y});
        EXPECT_EQ(t.pictureWindow.pointer, c.pointer) << c.x << "," << c.y;
    }
}

TEST(Drag, ThePreviewFollowsOnTheScreenAndIsKeptAtTheRelease) {
    TestConverter t;
    const Bitmap picture = Gradient(90, 70);
    Open(t, picture);
    SelectArea(t.converter);
    const ConverterState& s = t.converter.state;
    const Bitmap before = s.Pic_Prev;

    PictureMouseDown(t.converter, {kLeftButton, 0, 4, 4});
    PictureMouseMove(t.converter, {kLeftButton, 0, 25, 17});
    EXPECT_TRUE(s.PreviewScreen == picture::CutArea(picture, 25, 17));
    EXPECT_TRUE(s.Pic_Prev == before);  // a save now would still write the last kept copy
    PictureMouseUp(t.converter, {kLeftButton, 0, 25, 17});
    // The frame was erased before the copy: no dots in the preview.
    EXPECT_TRUE(s.Pic_Prev == picture::CutArea(picture, 25, 17));
    EXPECT_TRUE(s.PreviewScreen == s.Pic_Prev);
}

TEST(Drag, TheSquareHalfOutsideThePictureShowsWhiteThere) {
    TestConverter t;
    const Bitmap picture = Gradient(10, 10);
    Open(t, picture);
    SelectArea(t.converter);
    // The preview shows the 10 x 10 pixels at its top-left, white (not its background) beyond.
    const auto preview = [&](int x, int y) { return t.converter.state.Pic_Prev.At(x, y); };
    EXPECT_EQ(preview(9, 9), picture.At(9, 9));
    EXPECT_EQ(preview(10, 0), raster::kWhite);
    EXPECT_EQ(preview(31, 31), raster::kWhite);

    Drag(t, 0, 0, -5, -6);  // the mouse is held beyond the picture's corner
    EXPECT_EQ(t.converter.state.AreaX, -5);
    EXPECT_EQ(preview(5, 6), picture.At(0, 0));
    EXPECT_EQ(preview(14, 15), picture.At(9, 9));
    EXPECT_EQ(preview(4, 6), raster::kWhite);
    EXPECT_EQ(preview(15, 15), raster::kWhite);
    EXPECT_TRUE(WithoutFrame(t) == picture);
}

TEST(Drag, TheSquareKeepsAPixelOverThePictureAndCanAlwaysBeGrabbedAgain) {
    // A 50 x 40 picture: the corner stays within -31..49 across and -31..39 down.
    const struct {
        double x, y;
        int areaX, areaY;
    } cases[] = {
        {-100, -100, -31, -31},   {500, 300, 49, 39},   {-31.4, 39.5, -31, 39},
        {-31.6, -32.5, -31, -31}, {48.5, 38.5, 48, 38}, {1e12, -1e12, 49, -31},
        {-1e300, 1e300, -31, 39}, {20, 15, 20, 15},
    };
    const Bitmap picture = Gradient(50, 40);
    for (const auto& c : cases) {
        TestConverter t;
        Open(t, picture);
        SelectArea(t.converter);
        Drag(t, 5, 5, c.x, c.y);
        const ConverterState& s = t.converter.state;
        EXPECT_EQ(s.AreaX, c.areaX) << c.x << "," << c.y;
        EXPECT_EQ(s.AreaY, c.areaY) << c.x << "," << c.y;
        EXPECT_TRUE(s.Pic_Prev == picture::CutArea(picture, s.AreaX, s.AreaY)) << c.x;
        // The square's pixel over the picture, where the pointer can press, grabs it.
        const int overX = std::max(s.AreaX, 0), overY = std::max(s.AreaY, 0);
        PictureMouseMove(t.converter, {0, 0, double(overX), double(overY)});
        EXPECT_EQ(t.pictureWindow.pointer, Pointer::SizeAll) << c.x << "," << c.y;
        Drag(t, overX, overY, 10, 12);
        EXPECT_EQ(s.AreaX, 10) << c.x << "," << c.y;
        EXPECT_EQ(s.AreaY, 12) << c.x << "," << c.y;
        EXPECT_TRUE(WithoutFrame(t) == picture) << c.x << "," << c.y;
    }
}

TEST(Drag, AMoveRepaintsOnlyTheTwoFramesOutlinesOnASmallOrAHugePicture) {
    for (int side : {100, 3000}) {
        TestConverter t;
        Open(t, Gradient(side, side));
        SelectArea(t.converter);
        PictureMouseDown(t.converter, {kLeftButton, 0, 10, 10});
        t.pictureWindow.repaints.clear();
        const int previewRepaints = t.mainWindow.previewRepaints;
        PictureMouseMove(t.converter, {kLeftButton, 0, 50, 40});
        long area = 0;
        for (const raster::Rect& r : t.pictureWindow.repaints) {
            EXPECT_TRUE(r.Width() == 1 || r.Height() == 1) << side;
            area += static_cast<long>(r.Width()) * r.Height();
        }
        EXPECT_EQ(area, 2 * 4 * 32) << side;  // two 33 x 33 outlines
        EXPECT_GT(t.mainWindow.previewRepaints, previewRepaints) << side;
    }
}

TEST(Drag, MouseEventsDoNothingUntilSelectArea) {
    TestConverter t;
    const Bitmap picture = Gradient(50, 50);
    Open(t, picture);
    t.pictureWindow.repaints.clear();
    Drag(t, 0, 0, 20, 20);
    EXPECT_TRUE(t.pictureWindow.repaints.empty());
    EXPECT_TRUE(t.converter.state.Pic_Sel == picture);
    EXPECT_EQ(t.converter.state.AreaDragging, kFalse);
    EXPECT_EQ(t.converter.state.AreaX, 0);
}

}  // namespace
}  // namespace qv::converter
