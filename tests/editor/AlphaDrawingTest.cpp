#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/picture/IconFile.h"
#include "common/raster/Draw.h"
#include "editor/edit/IconCommands.h"
#include "editor/shell/Commands.h"
#include "editor/toolwindows/Palette.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

using raster::MakeRgba;

constexpr int kRed = 32, kBlue = 37;  // swatch indexes

class AlphaDrawingTest : public testing::IconFixture {
  protected:
    // A modern document of transparent 32 and 16 entries, the 32 one current.
    void NewSet() {
        t.mainWindow.iconSets.push_back({"32, 16", false});
        MenuCommand(t.editor, item::IconNewSet);
    }
    void Press(Tool tool, int button, int x1, int y1, int x2, int y2) {
        state().CurrentTool = tool;
        const int slot = state().ActiveDocument;
        CanvasMouseDown(t.editor, slot, {button, 0, x1 * 8.0f + 4, y1 * 8.0f + 4});
        CanvasMouseMove(t.editor, slot, {button, 0, x2 * 8.0f + 4, y2 * 8.0f + 4});
        CanvasMouseUp(t.editor, slot, {button, 0, x2 * 8.0f + 4, y2 * 8.0f + 4});
    }
    raster::Pixel At(int x, int y) { return window().Image().At(x, y); }
};

TEST_F(AlphaDrawingTest, PencilShapesAndFillWriteTheColourWithItsAlphaAsItIs) {
    NewSet();
    EXPECT_TRUE(t.palette.alphaEnabled);
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    SetDrawingAlpha(t.editor, kLeftButton, 128);
    EXPECT_EQ(t.palette.foregroundAlpha, 128);
    Press(Tool::BoxF, kLeftButton, 2, 2, 9, 9);
    EXPECT_EQ(At(5, 5), MakeRgba(255, 0, 0, 128));
    // Over pixels of its own colour and alpha the pencil writes the same again, never blending.
    Press(Tool::Pencil, kLeftButton, 5, 5, 5, 5);
    EXPECT_EQ(At(5, 5), MakeRgba(255, 0, 0, 128));
    // The canvas shows the pixel over the checkerboard, light or dark, not as the opaque colour.
    const int middle = 5 * window().CellSize + window().CellSize / 2;
    const raster::Pixel shown = window().EditIcon.At(middle, middle);
    EXPECT_TRUE(shown == raster::MakePixel(255, 127, 127) ||
                shown == raster::MakePixel(255, 102, 102))
        << std::hex << shown;

    // The transparent swatch: the right button's colour becomes transparent black.
    PaletteSwatchClick(t.editor, kBlue, kRightButton);
    PaletteTransparentClick(t.editor, kRightButton);
    EXPECT_EQ(t.palette.background, RgbColour(0, 0, 0));
    EXPECT_EQ(t.palette.backgroundAlpha, 0);
    Press(Tool::Pencil, kRightButton, 5, 5, 5, 5);
    EXPECT_EQ(At(5, 5), 0u);
    // A colour chosen after it is meant to show; an alpha chosen otherwise stays.
    PaletteSwatchClick(t.editor, kBlue, kRightButton);
    EXPECT_EQ(t.palette.backgroundAlpha, 255);
    PaletteSwatchClick(t.editor, kBlue, kLeftButton);
    EXPECT_EQ(t.palette.foregroundAlpha, 128);
    PaletteTransparentClick(t.editor, kRightButton);
    // The fill takes the seed's colour and alpha: the transparent pixel alone, then the rest.
    PaletteSwatchClick(t.editor, kBlue, kLeftButton);
    SetDrawingAlpha(t.editor, kLeftButton, 255);
    Press(Tool::Fill, kLeftButton, 5, 5, 5, 5);
    EXPECT_EQ(At(5, 5), MakeRgba(0, 0, 255, 255));
    EXPECT_EQ(At(6, 5), MakeRgba(255, 0, 0, 128));
    EXPECT_EQ(At(0, 0), 0u);
    Press(Tool::Fill, kRightButton, 6, 5, 6, 5);
    EXPECT_EQ(At(6, 5), 0u);
    EXPECT_EQ(At(5, 5), MakeRgba(0, 0, 255, 255));

    // Saved and read back, the alpha is there.
    SetDrawingAlpha(t.editor, kLeftButton, 200);
    Press(Tool::Pencil, kLeftButton, 20, 20, 20, 20);
    const picture::IconFile saved = *picture::ReadIconFile(SaveAs("alpha.ico"));
    EXPECT_EQ(saved.entries[0].pixels.Row(20)[20], MakeRgba(0, 0, 255, 200));
    EXPECT_EQ(saved.entries[0].pixels.Row(5)[5], MakeRgba(0, 0, 255, 255));
}

TEST_F(AlphaDrawingTest, AModernPencilStrokeJoinsItsMousePositionsAndAClassicOneStampsThem) {
    // A drag through three positions, the mouse jumping between them.
    const int path[3][2] = {{0, 0}, {10, 5}, {10, 12}};
    const struct {
        bool modern;
        int brush, half;  // the brush setting and half the width of its square
    } cases[] = {{true, 1, 0}, {true, 2, 1}, {false, 1, 0}, {false, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.modern) + " brush " + std::to_string(c.brush));
        if (c.modern) {
            NewSet();
        } else {
            NewDocument(t.editor);
        }
        BrushCommand(t.editor, c.brush);
        raster::Bitmap expected(32, 32, At(31, 31));
        const auto stamp = [&](int x, int y, int = 0) {
            raster::FillRect(expected, {x - c.half, y - c.half, x + c.half + 1, y + c.half + 1},
                             raster::kBlack);
        };
        for (int i = 0; i < 3; ++i) {
            stamp(path[i][0], path[i][1]);
            if (c.modern && i > 0) {
                raster::LinePoints(path[i - 1][0], path[i - 1][1], path[i][0], path[i][1],
                                   expected.Bounds(), stamp);
            }
        }
        state().CurrentTool = Tool::Pencil;
        const int slot = state().ActiveDocument;
        CanvasMouseDown(t.editor, slot, {kLeftButton, 0, 4, 4});
        for (int i = 1; i < 3; ++i) {
            CanvasMouseMove(t.editor, slot,
                            {kLeftButton, 0, path[i][0] * 8.0f + 4, path[i][1] * 8.0f + 4});
        }
        CanvasMouseUp(t.editor, slot, {kLeftButton, 0, 10 * 8.0f + 4, 12 * 8.0f + 4});
        EXPECT_TRUE(window().Image() == expected);
        EXPECT_TRUE(CanvasCurrent());  // the whole stroke is shown
    }
}

TEST_F(AlphaDrawingTest, TheFillTakesEveryTransparentPixelAsOneColourWhateverItHides) {
    NewSet();
    raster::Bitmap& image = window().Document.Image();
    // Transparent pixels hiding other colours and one of alpha 1, left of a wall of opaque
    // black (the colour transparent black hides); a transparent pixel beyond it.
    image.At(1, 0) = MakeRgba(255, 0, 0, 0);
    image.At(0, 1) = MakeRgba(0, 255, 0, 0);
    image.At(2, 2) = MakeRgba(9, 9, 9, 1);
    for (int y = 0; y < 32; ++y)
        image.At(3, y) = raster::kBlack;
    PaletteSwatchClick(t.editor, kBlue, kLeftButton);
    Press(Tool::Fill, kLeftButton, 0, 0, 0, 0);
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {2, 31}, {1, 2}})
        EXPECT_EQ(At(x, y), MakeRgba(0, 0, 255, 255)) << x << "," << y;
    EXPECT_EQ(At(2, 2), MakeRgba(9, 9, 9, 1));
    EXPECT_EQ(At(3, 5), raster::kBlack);
    EXPECT_EQ(At(4, 0), 0u);
    // Seeded on the opaque wall, the fill does not spread into the transparency beside it.
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    Press(Tool::Fill, kLeftButton, 3, 0, 3, 0);
    EXPECT_EQ(At(3, 31), MakeRgba(255, 0, 0, 255));
    EXPECT_EQ(At(4, 0), 0u);
    EXPECT_EQ(At(2, 0), MakeRgba(0, 0, 255, 255));
}

TEST_F(AlphaDrawingTest, AlphaIsKeptInRangeAndClassicDocumentsDrawOpaque) {
    SetDrawingAlpha(t.editor, kLeftButton, -5);
    EXPECT_EQ(state().ForAlpha, 0);
    SetDrawingAlpha(t.editor, kRightButton, 300);
    EXPECT_EQ(state().BckAlpha, 255);
    SetDrawingAlpha(t.editor, kMiddleButton, 7);
    EXPECT_EQ(state().ForAlpha, 0);
    EXPECT_EQ(state().BckAlpha, 255);
    // Typed: a whole number from 0 to 255, never a part of what was typed.
    for (const char* typed : {"300", "256", "-1", "12a", "", " ", "1 2", "0x10"}) {
        TypeDrawingAlpha(t.editor, kRightButton, typed);
        EXPECT_EQ(state().BckAlpha, 255) << typed;
        EXPECT_EQ(t.dialogs.messages.back().text, "The alpha is a number from 0 to 255.") << typed;
    }
    TypeDrawingAlpha(t.editor, kRightButton, " 30 ");
    EXPECT_EQ(state().BckAlpha, 30);
    TypeDrawingAlpha(t.editor, kRightButton, "255");
    EXPECT_EQ(state().BckAlpha, 255);

    NewDocument(t.editor);
    EXPECT_FALSE(t.palette.alphaEnabled);
    PaletteTransparentClick(t.editor, kRightButton);  // no transparent colour on a classic icon
    EXPECT_EQ(t.palette.backgroundAlpha, 255);
    SetDrawingColour(t.editor, kLeftButton, RgbColour(255, 0, 0));
    Press(Tool::Pencil, kLeftButton, 3, 3, 3, 3);
    EXPECT_EQ(At(3, 3), raster::MakePixel(255, 0, 0));

    // The alpha setting waits for the next modern document.
    NewSet();
    EXPECT_TRUE(t.palette.alphaEnabled);
    EXPECT_EQ(t.palette.foregroundAlpha, 0);
    Press(Tool::Pencil, kLeftButton, 3, 3, 3, 3);
    // Red under alpha 0 would invert the screen in a bitmap entry: transparent black instead.
    EXPECT_EQ(At(3, 3), 0u);
    SetDrawingAlpha(t.editor, kLeftButton, 1);
    Press(Tool::Pencil, kLeftButton, 3, 3, 3, 3);
    EXPECT_EQ(At(3, 3), MakeRgba(255, 0, 0, 1));
    DocumentActivate(t.editor, 1);
    EXPECT_FALSE(t.palette.alphaEnabled);
}

TEST_F(AlphaDrawingTest, TheBarShowsTheAlphaUnderThePointerOnModernDocumentsOnly) {
    NewSet();
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    SetDrawingAlpha(t.editor, kLeftButton, 64);
    const int slot = state().ActiveDocument;
    CanvasMouseMove(t.editor, slot, {0, 0, 4 * 8 + 4, 4 * 8 + 4});
    EXPECT_EQ(t.mainWindow.alpha, "0");
    // The pixel drawn under the pointer shows its new alpha at once.
    Press(Tool::Pencil, kLeftButton, 4, 4, 4, 4);
    EXPECT_EQ(t.mainWindow.alpha, "64");
    // A fill draws at the release: the alpha there shows at once too.
    SetDrawingAlpha(t.editor, kLeftButton, 32);
    Press(Tool::Fill, kLeftButton, 9, 9, 9, 9);
    EXPECT_EQ(t.mainWindow.alpha, "32");
    CanvasMouseMove(t.editor, slot, {0, 0, 40 * 8, 4});  // beyond the 32 x 32 entry
    EXPECT_EQ(t.mainWindow.mouseX, "40");
    EXPECT_EQ(t.mainWindow.alpha, "");

    NewDocument(t.editor);
    CanvasMouseMove(t.editor, state().ActiveDocument, {0, 0, 4 * 8 + 4, 4 * 8 + 4});
    EXPECT_EQ(t.mainWindow.mouseX, "4");
    EXPECT_EQ(t.mainWindow.alpha, "");
}

TEST_F(AlphaDrawingTest, UndoAndRedoBringBackTheAlphaOfAStroke) {
    NewSet();
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    SetDrawingAlpha(t.editor, kLeftButton, 200);
    Press(Tool::Pencil, kLeftButton, 6, 6, 6, 6);
    SetDrawingAlpha(t.editor, kLeftButton, 40);
    Press(Tool::Pencil, kLeftButton, 6, 6, 6, 6);
    EXPECT_EQ(At(6, 6), MakeRgba(255, 0, 0, 40));
    MenuCommand(t.editor, item::EditUndo);
    EXPECT_EQ(At(6, 6), MakeRgba(255, 0, 0, 200));
    MenuCommand(t.editor, item::EditUndo);
    EXPECT_EQ(At(6, 6), 0u);
    MenuCommand(t.editor, item::EditRedo);
    MenuCommand(t.editor, item::EditRedo);
    EXPECT_EQ(At(6, 6), MakeRgba(255, 0, 0, 40));
}

TEST_F(AlphaDrawingTest, PickColourTakesTheAlphaOnModernDocuments) {
    NewSet();
    PaletteSwatchClick(t.editor, kRed, kLeftButton);
    SetDrawingAlpha(t.editor, kLeftButton, 90);
    Press(Tool::Pencil, kLeftButton, 1, 1, 1, 1);
    SetDrawingAlpha(t.editor, kRightButton, 255);
    MenuCommand(t.editor, item::IconPickColour);
    Press(Tool::Pencil, kRightButton, 1, 1, 1, 1);
    EXPECT_EQ(t.palette.background, RgbColour(255, 0, 0));
    EXPECT_EQ(t.palette.backgroundAlpha, 90);
}

}  // namespace
}  // namespace qv::editor
