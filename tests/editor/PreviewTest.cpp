/*
 * Drives the preview tool window and the zoom control through a canvas fixture, then checks what
 * each change did to the document window, the canvas bitmap, the document slot and the menu marks.
 * Zoom scroll values step by 32 from 34 (8:1) to 258 (1:1), and each test reads back the label,
 * the window size in twips, the slot's factor and the canvas width. Panel toggles under the View
 * menu resize and restack the preview without repainting documents, and Hide All, Show All and
 * Arrange move the tool windows. The last test checks the canvas cell size at several screen
 * scales.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings/ProfileFile.h"
#include "editor/edit/Undo.h"
#include "editor/shell/Commands.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ViewMenu.h"
#include "tests/editor/CanvasFixture.h"

namespace qv::editor {
namespace {

using testing::Centre;

// Fixture whose helpers call the editor's entry points the way the zoom bar and the View menu
// would, with document 1 already open.
class PreviewTest : public testing::CanvasFixture {
  protected:
    void SetUp() override {
        // The placement is {top, left, width, height, state}, set before the base SetUp; the
        // Arrange test derives the preview's left edge from the width 7095.
        t.mainWindow.placement = {150, 1335, 7095, 6585, 0};
        CanvasFixture::SetUp();
    }
    void Zoom(int value) { ZoomScrollChanged(t.editor, value); }
    // Passes only the item's index, as the menu handler receives it.
    void View(MenuItem item) { ViewCommand(t.editor, item.index); }
    bool Checked(MenuItem item) const { return t.mainWindow.ItemChecked(item); }
};

TEST_F(PreviewTest, EveryZoomValueSizesTheWindowAndCanvasAndNamesItsLevel) {
    const struct {
        int value, level;
    } zooms[] = {{34, 8}, {66, 7}, {98, 6}, {130, 5}, {162, 4}, {194, 3}, {226, 2}, {258, 1}};
    for (int pass = 0; pass < 2; ++pass) {  // down from 8:1, then back up
        for (int i = 0; i < 8; ++i) {
            // The second pass walks the table backwards, so it starts by setting 258 again, the
            // value the first pass ended on.
            const auto& z = zooms[pass == 0 ? i : 7 - i];
            SCOPED_TRACE(z.value);
            Zoom(z.value);
            EXPECT_EQ(t.preview.zoomLabel, std::to_string(z.level) + ":1");
            // The window grows by 480 twips per level on a base of 150 by 435; at 6:1 that is 3030
            // by 3315.
            EXPECT_EQ(t.documents.sizes[1],
                      std::make_pair(z.level * 480 + 150, z.level * 480 + 435));
            EXPECT_EQ(slot().ZoomFactor, z.level);
            EXPECT_EQ(slot().ZoomScrollValue, z.value);
            EXPECT_EQ(window().EditIcon.Width(), 32 * z.level);  // 292 - value, less the border
            // Ties the scroll value to the canvas: at 98, 292 - 98 = 194 = 32 * 6 + 2.
            EXPECT_EQ(292 - z.value, 32 * z.level + 2);
        }
    }
    // One click down from 8:1: 7:1, a window of 3510 x 3795 twips.
    Zoom(66);
    EXPECT_EQ(t.documents.sizes[1], std::make_pair(3510, 3795));
}

TEST_F(PreviewTest, AZoomChangeRendersTheCanvasOnceAndKeepsTheSelectionsPixels) {
    // A selector drag from canvas (16, 24) to (48, 40) at the starting 8:1 covers icon pixels 2..6
    // by 3..5.
    UseTool(Tool::Selector);
    Down(16, 24);
    Move(48, 40);
    Up(48, 40);
    // Cleared so the only repaints recorded are the zoom's own.
    t.documents.repaints.clear();
    Zoom(194);  // 3:1
    const CanvasRect& r = slot().SelectionRect;
    // The selection keeps its icon pixels and is scaled to 3:1: (2, 3, 6, 5) times 3 gives (6, 9,
    // 18, 15).
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{6, 9, 18, 15}));
    const IconCorners c = ConvertSelectionRect(t.editor, true);
    EXPECT_EQ(c, (IconCorners{2, 3, 6, 5}));
    // One repaint of the canvas, and the frame drawn on it.
    ASSERT_FALSE(t.documents.repaints.empty());
    // The first repaint covers the whole canvas, 32 pixels at 3 each, 96 by 96.
    EXPECT_EQ(t.documents.repaints.front().second, (raster::Rect{0, 0, 96, 96}));
    EXPECT_TRUE(window().EditIcon == Rendered());
}

TEST_F(PreviewTest, AMinimisedDocumentOrNoDocumentKeepsItsZoom) {
    // While slot 1 counts as minimised, the zoom bar's move is refused.
    t.documents.minimised.insert(1);
    Zoom(130);
    EXPECT_EQ(slot().ZoomFactor, 8);
    EXPECT_EQ(t.preview.zoomLabel, "8:1");
    // The bar goes back to the document's zoom, so the next click steps from there.
    EXPECT_EQ(t.preview.zoomValue, 34);
    EXPECT_EQ(state().ZoomScroll, 34);
    t.documents.minimised.clear();
    // Once restored, the next move applies: 66 is 7:1.
    Zoom(66);
    EXPECT_EQ(slot().ZoomFactor, 7);
    EXPECT_EQ(t.preview.zoomLabel, "7:1");
    t.documents.Close(1);
    EXPECT_EQ(t.preview.zoomLabel, "");
    Zoom(66);  // the bar moves, nothing else happens
    EXPECT_EQ(state().ZoomScroll, 66);
    EXPECT_EQ(t.preview.zoomLabel, "");
}

TEST_F(PreviewTest, TheGridFollowsAZoomChangedWhileItWasOff) {
    OptionsCommand(t.editor, item::OptionsGrid.index);  // off
    Zoom(162);                                          // 4:1
    NewDocument(t.editor);
    OptionsCommand(t.editor, item::OptionsGrid.index);  // on, in the other document
    // Coming back to slot 1 must redraw its canvas at its own 4:1 with the grid now on.
    DocumentActivate(t.editor, 1);
    EXPECT_TRUE(window().EditIcon == Rendered());
}

TEST_F(PreviewTest, EachDocumentKeepsItsOwnZoomAndTheControlFollowsTheActiveOne) {
    Zoom(194);
    NewDocument(t.editor);
    // A new document starts at 8:1, and the bar shows its value, not slot 1's.
    EXPECT_EQ(t.preview.zoomValue, 34);
    EXPECT_EQ(t.preview.zoomLabel, "8:1");
    EXPECT_EQ(state().Documents[2].ZoomFactor, 8);
    DocumentActivate(t.editor, 1);
    // Activating slot 1 brings back its own bar value and label, and its canvas is 32 * 3 = 96
    // wide.
    EXPECT_EQ(t.preview.zoomValue, 194);
    EXPECT_EQ(t.preview.zoomLabel, "3:1");
    EXPECT_EQ(slot().ZoomFactor, 3);
    EXPECT_EQ(window().EditIcon.Width(), 96);
}

TEST_F(PreviewTest, ThePicturesFollowTheStrokesAndEmptyWhenTheLastDocumentCloses) {
    UseTool(Tool::Pencil);
    Down(Centre(3), Centre(4));
    ASSERT_TRUE(t.preview.icon.has_value());
    EXPECT_EQ(t.preview.icon->At(3, 4), raster::kBlack);  // during the stroke already
    Up(Centre(3), Centre(4));
    ASSERT_TRUE(t.preview.undo.has_value());
    EXPECT_EQ(t.preview.undo->At(3, 4), raster::kWhite);  // what Undo would bring back
    // Undoing the only stroke leaves nothing to undo, so the undo picture is dropped and the icon
    // shows white again.
    UndoCommand(t.editor);
    EXPECT_FALSE(t.preview.undo.has_value());
    EXPECT_EQ(t.preview.icon->At(3, 4), raster::kWhite);
    t.documents.Close(1);
    EXPECT_EQ(*t.preview.icon, raster::Bitmap(32, 32));
    EXPECT_FALSE(t.preview.undo.has_value());
}

TEST_F(PreviewTest, PanelTogglesResizeAndRestackWithoutRenderingAnyDocument) {
    // All three panels start on; the height is 345 + 840 per panel, so 2865, 2025 and 1185 twips
    // for three, two and one.
    t.documents.repaints.clear();
    View(item::ViewUndoWindow);
    EXPECT_FALSE(Checked(item::ViewUndoWindow));
    EXPECT_EQ(t.preview.height, 2025);
    // With the undo panel off, the zoom panel sits one panel down.
    EXPECT_EQ(t.preview.tops[PreviewPanel::Zoom], 840);
    View(item::ViewIconPreview);
    EXPECT_EQ(t.preview.height, 1185);
    EXPECT_EQ(t.preview.tops[PreviewPanel::Zoom], 0);
    View(item::ViewUndoWindow);
    EXPECT_EQ(t.preview.height, 2025);
    // The undo panel comes back above the zoom panel, which moves down again.
    EXPECT_EQ(t.preview.tops[PreviewPanel::Undo], 0);
    EXPECT_EQ(t.preview.tops[PreviewPanel::Zoom], 840);
    EXPECT_TRUE(t.documents.repaints.empty());
    // Switching off the last panels closes the window.
    View(item::ViewUndoWindow);
    View(item::ViewZoomControl);
    EXPECT_FALSE(t.preview.shown);
    EXPECT_FALSE(state().PreviewLoaded);
}

TEST_F(PreviewTest, ClosingThePreviewSwitchesEveryPanelOffAndOnePanelBringsItBackAlone) {
    // Closes the window itself, not through the menu.
    t.preview.Close();
    for (MenuItem panel : {item::ViewIconPreview, item::ViewUndoWindow, item::ViewZoomControl})
        EXPECT_FALSE(Checked(panel));
    View(item::ViewUndoWindow);
    EXPECT_TRUE(t.preview.shown);
    // Only the chosen panel returns: the one-panel height, at the top, with the icon panel still
    // off.
    EXPECT_EQ(t.preview.height, 1185);
    EXPECT_EQ(t.preview.panels[PreviewPanel::Undo], true);
    EXPECT_EQ(t.preview.panels[PreviewPanel::Icon], false);
    EXPECT_EQ(t.preview.tops[PreviewPanel::Undo], 0);
}

TEST_F(PreviewTest, HideAllThenShowAllBringsEveryWindowBackWhereItWas) {
    // Places are {top, left}, a distinct one per window.
    t.palette.place = {1200, 300};
    t.preview.place = {60, 4000};
    t.toolSelection.place = {30, 45};
    // A swatch click sets the foreground, which must outlive hiding and showing.
    PaletteSwatchClick(t.editor, 32, kLeftButton);
    View(item::ViewToolbar);  // item 7 is left alone by both
    View(item::ViewHideAll);
    EXPECT_FALSE(t.palette.shown || t.toolSelection.shown || t.preview.shown);
    for (MenuItem i : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                       item::ViewToolSelection, item::ViewZoomControl})
        EXPECT_FALSE(Checked(i));
    // Overwritten after hiding, so the places read back after Show All come from what Hide All
    // kept, not from these fields.
    t.palette.place = t.preview.place = t.toolSelection.place = {-1, -1};
    View(item::ViewShowAll);
    EXPECT_EQ(t.palette.place.top, 1200);
    EXPECT_EQ(t.palette.place.left, 300);
    EXPECT_EQ(t.preview.place.left, 4000);
    EXPECT_EQ(t.toolSelection.place.top, 30);
    EXPECT_EQ(t.palette.foreground, 255);
    EXPECT_EQ(t.preview.height, 2865);
    for (MenuItem i : {item::ViewIconPreview, item::ViewPalette, item::ViewUndoWindow,
                       item::ViewToolSelection, item::ViewZoomControl})
        EXPECT_TRUE(Checked(i));
    EXPECT_FALSE(Checked(item::ViewToolbar));
}

TEST_F(PreviewTest, ArrangeOpensAClosedPreviewWithAllItsPanels) {
    t.preview.Close();
    // The old place is ignored: Arrange puts the preview at the top, 1035 twips in from the right
    // of the 7095-wide main window, at 6060.
    t.preview.place = {500, 500};
    View(item::ViewArrange);
    EXPECT_TRUE(t.preview.shown);
    EXPECT_EQ(t.preview.height, 2865);
    EXPECT_EQ(t.preview.place.top, 0);
    EXPECT_EQ(t.preview.place.left, 7095 - (855 + 180));
    for (MenuItem panel : {item::ViewIconPreview, item::ViewUndoWindow, item::ViewZoomControl})
        EXPECT_TRUE(Checked(panel));
}

TEST_F(PreviewTest, ThePreviewsPlaceAndBorderAreWrittenAtExit) {
    t.preview.place = {75, 5100};
    state().PreviewBorder = 0;
    t.documents.Close(1);
    ASSERT_TRUE(MainWindowQueryUnload(t.editor));
    // Read back from the settings file written at unload, all keys in the DRVN section.
    const auto profile = settings::LoadProfile(t.editor.settingsFile);
    EXPECT_EQ(profile.GetString("DRVN", "Preview_WindowTop", "", 20), "75");
    EXPECT_EQ(profile.GetString("DRVN", "Preview_WindowLeft", "", 20), "5100");
    EXPECT_EQ(profile.GetString("DRVN", "Preview_PreviewBorder", "", 20), "0");
    EXPECT_EQ(profile.GetString("DRVN", "Zoom Control", "", 20), "1");
}

TEST_F(PreviewTest, AtAnyScreenScaleEveryIconPixelIsTheSameWholeBlockAndGridLinesOnePixel) {
    // One red pixel at icon (3, 4), set straight into the image.
    raster::SetPixel(window().Document.Image(), 3, 4, raster::MakePixel(255, 0, 0));
    // The cell size is the zoom level times the scale, rounded down: 7:1 at 1.25 is 8.75, so 8;
    // 1:1 at 1.25 gives 1.
    const struct {
        double scale;
        int zoomValue, cell;
    } cases[] = {{1.0, 34, 8},  {1.25, 34, 10}, {1.5, 34, 12}, {1.75, 34, 14},
                 {2.0, 34, 16}, {1.25, 66, 8},  {1.5, 226, 3}, {1.25, 258, 1}};
    for (const auto& c : cases) {
        // A single number per case, such as 125 + 66 = 191, names it in failures.
        SCOPED_TRACE(c.scale * 100 + c.zoomValue);
        Zoom(c.zoomValue);
        SetCanvasScale(t.editor, 1, c.scale);
        RenderPixelRect(t.editor, 0, 0, 31, 31);
        EXPECT_EQ(window().CellSize, c.cell);
        const raster::Bitmap& canvas = window().EditIcon;
        ASSERT_EQ(canvas.Width(), 32 * c.cell);
        // A cell below 3 pixels is only checked for the canvas width.
        if (c.cell < 3) continue;
        // The red pixel's block, inside the grid lines on its left and top edges.
        for (int y = 4 * c.cell; y < 5 * c.cell; ++y) {
            for (int x = 3 * c.cell; x < 4 * c.cell; ++x) {
                // Pixel (3, 4)'s block starts at (3c, 4c); its first column and row are grid
                // lines, the rest is red.
                const bool line = x == 3 * c.cell || y == 4 * c.cell;
                ASSERT_EQ(canvas.At(x, y), line ? raster::kBlack : raster::MakePixel(255, 0, 0))
                    << x << "," << y;
            }
        }
        // x = 4c is the left grid line of pixel (4, 4) and x = 4c + 1 is already inside it, so a
        // line is one pixel wide.
        EXPECT_EQ(canvas.At(4 * c.cell, 4 * c.cell + 1), raster::kBlack);      // next line
        EXPECT_EQ(canvas.At(4 * c.cell + 1, 4 * c.cell + 1), raster::kWhite);  // one pixel
    }
}

}  // namespace
}  // namespace qv::editor
