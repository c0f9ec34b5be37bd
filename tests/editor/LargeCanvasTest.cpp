/*
 * Tests modern icon documents whose entries reach 1024 pixels, through the editor that IconFixture
 * starts. The canvas bitmap holds only the cells the view shows, and pencil strokes land on the
 * right pixels after scrolling. Zoom steps run on to 32:1 for modern documents only, Zoom to Fit
 * picks its step, and files whose entries are all larger than 256 open.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/picture/IconFile.h"
#include "editor/shell/Commands.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

using raster::MakeRgba;

// The tests expect the left button's colour to be opaque red after this swatch is clicked.
constexpr int kRed = 32;  // swatch index

class LargeCanvasTest : public testing::IconFixture {
  protected:
    // A new modern document of one transparent entry of side x side, current.
    void Entry(int side) {
        NewDocument(t.editor);
        ShowDocument(t.editor, NewIconSetDocument({side}, false));
    }
    // The zoom control's value for a zoom level.
    static int ValueOf(int level) {
        // Searches the control's values from the largest down to the modern minimum, a step at a
        // time. It returns 0 when no value gives the level, and the caller's ASSERT on the zoom
        // catches that.
        for (int v = kZoomScrollMax; v >= kModernZoomScrollMin; v -= kZoomScrollStep) {
            if (ZoomLevel(v) == level) return v;
        }
        return 0;
    }
    // The shown rectangle is in whole-canvas pixels at the current zoom. The room is both the
    // width and the height offered.
    void View(const raster::Rect& shown, int room = 1000) {
        CanvasViewChanged(t.editor, state().ActiveDocument, shown, room, room);
    }
};

// The first shown cell is the one holding each rectangle's top-left, and the last is the one
// holding its bottom-right, both clipped to the entry. At 8:1, 100..500 x 50..350 gives 12.5 → 12,
// 6.25 → 6, 62.5 → 63 and 43.75 → 44. At 32:1, 33100 / 32 = 1034.4, which is clipped to 1024.
TEST_F(LargeCanvasTest, TheCanvasBitmapHoldsOnlyTheCellsItsViewShows) {
    Entry(1024);
    struct Case {
        int zoom;
        raster::Rect shown;
        IconRect cells;
    } const cases[] = {
        {1, {0, 0, 400, 300}, {0, 0, 400, 300}},
        {8, {100, 50, 500, 350}, {12, 6, 63, 44}},  // cells partly shown count
        {32, {20000, 15000, 20400, 15300}, {625, 468, 638, 479}},
        {32, {32700, 32600, 33100, 33000}, {1021, 1018, 1024, 1024}},  // clipped to the entry
    };
    for (const Case& c : cases) {
        ZoomScrollChanged(t.editor, ValueOf(c.zoom));
        ASSERT_EQ(slot().ZoomFactor, c.zoom);
        View(c.shown);
        const IconRect& cells = window().Cells;
        EXPECT_EQ(cells.Left, c.cells.Left) << c.zoom;
        EXPECT_EQ(cells.Top, c.cells.Top) << c.zoom;
        EXPECT_EQ(cells.Right, c.cells.Right) << c.zoom;
        EXPECT_EQ(cells.Bottom, c.cells.Bottom) << c.zoom;
        // The bitmap holds those cells and nothing more: the window's memory, not the entry's.
        EXPECT_EQ(window().EditIcon.Width(), (c.cells.Right - c.cells.Left) * c.zoom);
        EXPECT_EQ(window().EditIcon.Height(), (c.cells.Bottom - c.cells.Top) * c.zoom);
        EXPECT_TRUE(CanvasCurrent()) << c.zoom;
        // The view is told of what changed where the whole canvas has it.
        ASSERT_FALSE(t.documents.repaints.empty());
        // The last repaint's left edge is where the bitmap starts on the whole canvas, for example
        // 12 * 8 = 96.
        EXPECT_EQ(t.documents.repaints.back().second.left, c.cells.Left * c.zoom) << c.zoom;
    }
}

TEST_F(LargeCanvasTest, APencilStrokeOnA1024EntryLandsOnItsPixelsAfterScrolling) {
    Entry(1024);
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    ZoomScrollChanged(t.editor, kModernZoomScrollMin);
    ASSERT_EQ(slot().ZoomFactor, 32);
    View({0, 0, 400, 300});
    View({20000, 15000, 20400, 15300});  // scrolled far in
    state().CurrentTool = Tool::Pencil;
    const int s = state().ActiveDocument;
    // From the middle of pixel (628, 471) to that of (630, 471).
    CanvasMouseDown(t.editor, s, {kLeftButton, 0, 628 * 32 + 16, 471 * 32 + 16});
    CanvasMouseMove(t.editor, s, {kLeftButton, 0, 630 * 32 + 16, 471 * 32 + 16});
    CanvasMouseUp(t.editor, s, {kLeftButton, 0, 630 * 32 + 16, 471 * 32 + 16});
    for (int x : {628, 629, 630})
        EXPECT_EQ(window().Image().At(x, 471), MakeRgba(255, 0, 0, 255)) << x;
    EXPECT_EQ(window().Image().At(631, 471), 0u);
    EXPECT_EQ(window().Image().At(628, 470), 0u);
    // The canvas shows them where the view looks, and is what a repaint draws.
    const raster::Rect bounds = CanvasBounds(window());
    // The bitmap starts at the first shown cell, so canvas coordinates are shifted by the bounds
    // before indexing. The offset 5 keeps the point inside pixel 629.
    EXPECT_EQ(window().EditIcon.At(629 * 32 + 5 - bounds.left, 471 * 32 + 5 - bounds.top),
              raster::MakePixel(255, 0, 0));
    EXPECT_TRUE(CanvasCurrent());
    // Scrolled back, the canvas shows the other cells, drawn from the image.
    View({0, 0, 400, 300});
    // 400 / 32 = 12.5, so the partly shown cell 12 counts and Right is 13.
    EXPECT_EQ(window().Cells.Right, 13);
    EXPECT_TRUE(CanvasCurrent());
}

TEST_F(LargeCanvasTest, ZoomStepsGoOnTo32To1ForModernDocumentsOnly) {
    struct Case {
        bool modern;
        std::vector<int> levels;
    } const cases[] = {
        {false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {true, {1, 2, 3, 4, 5, 6, 7, 8, 12, 16, 24, 32}},
    };
    // Starting at 1:1, sixteen steps in go past every level, and only changes of zoom are
    // recorded. A classic document stops at 8:1, and a modern one goes on by 12, 16, 24 and 32.
    for (const Case& c : cases) {
        if (c.modern) {
            Entry(48);
        } else {
            NewDocument(t.editor);
        }
        ZoomScrollChanged(t.editor, kZoomScrollMax);
        std::vector<int> seen{slot().ZoomFactor};
        for (int i = 0; i < 16; ++i) {
            StepZoom(t.editor, 1);
            if (slot().ZoomFactor != seen.back()) seen.push_back(slot().ZoomFactor);
        }
        EXPECT_EQ(seen, c.levels) << c.modern;
        EXPECT_EQ(t.preview.zoomLabel, std::to_string(c.levels.back()) + ":1");
        EXPECT_EQ(t.preview.zoomMinimum, c.modern ? kModernZoomScrollMin : kZoomScrollMin);
        // The bar cannot be set past the document's largest step either.
        ZoomScrollChanged(t.editor, kModernZoomScrollMin - 100);
        EXPECT_EQ(slot().ZoomFactor, c.levels.back());
        for (int i = 0; i < 16; ++i)
            StepZoom(t.editor, -1);
        EXPECT_EQ(slot().ZoomFactor, 1);
    }
}

// The chosen step is the largest whose entry fits the smaller room side. 48 in 500 x 400 gives 8,
// since 12 * 48 = 576 > 400. 16 in 100 gives 6, since 7 * 16 = 112. 256 in 1000 x 600 gives 2,
// since 3 * 256 = 768. 1024 in 1000 still gets 1:1.
TEST_F(LargeCanvasTest, ZoomToFitTakesTheLargestStepThatShowsTheWholeEntry) {
    struct Case {
        int side, roomWidth, roomHeight, zoom;
    } const cases[] = {
        {48, 500, 400, 8},                                               // 12:1 would need 576
        {48, 600, 600, 12}, {16, 600, 600, 32},                          // no step beyond
        {16, 100, 100, 6},  {256, 1000, 600, 2}, {1024, 1000, 1000, 1},  // never below 1:1
    };
    for (const Case& c : cases) {
        Entry(c.side);
        CanvasViewChanged(t.editor, state().ActiveDocument, {0, 0, 10, 10}, c.roomWidth,
                          c.roomHeight);
        MenuCommand(t.editor, item::ViewZoomToFit);
        EXPECT_EQ(slot().ZoomFactor, c.zoom) << c.side << " in " << c.roomWidth;
        EXPECT_TRUE(t.mainWindow.ItemEnabled(item::ViewZoomToFit));
        // Each case's document is unloaded, so the next Entry opens into a fresh slot.
        DocumentUnload(t.editor, state().ActiveDocument);
    }
    // A classic document keeps its zoom; the item is disabled for it.
    NewDocument(t.editor);
    CanvasViewChanged(t.editor, state().ActiveDocument, {0, 0, 10, 10}, 40, 40);
    MenuCommand(t.editor, item::ViewZoomToFit);
    EXPECT_EQ(slot().ZoomFactor, 8);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::ViewZoomToFit));
}

// Both entries are stored as PNG. The document opens as modern and shows its first entry, the 512
// one, while the 1024 entry is reported editable with no reason given.
TEST_F(LargeCanvasTest, AnIconWhoseEntriesAreAllLargerThan256Opens) {
    picture::IconFile file;
    for (int side : {512, 1024}) {
        picture::IconFileEntry entry;
        entry.SetPixels(raster::RgbaImage(side, side, MakeRgba(0, 0, 255, 255)));
        entry.png = true;
        file.entries.push_back(std::move(entry));
    }
    const std::string path = t.folder + "/large.ico";
    qv::testing::WriteFile(path, picture::EncodeIconFile(file));
    Open(path);
    ASSERT_TRUE(state().ActiveOpen());
    EXPECT_FALSE(document().classic);
    EXPECT_EQ(window().ImageWidth(), 512);
    EXPECT_TRUE(Editable(document().file.entries[1]));
    EXPECT_TRUE(WhyNotEditable(document().file.entries[1]).empty());
    picture::IconFileEntry damaged;
    damaged.damaged = true;
    EXPECT_EQ(WhyNotEditable(damaged),
              "Damaged: its pixels cannot be read. It is saved as it was read.");
}

}  // namespace
}  // namespace qv::editor
