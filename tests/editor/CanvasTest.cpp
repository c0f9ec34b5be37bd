/*
 * Checks how the canvas turns icon pixels into the window's EditIcon: RenderPixelRect repaints a
 * rectangle of icon pixels at the cell size and reports the canvas area it repainted, the grid is
 * drawn over the cells, and the selection frame and floating pixels are drawn on top. Each test
 * starts the editor with one new document in slot 1, at 8:1 unless Zoom changes it.
 */
#include "editor/canvas/Canvas.h"

#include <gtest/gtest.h>

#include "editor/shell/Commands.h"
#include "editor/shell/Startup.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

using raster::kBlack;
using raster::kWhite;
using testing::TestEditor;

const raster::Pixel kRed = raster::MakePixel(255, 0, 0);

class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainWindowLoad(t.editor);
        NewDocument(t.editor);
    }
    DocumentSlot& slot() { return t.editor.state.Documents[1]; }
    DocumentWindow& window() { return *slot().Window; }
    // Switches the document to z:1, as the zoom control will.
    void Zoom(int z) {
        slot().ZoomFactor = z;
        window().CellSize = z;
        window().EditIcon = raster::Bitmap(32 * z, 32 * z);
    }
    raster::Rect LastRepaint() const { return t.documents.repaints.back().second; }
    TestEditor t;
};

TEST_F(CanvasTest, RepaintsTheClampedRectangleInAnyOrder) {
    FillRect(window().Document.Image(), {0, 0, 32, 32}, kRed);
    OptionsCommand(t.editor, 0);  // grid off, for plain pixels
    window().EditIcon = raster::Bitmap(256, 256, kWhite);
    // The corners are clamped to 0..31 and sorted, giving columns 0..5 and rows 2..31; at 8 pixels
    // a cell that is x 0 to 48 and y 16 to 256, ends exclusive.
    RenderPixelRect(t.editor, -3, 40, 5, 2);
    EXPECT_EQ(LastRepaint(), (raster::Rect{0, 16, 48, 256}));
    EXPECT_EQ(window().EditIcon.At(47, 16), kRed);
    EXPECT_EQ(window().EditIcon.At(48, 16), kWhite);
    EXPECT_EQ(window().EditIcon.At(0, 15), kWhite);
    // Corners given bottom-right first still cover the whole 32 x 32 image.
    RenderPixelRect(t.editor, 31, 31, 0, 0);
    EXPECT_EQ(LastRepaint(), (raster::Rect{0, 0, 256, 256}));
    EXPECT_TRUE(window().EditIcon == raster::Bitmap(256, 256, kRed));
}

TEST_F(CanvasTest, TheLineGridMarksEveryEighthRowAndColumnButTheFirst) {
    RenderPixelRect(t.editor, 0, 0, 31, 31);
    const raster::Bitmap& canvas = window().EditIcon;
    for (int i = 0; i < 256; ++i) {
        // Row and column 3 lie inside the first cells, so only the grid lines cross them: canvas
        // pixels 8, 16, … 248 are black and pixel 0 is not.
        EXPECT_EQ(canvas.At(i, 3), i % 8 == 0 && i > 0 ? kBlack : kWhite) << i;
        EXPECT_EQ(canvas.At(3, i), i % 8 == 0 && i > 0 ? kBlack : kWhite) << i;
    }
}

TEST_F(CanvasTest, CellsOfFewerThanThreePixelsShowTheIconWithoutTheGrid) {
    // Either grid would cover the whole canvas at 1:1 and half of it at 2:1.
    for (int gridType : {0, 1}) {
        GridTypeCommand(t.editor, gridType);
        for (int z : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "grid type " << gridType << " at " << z << ":1");
            Zoom(z);
            RenderPixelRect(t.editor, 0, 0, 31, 31);
            EXPECT_TRUE(window().EditIcon == raster::Bitmap(32 * z, 32 * z, kWhite));
        }
    }
}

TEST_F(CanvasTest, AtThreeToOneBothGridsShowAgain) {
    Zoom(3);
    RenderPixelRect(t.editor, 0, 0, 31, 31);
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ(window().EditIcon.At(i, 1), i % 3 == 0 && i > 0 ? kBlack : kWhite) << i;
    GridTypeCommand(t.editor, 1);
    // The dot grid marks only the middle pixel of each 3 x 3 cell.
    for (int y = 0; y < 96; ++y) {
        for (int x = 0; x < 96; ++x)
            EXPECT_EQ(window().EditIcon.At(x, y), x % 3 == 1 && y % 3 == 1 ? kBlack : kWhite);
    }
}

TEST_F(CanvasTest, TheSelectionFrameRunsOnTheEdgesAndDrawingItTwiceRestores) {
    RenderPixelRect(t.editor, 0, 0, 31, 31);
    const raster::Bitmap before = window().EditIcon;
    slot().SelectionRect = {0, 0, 256, 256};
    // A second call restores the canvas exactly, so the frame is taken away by drawing it again.
    DrawSelectionFrame(t.editor);
    const raster::Bitmap framed = window().EditIcon;
    EXPECT_FALSE(framed == before);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const bool edge = x == 0 || x == 255 || y == 0 || y == 255;
            if (!edge) {
                ASSERT_EQ(framed.At(x, y), before.At(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_NE(framed.At(0, 0), before.At(0, 0));
    DrawSelectionFrame(t.editor);
    EXPECT_TRUE(window().EditIcon == before);
}

TEST_F(CanvasTest, AnInvertingFloatingSelectionLeavesBlackLiftedPixelsUnchanged) {
    OptionsCommand(t.editor, 0);
    FillRect(window().Document.Image(), {0, 0, 32, 32}, kRed);
    // Black XOR pixels leave the red below as it is; the white one at (1, 1) turns red into cyan.
    FillRect(window().FloatXorPixels, {0, 0, 4, 4}, kBlack);
    window().FloatXorPixels.At(1, 1) = kWhite;
    slot().SelectionFloating = true;
    t.editor.state.FloatCopyMode = false;
    slot().FloatSource = {0, 0, 4, 4};
    // Canvas 16..48 is icon pixels 2..5, so float pixel (1, 1) falls on canvas (24, 24).
    slot().SelectionRect = {16, 16, 48, 48};
    RenderPixelRect(t.editor, 0, 0, 31, 31);
    EXPECT_EQ(window().EditIcon.At(16, 16), kRed);
    EXPECT_EQ(window().EditIcon.At(16 + 8, 16 + 8), raster::MakePixel(0, 255, 255));
}

TEST_F(CanvasTest, NothingIsDrawnWithoutAnOpenActiveDocument) {
    // Once slot 1 is closed no document is active, and neither call adds a repaint.
    t.documents.Close(1);
    const auto repaints = t.documents.repaints.size();
    RenderPixelRect(t.editor, 0, 0, 31, 31);
    DrawSelectionFrame(t.editor);
    EXPECT_EQ(t.documents.repaints.size(), repaints);
}

}  // namespace
}  // namespace qv::editor
