/*
 * Drives the drawing tools on a CanvasFixture document through the mouse helpers Down, Move, Up
 * and Drag. It checks the icon image as ASCII pictures, the canvas against a full render, the
 * modified mark and the undo snapshots. Mouse coordinates are canvas points at 8:1, with Centre(n)
 * naming the middle of icon pixel n, while Drag takes icon pixel numbers. The first test checks
 * the pixel and snapping arithmetic on its own. The rest cover the pencil, fill, lines, boxes and
 * ellipses, rubber bands, extra buttons, a lost mouse, far-off coordinates and colours read from
 * the palette texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Commands.h"
#include "editor/shell/Startup.h"
#include "editor/tools/Selector.h"
#include "editor/tools/Shapes.h"
#include "editor/toolwindows/Palette.h"
#include "tests/common/raster/AsciiBitmap.h"
#include "tests/editor/CanvasFixture.h"

namespace qv::editor {
namespace {

using raster::testing::ToAscii;
using testing::Centre;

// Palette indices passed to PaletteSwatchClick.
constexpr int kRedSwatch = 32, kBlackSwatch = 31;

class DrawingTest : public testing::CanvasFixture {};

// Each row gives a zoom, a coordinate, and the expected icon pixel, centre snap (mode 0) and
// boundary snap (mode 1). At 8:1, x = 12 lies in pixel 1, snaps to its centre 12 and to boundary
// 16, while x = 11 snaps back to 8. Negative coordinates are not floored: -5 still counts as pixel
// 0 and -9 as pixel -1, whose centre is -4. Fractional points at 1:1 and a point past the
// 256-point canvas are covered too.
TEST(MouseGeometry, IconPixelsAndSnappedPointsFollowTheZoom) {
    const struct {
        int z;
        float x;
        int pixel, centre, boundary;
    } cases[] = {
        {8, 12, 1, 12, 16}, {8, 11, 1, 12, 8},         {8, 7, 0, 4, 8},     {8, 3, 0, 4, 0},
        {8, 4, 0, 4, 8},    {8, -5, 0, 4, 0},          {8, -9, -1, -4, -8}, {8, -12, -1, -4, -8},
        {3, 4, 1, 4, 3},    {3, 5, 1, 4, 6},           {1, 2.5f, 2, 2, 2},  {1, 3.5f, 4, 4, 4},
        {8, 4.5f, 0, 4, 8}, {8, 259.6f, 32, 260, 264},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.z) + ":1 at " + std::to_string(c.x));
        EXPECT_EQ(IconPixelAt(c.x, c.z), c.pixel);
        int sx = 0, sy = 0;
        // Mode 0 snaps both axes, so x is passed for y as well; mode 1 is checked on x only.
        SnapPoint(c.z, c.x, c.x, 0, sx, sy);
        EXPECT_EQ(sx, c.centre);
        EXPECT_EQ(sy, c.centre);
        SnapPoint(c.z, c.x, 0, 1, sx, sy);
        EXPECT_EQ(sx, c.boundary);
        sx = 77;
        SnapPoint(c.z, c.x, 0, 2, sx, sy);  // other modes leave the outputs alone
        EXPECT_EQ(sx, 77);
    }
}

// The status texts show the pixel under the mouse without clamping: at 8:1, -9 is column -1 and
// 300 is row 37, beyond the 32 rows. Each tool then sets its own pointer on the first move over
// the window.
TEST_F(DrawingTest, MovesShowThePixelUnderTheMouseUnclampedAndThePointerOfTheTool) {
    Move(-9, 300, 0);
    EXPECT_EQ(t.mainWindow.mouseX, "-1");
    EXPECT_EQ(t.mainWindow.mouseY, "37");
    const struct {
        Tool tool;
        Pointer pointer;
    } pointers[] = {{Tool::Selector, Pointer::Cross},
                    {Tool::Pencil, Pointer::UpArrow},
                    {Tool::Fill, Pointer::UpArrow},
                    {Tool::Line, Pointer::Cross},
                    {Tool::CircleF, Pointer::Cross}};
    for (const auto& p : pointers) {
        UseTool(p.tool);
        Move(10, 10, 0);
        EXPECT_EQ(t.documents.pointers[1], p.pointer) << ToolNumber(p.tool);
    }
}

// A press sent to slot 2, which is not open, and a press to slot 1 after it closes must not start
// a drag.
TEST_F(DrawingTest, EventsOfAnotherWindowOrWithoutAnOpenDocumentAreIgnored) {
    UseTool(Tool::Pencil);
    CanvasMouseDown(t.editor, 2, {kLeftButton, 0, 4, 4});
    EXPECT_EQ(state().DragButton, 0);
    t.documents.Close(1);
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 4, 4});
    EXPECT_EQ(state().DragButton, 0);
}

// With brush 5 each event paints a 5 x 5 square centred on its pixel and clipped to the image. The
// press at pixel 0 leaves only rows and columns 0..2. The move to pixel 33 leaves column 31, rows
// 8..12. Nothing joins the two squares. The whole stroke takes one undo snapshot, at the press,
// and Pic_Prev follows the image.
TEST_F(DrawingTest, ThePencilPaintsItsSquareClippedToTheImage) {
    UseTool(Tool::Pencil);
    BrushCommand(t.editor, 5);
    Down(Centre(0), Centre(0));
    Move(Centre(33), Centre(10));  // dragged off the right edge
    Up(Centre(33), Centre(10));
    EXPECT_EQ(Image(0, 0, 4, 4), (std::vector<std::string>{"###.", "###.", "###.", "...."}));
    EXPECT_EQ(Image(29, 7, 3, 7),
              (std::vector<std::string>{"...", "..#", "..#", "..#", "..#", "..#", "..."}));
    EXPECT_TRUE(slot().DocumentModified);
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 0);  // one snapshot, at the press
    EXPECT_TRUE(state().Pic_Prev == window().Image());
    // Painted straight onto the canvas, grid included: the same as a repaint from the image.
    EXPECT_TRUE(window().EditIcon == Rendered());
}

// BrushCommand 1, 2 and 5 give squares of 1, 3 and 5 pixels around pixel (10, 10). The image is
// whitened between cases so each picture shows one square only.
TEST_F(DrawingTest, BrushSizesPaintOneThreeAndFivePixelSquaresWithoutFillingGaps) {
    UseTool(Tool::Pencil);
    const struct {
        int brush;
        std::vector<std::string> picture;
    } cases[] = {
        {1, {".......", ".......", ".......", "...#...", ".......", ".......", "......."}},
        {2, {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
        {5, {".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."}},
    };
    for (const auto& c : cases) {
        FillRect(window().Document.Image(), {0, 0, 32, 32}, raster::kWhite);
        BrushCommand(t.editor, c.brush);
        Drag(10, 10, 10, 10);
        EXPECT_EQ(Image(7, 7, 7, 7), c.picture) << c.brush;
    }
    // A quick stroke leaves separate squares: no line between two events.
    FillRect(window().Document.Image(), {0, 0, 32, 32}, raster::kWhite);
    BrushCommand(t.editor, 1);
    // A press at column 0 and a release at column 6 paint only those two pixels.
    Drag(0, 20, 6, 20);
    EXPECT_EQ(Image(0, 20, 7, 1), (std::vector<std::string>{"#.....#"}));
}

// The seed at (0, 2) fills the pocket closed off by black: (0..2, 2), (0, 3) and (2, 3). Pixel (1,
// 4) touches (0, 3) and (2, 3) only diagonally, so a four-connected fill leaves it alone, and the
// open white area outside stays white. The right button fills with the background colour, set to
// red here, and the fill repaints the whole 256 x 256 canvas.
TEST_F(DrawingTest, TheFillFloodsFourConnectedAreasOnly) {
    UseTool(Tool::Fill);
    const std::vector<std::string> picture = {
        "......", "####..", "...#..", ".#.#..", "#.##..", "......",
    };
    // A default 32 x 32 Bitmap is white, as the later comparisons with raster::Bitmap(32, 32)
    // show; the loop then writes the 6 x 6 picture into its corner.
    window().Document.Image() = raster::Bitmap(32, 32);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x)
            window().Document.Image().At(x, y) = raster::testing::PixelOf(picture[y][x]);
    }
    PaletteSwatchClick(t.editor, kRedSwatch, kRightButton);
    Down(Centre(0), Centre(2), kRightButton);
    Up(Centre(0), Centre(2), kRightButton);
    // The pixel touching the area only at a corner keeps its colour.
    EXPECT_EQ(Image(0, 0, 6, 6), (std::vector<std::string>{
                                     "......",
                                     "####..",
                                     "rrr#..",
                                     "r#r#..",
                                     "#.##..",
                                     "......",
                                 }));
    EXPECT_EQ(LastRepaint(), (raster::Rect{0, 0, 256, 256}));
}

// Filling white with white leaves every pixel as it was, but it still marks the document modified
// and takes undo snapshot 0.
TEST_F(DrawingTest, AFillWithItsOwnColourChangesNothingButStillCounts) {
    UseTool(Tool::Fill);
    PaletteSwatchClick(t.editor, 0, kLeftButton);  // white on white
    Drag(5, 5, 5, 5);
    EXPECT_TRUE(window().Image() == raster::Bitmap(32, 32));
    EXPECT_TRUE(slot().DocumentModified);
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 0);
}

TEST_F(DrawingTest, AFillReleasedOffTheCanvasFollowsTheRangeTest) {
    UseTool(Tool::Fill);
    const struct {
        float x;
        bool filled;
        raster::Rect repaint;
    } cases[] = {
        {-3, true, {0, 0, 256, 256}},    // rounds into column 0
        {-20, false, {0, 0, 256, 256}},  // seed off the image: nothing filled
        {-300, false, {0, 0, 8, 8}},     // the range test stops it: only pixel (0, 0)
        {300, false, {0, 0, 8, 8}},
    };
    for (const auto& c : cases) {
        // A fresh white image each round, so one case's fill cannot change what the next one sees.
        window().Document.Image() = raster::Bitmap(32, 32);
        Down(c.x, Centre(5));
        Up(c.x, Centre(5));
        EXPECT_EQ(window().Image().At(0, 5) == raster::kBlack, c.filled) << c.x;
        EXPECT_EQ(LastRepaint(), c.repaint) << c.x;
        EXPECT_TRUE(slot().DocumentModified);
    }
}

// A drag from (2, 3) to (9, 5) draws 8 pixels over 3 rows, both end pixels included. Shift, Ctrl
// or Alt turns the drag from (2, 2) to (9, 4) into the diagonal to (9, 9), taking the x extent of
// 7 for both axes. A drag with no height keeps its row.
TEST_F(DrawingTest, ALineIncludesBothEndsAndSquaresWithShiftCtrlOrAlt) {
    UseTool(Tool::Line);
    Drag(2, 3, 9, 5);
    EXPECT_EQ(Image(2, 3, 8, 3), (std::vector<std::string>{
                                     "##......",
                                     "..####..",
                                     "......##",
                                 }));
    for (int modifier : {kShiftKey, kCtrlKey, kAltKey}) {
        window().Document.Image() = raster::Bitmap(32, 32);
        Drag(2, 2, 9, 4, kLeftButton, modifier);
        for (int i = 2; i <= 9; ++i)
            EXPECT_EQ(window().Image().At(i, i), raster::kBlack) << modifier << " " << i;
    }
    window().Document.Image() = raster::Bitmap(32, 32);
    Drag(2, 2, 9, 2, kLeftButton, kShiftKey);  // a flat drag stays flat
    EXPECT_EQ(Image(1, 1, 10, 3),
              (std::vector<std::string>{"..........", ".########.", ".........."}));
}

// A press and release on the same pixel: Line, Box and BoxF mark that pixel, while Circle draws
// nothing there.
TEST_F(DrawingTest, ShapesReleasedWithoutAMoveDrawAtTheirStart) {
    const struct {
        Tool tool;
        bool drawn;
    } cases[] = {{Tool::Line, true}, {Tool::Box, true}, {Tool::BoxF, true}, {Tool::Circle, false}};
    for (const auto& c : cases) {
        window().Document.Image() = raster::Bitmap(32, 32);
        UseTool(c.tool);
        Down(Centre(7), Centre(7));
        Up(Centre(7), Centre(7));
        EXPECT_EQ(window().Image().At(7, 7) == raster::kBlack, c.drawn) << ToolNumber(c.tool);
    }
}

// EllipseIn for corners (2, 2) and (9, 5) gives centre (5.5, 3.5), radius 3.5 (half of 9 - 2) and
// aspect 3/7 (height span over width span). The final drawing leaves CircleRadius at 0, and
// calling ComputeEllipse again sets it back to 3.5. The curve passes through the middles of the
// outer columns and rows and misses the corner (2, 2).
TEST_F(DrawingTest, TheCircleFromTwoTwoToNineFiveIsInscribedInItsRectangle) {
    UseTool(Tool::Circle);
    Drag(2, 2, 9, 5);
    const Ellipse ellipse = *EllipseIn(2, 2, 9, 5);
    EXPECT_FLOAT_EQ(ellipse.centreX, 5.5f);
    EXPECT_FLOAT_EQ(ellipse.centreY, 3.5f);
    EXPECT_FLOAT_EQ(ellipse.aspect, 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(ellipse.radius, 3.5f);
    EXPECT_FLOAT_EQ(state().CircleRadius, 0);  // spent by the final drawing
    EXPECT_EQ(ComputeEllipse(t.editor, 2, 2, 9, 5), 7);
    EXPECT_FLOAT_EQ(state().CircleRadius, 3.5f);
    // It touches the middles of its first and last columns and rows.
    for (auto [x, y] : {std::pair{2, 3}, {9, 3}, {5, 2}, {6, 5}})
        EXPECT_EQ(window().Image().At(x, y), raster::kBlack) << x << "," << y;
    EXPECT_EQ(window().Image().At(2, 2), raster::kWhite);
    // The same column: no ellipse, yet a snapshot and the modified mark.
    window().Document.Image() = raster::Bitmap(32, 32);
    Drag(4, 4, 4, 12);
    EXPECT_TRUE(window().Image() == raster::Bitmap(32, 32));
    // Second snapshot of the test, taken by the drag that drew nothing.
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 1);
}

// DrawShape returns the icon corners to repaint, widened by the pen. Canvas points 20..100 by
// 20..60, given in either order, give corners 2, 2, 12, 7 with a 1-pixel pen and 0, 0, 14, 9 with
// a 2-pixel pen. The corners are not clipped, so a wide pen around the whole image reaches -3 and
// 34.
TEST_F(DrawingTest, WidePensGrowTheRepaintRectangle) {
    const auto box = [this](int width) {
        const raster::Pen pen{raster::kBlack, width, raster::PenStyle::Solid,
                              raster::PenMode::Copy};
        return DrawShape(window().Document.Image(), Tool::Box,
                         ConvertSelectionRect(t.editor, false), pen);
    };
    slot().SelectionRect = {4, 4, 252, 252};
    EXPECT_EQ(box(5), (IconCorners{-3, -3, 34, 34}));
    slot().SelectionRect = {100, 60, 20, 20};  // any order: the rectangle comes sorted
    EXPECT_EQ(box(2), (IconCorners{0, 0, 14, 9}));
    EXPECT_EQ(box(1), (IconCorners{2, 2, 12, 7}));
}

// For each band tool, the press and moves draw bands on the canvas only, and the image stays white
// until the release. Drawing the same band a second time removes it. So the test erases the band
// and ellipse, compares, then draws them back, so the release meets the canvas it would have met.
TEST_F(DrawingTest, RubberBandsAreErasedAndTheImageIsTouchedOnlyAtRelease) {
    for (Tool tool : {Tool::Line, Tool::Box, Tool::BoxF, Tool::Circle, Tool::CircleF}) {
        UseTool(tool);
        window().Document.Image() = raster::Bitmap(32, 32);
        RenderPixelRect(t.editor, 0, 0, 31, 31);
        const raster::Bitmap canvas = window().EditIcon;
        Down(Centre(3), Centre(3));
        for (int i = 4; i < 20; i += 3)
            Move(Centre(i), Centre(i + i % 5));
        EXPECT_TRUE(window().Image() == raster::Bitmap(32, 32)) << ToolNumber(tool);
        EXPECT_FALSE(window().EditIcon == canvas) << ToolNumber(tool);
        // Erasing the last band (and ellipse) leaves the canvas as it was before the drag, the
        // start point included: the band of no size that the first move erases there was drawn
        // by the press.
        DrawRubberBand(t.editor);
        // The comparison relies on Circle and CircleF coming after Line, Box and BoxF in Tool;
        // only those two show an ellipse as well.
        if (tool >= Tool::Circle) DrawRubberEllipse(t.editor);
        EXPECT_TRUE(window().EditIcon == canvas) << ToolNumber(tool);
        DrawRubberBand(t.editor);
        if (tool >= Tool::Circle) DrawRubberEllipse(t.editor);
        Up(Centre(17), Centre(19));
        EXPECT_FALSE(window().Image() == raster::Bitmap(32, 32)) << ToolNumber(tool);
        EXPECT_TRUE(window().EditIcon == Rendered()) << ToolNumber(tool);
    }
}

// While the left button drags, a right press is ignored, moves with both buttons held draw
// nothing, and the right release does not end the drag, so (5, 5) and (6, 6) stay white. A middle
// press starts no drag. A later right drag paints with the background colour, resolved through the
// system colours.
TEST_F(DrawingTest, ASecondButtonIsIgnoredAndTheMiddleOneNeverDrags) {
    UseTool(Tool::Pencil);
    Down(Centre(1), Centre(1));
    Down(Centre(5), Centre(5), kRightButton);
    Move(Centre(6), Centre(6), kLeftButton | kRightButton);  // both held: tracking pauses
    Up(Centre(6), Centre(6), kRightButton);
    EXPECT_EQ(state().DragButton, kLeftButton);
    Up(Centre(1), Centre(1));
    EXPECT_EQ(window().Image().At(6, 6), raster::kWhite);
    EXPECT_EQ(window().Image().At(5, 5), raster::kWhite);

    Down(Centre(8), Centre(8), kMiddleButton);
    EXPECT_EQ(state().DragButton, 0);
    EXPECT_EQ(window().Image().At(8, 8), raster::kWhite);
    Drag(9, 9, 9, 9, kRightButton);  // a later press works, with the background colour
    EXPECT_EQ(window().Image().At(9, 9),
              ResolveColour(BackgroundColour(t.editor), t.systemColours));
}

// For every tool but the pencil, losing the mouse ends the drag, removes any band and draws
// nothing. The stray move and release afterwards leave both image and canvas as they were, and no
// selection appears.
TEST_F(DrawingTest, ALostMouseErasesTheBandDrawsNothingAndTheNextClickIsOrdinary) {
    for (Tool tool : {Tool::Selector, Tool::Line, Tool::Box, Tool::BoxF, Tool::Circle,
                      Tool::CircleF, Tool::Fill}) {
        SCOPED_TRACE(ToolNumber(tool));
        UseTool(tool);
        window().Document.Image() = raster::Bitmap(32, 32);
        RenderPixelRect(t.editor, 0, 0, 31, 31);
        const raster::Bitmap canvas = window().EditIcon;
        Down(Centre(3), Centre(3));
        Move(Centre(9), Centre(12));
        CanvasMouseLost(t.editor, 1);
        EXPECT_EQ(state().DragButton, 0);
        EXPECT_TRUE(window().EditIcon == canvas);
        // The release that follows the dialog, and moves with the button still held.
        Move(Centre(10), Centre(14));
        Up(Centre(10), Centre(14));
        EXPECT_TRUE(window().Image() == raster::Bitmap(32, 32));
        EXPECT_TRUE(window().EditIcon == canvas);
        EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    }
    // The next click draws what a click draws.
    UseTool(Tool::Line);
    Drag(20, 20, 20, 20);
    EXPECT_EQ(window().Image().At(20, 20), raster::kBlack);
    EXPECT_TRUE(window().EditIcon == Rendered());
}

// The pencil paints as it goes, so after the mouse is lost the pixels already painted, columns 1
// and 2 of row 1, and the modified mark stay. The release that follows and the next press work as
// an ordinary drag.
TEST_F(DrawingTest, ALostMouseKeepsThePencilStrokeAndTheNextPressDraws) {
    UseTool(Tool::Pencil);
    Down(Centre(1), Centre(1));
    Move(Centre(2), Centre(1));
    CanvasMouseLost(t.editor, 1);
    EXPECT_EQ(ToAscii(window().Image())[1].substr(0, 4), ".##.");
    EXPECT_TRUE(slot().DocumentModified);
    EXPECT_TRUE(window().EditIcon == Rendered());
    Up(Centre(2), Centre(1));
    Drag(5, 5, 5, 5);  // no longer taken for a second button
    EXPECT_EQ(window().Image().At(5, 5), raster::kBlack);
}

// Releases as far as 1e30 points away, with Shift held on the move, must end every drag, and what
// they draw is clipped to the image; the pixel under the press ends up black.
TEST_F(DrawingTest, ADragReleasedFarAwayIsClippedToTheImage) {
    const float far[] = {10000, -10000, 1e30f, -1e30f};
    for (Tool tool : {Tool::Pencil, Tool::Fill, Tool::Line, Tool::BoxF, Tool::CircleF}) {
        UseTool(tool);
        BrushCommand(t.editor, 5);
        for (float f : far) {
            Down(Centre(16), Centre(16));
            Move(f, -f, kLeftButton, kShiftKey);
            Up(f, -f);
            EXPECT_EQ(state().DragButton, 0);
        }
    }
    EXPECT_EQ(window().Image().At(16, 16), raster::kBlack);
}

// With the palette closed the colours are parsed from PaletteForeColor and PaletteBackColor: the
// left button paints the first, the right button the second.
TEST_F(DrawingTest, WithThePaletteClosedTheColoursComeFromTheirTexts) {
    t.palette.Close();
    state().PaletteForeColor = "&H000000FF&";   // red
    state().PaletteBackColor = "not a colour";  // damaged: black
    UseTool(Tool::Pencil);
    Drag(1, 1, 1, 1);
    Drag(2, 2, 2, 2, kRightButton);
    EXPECT_EQ(Image(1, 1, 2, 2), (std::vector<std::string>{"r.", ".#"}));
}

}  // namespace
}  // namespace qv::editor
