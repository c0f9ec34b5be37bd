/*
 * Exercises the Selector tool and the edit commands on a CanvasFixture document. It covers
 * rectangle selection with snapping and clamping, lifting, moving, XOR and copy-stamping of
 * floating selections, cut, copy, paste and opaque paste, rotation, flips, inversion and undo
 * around selections. The fixture switches to the Selector before each test. Its helpers paint
 * ASCII pictures into the image, select by icon pixels at 8:1, and compare the canvas with a
 * render that has the selection hidden, to find the frame. Selection states are read with
 * SelectionStateOf, and most tests end with ExpectCanvasCurrent, so each command must leave the
 * canvas equal to a full repaint.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/picture/Picture.h"
#include "common/raster/Blit.h"
#include "editor/core/EditorPicture.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/Transforms.h"
#include "editor/edit/Undo.h"
#include "editor/shell/Commands.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/ToolSelection.h"
#include "tests/editor/CanvasFixture.h"

namespace qv::editor {
namespace {

using Picture = std::vector<std::string>;
using raster::MakePixel;
using raster::testing::FromAscii;
using raster::testing::Gradient;
using testing::Centre;

// EditCommand numbers of the edit entries; 0 is Undo and 1 Redo, which the tests pass directly.
constexpr int kCut = 3, kCopy = 4, kPaste = 5, kPasteOpaque = 6, kDelete = 7, kSelectAll = 8;
constexpr int kRedSwatch = 32;

class EditingTest : public testing::CanvasFixture {
  protected:
    void SetUp() override {
        CanvasFixture::SetUp();
        UseTool(Tool::Selector);
    }
    // A Selector drag between canvas points, released where it ends.
    void Select(float x1, float y1, float x2, float y2, int button = kLeftButton, int shift = 0) {
        Down(x1, y1, button, shift);
        Move(x2, y2, button, shift);
        Up(x2, y2, button);
    }
    // Selects icon pixels [left, right) x [top, bottom).
    void SelectPixels(int left, int top, int right, int bottom) {
        Select(left * 8.0f, top * 8.0f, right * 8.0f, bottom * 8.0f);
    }
    // Pixels set in the image and shown, as drawing them would.
    void Paint(const Picture& picture, int left = 0, int top = 0) {
        raster::BitBlt(window().Document.Image(), left, top, static_cast<int>(picture[0].size()),
                       static_cast<int>(picture.size()), FromAscii(picture), 0, 0,
                       raster::RasterOp::Copy);
        // Re-renders all 32 x 32 icon pixels so the canvas matches the image before the test acts.
        RenderPixelRect(t.editor, 0, 0, 31, 31);
    }
    // Replaces the whole image and re-renders it, as Paint does for a smaller picture.
    void SetImage(const raster::Bitmap& image) {
        window().Document.Image() = image;
        RenderPixelRect(t.editor, 0, 0, 31, 31);
    }
    bool Enabled(MenuItem item) const { return t.mainWindow.ItemEnabled(item); }
    // The canvas pixels where the canvas differs from a repaint with no selection shown.
    std::set<std::pair<int, int>> FramePixels() {
        // The flags are saved and restored so the check leaves the selection as it found it; only
        // Rendered() sees them cleared.
        const bool active = slot().SelectionActive, floating = slot().SelectionFloating;
        slot().SelectionActive = false;
        slot().SelectionFloating = false;
        const raster::Bitmap plain = Rendered();
        slot().SelectionActive = active;
        slot().SelectionFloating = floating;
        std::set<std::pair<int, int>> differing;
        for (int y = 0; y < plain.Height(); ++y) {
            for (int x = 0; x < plain.Width(); ++x) {
                if (plain.At(x, y) != window().EditIcon.At(x, y)) differing.insert({x, y});
            }
        }
        return differing;
    }
    // Every step leaves the canvas as a full repaint would draw it.
    void ExpectCanvasCurrent() { EXPECT_TRUE(window().EditIcon == Rendered()); }
};

// Three drags over the same area, from different corners, must give the same snapped rectangle: 13
// → 16, 21 → 24, 50 → 48 and 43 → 40, each the nearest multiple of 8. That is icon pixels 2..6 by
// 3..5.
TEST_F(EditingTest, ADraggedRectangleSnapsToPixelBoundariesInEitherDirection) {
    const struct {
        float x1, y1, x2, y2;
    } drags[] = {{13, 21, 50, 43}, {50, 43, 13, 21}, {50, 21, 13, 43}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.x1);
        Select(d.x1, d.y1, d.x2, d.y2);
        const CanvasRect& r = slot().SelectionRect;
        EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{16, 24, 48, 40}));
        const IconRect& p = slot().SelectionPixels;
        EXPECT_EQ((std::vector<int>{p.Left, p.Top, p.Right, p.Bottom}),
                  (std::vector<int>{2, 3, 6, 5}));
        EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
        EXPECT_TRUE(Enabled(item::EditCut));
        EXPECT_TRUE(Enabled(item::RotateLeft));
        // The dotted frame runs on columns 16 and 48 and rows 24 and 40, and only there.
        const auto frame = FramePixels();
        // Each frame pixel is sorted to a side, so four entries show that every side of the frame
        // is drawn.
        std::set<int> sides;
        for (const auto& [x, y] : frame) {
            ASSERT_TRUE(((x == 16 || x == 48) && y >= 24 && y <= 40) ||
                        ((y == 24 || y == 40) && x >= 16 && x <= 48))
                << x << "," << y;
            sides.insert(x == 16 ? 0 : x == 48 ? 1 : y == 24 ? 2 : 3);
        }
        EXPECT_EQ(sides.size(), 4u);
        ExpectCanvasCurrent();
        // A press outside puts it down and starts anew.
        Down(200, 200);
        EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Drawing);
        EXPECT_FALSE(Enabled(item::EditCut));
        Up(200, 200);
        EXPECT_TRUE(FramePixels().empty());
    }
}

// 13 and 14 both snap to 16, so the first rectangle has no width and leaves no selection. The
// second is clamped to the canvas: x from -40 and 400 to 0 and 256, while y from 100 and 130 snaps
// to 104 and 128.
TEST_F(EditingTest, AnEmptyRectangleOrADragPastTheEdgesIsClamped) {
    Select(13, 21, 14, 60);  // no width after snapping
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    EXPECT_TRUE(FramePixels().empty());
    Select(-40, 100, 400, 130);
    const CanvasRect& r = slot().SelectionRect;
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{0, 104, 256, 128}));
    EXPECT_TRUE(slot().SelectionMovable);  // as wide as the canvas, not as high
}

// Select All covers the canvas, so it cannot be grabbed and does not mark the document. The press
// inside puts it down, which does mark the document, and starts a new rectangle; the red pixel at
// (5, 5) stays.
TEST_F(EditingTest, AWholeCanvasSelectionCannotBeGrabbed) {
    Paint({"r"}, 5, 5);
    EditCommand(t.editor, kSelectAll);
    EXPECT_FALSE(slot().SelectionMovable);
    EXPECT_FALSE(slot().DocumentModified);
    ExpectCanvasCurrent();
    Down(Centre(5), Centre(5));  // inside, but not movable: put down, a new rectangle starts
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Drawing);
    EXPECT_TRUE(slot().DocumentModified);
    Up(Centre(5), Centre(5));
    EXPECT_EQ(Image(5, 5, 1, 1), Picture{"r"});
}

// The 2 x 2 block at (2, 2) is lifted with the left button and moved 2 pixels right. The lift
// takes undo snapshot 0. While the selection floats, the image shows black where the block was and
// the green is untouched. Choosing the pencil puts it down over the first two greens, and one undo
// brings back the whole original row.
TEST_F(EditingTest, LiftingWithTheLeftButtonLeavesBlackAndMovesTheCopyOnTop) {
    Paint({"rb", "bb"}, 2, 2);
    Paint({"gggg"}, 4, 2);
    SelectPixels(2, 2, 4, 4);
    Down(Centre(2), Centre(2));
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Moving);
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 0);
    Move(Centre(4), Centre(2));
    Up(Centre(4), Centre(2));
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Floating);
    EXPECT_FALSE(Enabled(item::EditCut));  // a floating selection must be put down first
    EXPECT_EQ(Image(2, 2, 4, 2), (Picture{"##gg", "##.."}));  // not yet put down
    ExpectCanvasCurrent();
    ToolButtonClick(t.editor, "Pencil");
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    EXPECT_EQ(Image(2, 2, 5, 2), (Picture{"##rbg", "##bb."}));
    ExpectCanvasCurrent();
    StepUndo(t.editor, 0);
    EXPECT_EQ(Image(2, 2, 5, 2), (Picture{"rbggg", "bb..."}));
}

// The selection covers canvas 16..32. A move five pixels left would reach -24, so x is refused,
// while the three pixels down apply (y 16 → 40). The refused distance is not carried over: one
// pixel right from there moves x to 24 at once. A move far down and to the right is refused on
// both axes.
TEST_F(EditingTest, MovesPastAnEdgeAreRefusedPerAxisAndResumeAtOnce) {
    SelectPixels(2, 2, 4, 4);
    Down(Centre(2), Centre(2));
    Move(Centre(-3), Centre(5));  // five pixels left (refused), three down (kept)
    const CanvasRect& r = slot().SelectionRect;
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{16, 40, 32, 56}));
    Move(Centre(-2), Centre(5));  // one back to the right moves at once
    EXPECT_EQ(r.X1, 24);
    Move(Centre(40), Centre(40));  // far off the bottom right: both refused
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1}), (std::vector<int>{24, 40}));
    Up(Centre(40), Centre(40));
    ExpectCanvasCurrent();
}

// Row 2 holds red and black at 2..3 and blue at 6..7. Moving the selection to column 6 with the
// right button XORs it in: red over blue gives magenta, black over blue keeps blue, and the place
// it left turns black.
TEST_F(EditingTest, TheRightButtonCombinesTheMovedPixelsByXor) {
    Paint({"r#"}, 2, 2);
    Paint({"bb"}, 6, 2);
    SelectPixels(2, 2, 4, 3);
    Select(Centre(2), Centre(2), Centre(6), Centre(2), kRightButton);
    ExpectCanvasCurrent();
    SelectPixels(20, 20, 21, 21);  // a press elsewhere puts it down
    const raster::Pixel magenta = MakePixel(255, 0, 255);
    EXPECT_EQ(window().Image().At(6, 2), magenta);
    EXPECT_EQ(Image(7, 2, 1, 1), Picture{"b"});  // black XOR leaves the image
    EXPECT_EQ(Image(2, 2, 2, 1), Picture{"##"});
}

// A Shift drag of a standing selection lifts a copy and leaves the red pixel at column 1. A Shift
// drag of the floating copy stamps it at 3 and carries on to 5, and choosing Line puts it down
// there.
TEST_F(EditingTest, ShiftKeepsACopyBehindAndStampsAFloatingSelection) {
    Paint({"r"}, 1, 1);
    SelectPixels(1, 1, 2, 2);
    Select(Centre(1), Centre(1), Centre(3), Centre(1), kLeftButton, kShiftKey);  // lift a copy
    EXPECT_EQ(Image(1, 1, 1, 1), Picture{"r"});
    Select(Centre(3), Centre(1), Centre(5), Centre(1), kLeftButton, kShiftKey);  // stamp, go on
    EXPECT_EQ(Image(1, 1, 5, 1), Picture{"r.r.."});
    ExpectCanvasCurrent();
    ToolButtonClick(t.editor, "Line");
    EXPECT_EQ(Image(1, 1, 5, 1), Picture{"r.r.r"});
}

// Clicking the Selector button while it is already the tool does not put the selection down.
TEST_F(EditingTest, ChoosingTheSelectorAgainKeepsTheSelectionFloating) {
    SelectPixels(1, 1, 3, 3);
    Select(Centre(1), Centre(1), Centre(3), Centre(3));
    ToolButtonClick(t.editor, "Selector");
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Floating);
}

// Pixels 3..8 by 4..7 give a 5 x 3 clipboard picture whose corners match the gradient at (3, 4)
// and (7, 6). Copy leaves the image, the empty undo list and the standing selection alone, and it
// enables Paste.
TEST_F(EditingTest, CopyPutsTheAreaOnTheClipboardAndChangesNothing) {
    const raster::Bitmap gradient = Gradient(32, 32);
    SetImage(gradient);
    SelectPixels(3, 4, 8, 7);
    EditCommand(t.editor, kCopy);
    ASSERT_TRUE(t.clipboard.picture.has_value());
    const raster::Bitmap& copied = *t.clipboard.picture;
    ASSERT_EQ(copied.Width(), 5);
    ASSERT_EQ(copied.Height(), 3);
    EXPECT_EQ(copied.At(0, 0), gradient.At(3, 4));
    EXPECT_EQ(copied.At(4, 2), gradient.At(7, 6));
    EXPECT_TRUE(window().Image() == gradient);
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), -1);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
    EXPECT_TRUE(Enabled(item::EditPaste));
    EXPECT_TRUE(t.mainWindow.ButtonEnabled(ToolButton::Paste));
}

// Both commands turn columns 1..2 of rows 0..1 black and end the selection. Only Cut fills the
// clipboard, which is cleared before each round. Undo brings the red back.
TEST_F(EditingTest, CutAndDeleteLeaveBlackThatUndoBringsBack) {
    for (int command : {kCut, kDelete}) {
        SCOPED_TRACE(command);
        t.clipboard.picture.reset();
        Paint({"rrr", "rrr"}, 0, 0);
        SelectPixels(1, 0, 3, 2);
        EditCommand(t.editor, command);
        EXPECT_EQ(Image(0, 0, 4, 2), (Picture{"r##.", "r##."}));
        EXPECT_EQ(t.clipboard.picture.has_value(), command == kCut);
        EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
        EXPECT_FALSE(Enabled(item::EditCopy));
        ExpectCanvasCurrent();
        EditCommand(t.editor, 0);  // Undo
        EXPECT_EQ(Image(0, 0, 4, 2), (Picture{"rrr.", "rrr."}));
    }
}

// A 32 x 32 picture replaces the image at once and leaves no selection. A 2 x 3 picture switches
// to the Selector and floats at the top left, canvas 0..16 by 0..24, with the commands that need a
// standing selection turned off. It is not in the image until put down: moving it by (3, 1) and
// then selecting elsewhere lands it there and leaves the corner white.
TEST_F(EditingTest, AWholeIconPastesAtOnceAndASmallerOneFloatsAtTheCorner) {
    state().CurrentTool = Tool::Pencil;
    t.clipboard.picture = Gradient(32, 32);
    EditCommand(t.editor, kPaste);
    EXPECT_TRUE(window().Image() == *t.clipboard.picture);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    ExpectCanvasCurrent();

    SetImage(raster::Bitmap(32, 32));
    t.clipboard.picture = FromAscii({"rg", "bc", "##"});
    EditCommand(t.editor, kPaste);
    EXPECT_EQ(state().CurrentTool, Tool::Selector);
    EXPECT_EQ(t.toolSelection.pressed, 1);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Floating);
    const CanvasRect& r = slot().SelectionRect;
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{0, 0, 16, 24}));
    for (MenuItem off : {item::EditCut, item::EditCopy, item::EditDelete, item::EditInvert,
                         item::FlipHorizontal, item::RotateRight})
        EXPECT_FALSE(Enabled(off));
    EXPECT_EQ(Image(0, 0, 2, 3), (Picture{"..", "..", ".."}));  // floating, not in the image
    ExpectCanvasCurrent();
    Select(Centre(0), Centre(0), Centre(3), Centre(1));  // move it by (3, 1)
    SelectPixels(20, 20, 22, 22);                        // and put it down
    EXPECT_EQ(Image(3, 1, 2, 3), (Picture{"rg", "bc", "##"}));
    EXPECT_EQ(Image(0, 0, 2, 1), (Picture{".."}));
}

// Pictures wider or taller than 32 are refused with a Stop message naming both sizes, and the
// image, undo list and standing selection stay unchanged. With no picture on the clipboard, Paste
// shows no message.
TEST_F(EditingTest, APictureLargerThanTheIconIsRefusedAndNothingChanges) {
    const struct {
        int width, height;
        const char* text;
    } cases[] = {{33, 1, "ClipBoard image is too large:  33 x 1\rImage not pasted"},
                 {1, 40, "ClipBoard image is too large:  1 x 40\rImage not pasted"}};
    Paint({"r"}, 0, 0);
    SelectPixels(0, 0, 2, 2);
    for (const auto& c : cases) {
        t.clipboard.picture = raster::Bitmap(c.width, c.height, raster::kBlack);
        const raster::Bitmap before = window().Image();
        EditCommand(t.editor, kPasteOpaque);
        ASSERT_FALSE(t.dialogs.messages.empty());
        EXPECT_EQ(t.dialogs.messages.back().title, "Paste Error");
        EXPECT_EQ(t.dialogs.messages.back().icon, MessageIcon::Stop);
        EXPECT_EQ(t.dialogs.messages.back().text, c.text);
        EXPECT_TRUE(window().Image() == before);
        EXPECT_EQ(slot().Window->Undo.UndoIndex(), -1);
        EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
    }
    // A clipboard without a picture: nothing at all.
    t.clipboard.picture.reset();
    const std::size_t messages = t.dialogs.messages.size();
    EditCommand(t.editor, kPaste);
    EXPECT_EQ(t.dialogs.messages.size(), messages);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
}

// The background colour is red. Pasting red, blue, black opaquely over green drops the red, XORs
// blue into green to give cyan, and leaves green under the black. The result shows once choosing
// Fill puts the paste down.
TEST_F(EditingTest, PasteOpaqueDropsTheBackgroundColourAndXorsTheRest) {
    PaletteSwatchClick(t.editor, kRedSwatch, kRightButton);
    Paint({"ggg"}, 0, 0);
    t.clipboard.picture = FromAscii({"rb#"});
    EditCommand(t.editor, kPasteOpaque);
    ExpectCanvasCurrent();
    ToolButtonClick(t.editor, "Fill");
    EXPECT_EQ(Image(0, 0, 3, 1), (Picture{"gcg"}));  // red dropped, green ^ blue, black kept
}

TEST_F(EditingTest, AnOpaquePasteMovedWithEitherButtonLandsAsItFloated) {
    // The left button shows the picture as it is, background colour included; the right one
    // its XOR copy. Each lands what it showed.
    const struct {
        int button;
        Picture landed;
    } cases[] = {{kLeftButton, {"grb"}}, {kRightButton, {"ggc"}}};
    // Each case pastes over three greens, moves the picture one pixel right and puts it down. The
    // left button lands red then blue; the right drops red and XORs blue into green. The floating
    // canvas cells have to equal the pixels that land.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        PaletteSwatchClick(t.editor, kRedSwatch, kRightButton);
        Paint({"ggg"}, 0, 0);
        t.clipboard.picture = FromAscii({"rb"});
        EditCommand(t.editor, kPasteOpaque);
        Down(Centre(0), Centre(0), c.button);
        Move(Centre(1), Centre(0), c.button);
        Up(Centre(1), Centre(0), c.button);
        const raster::Bitmap floating = window().EditIcon;
        ToolButtonClick(t.editor, "Fill");
        EXPECT_EQ(Image(0, 0, 3, 1), c.landed);
        for (int x = 0; x < 3; ++x)  // the cells' centres, away from the frame
            EXPECT_EQ(floating.At(x * 8 + 4, 4), window().Image().At(x, 0)) << x;
        ExpectCanvasCurrent();
    }
}

// Undo first lands the floating paste and then removes it, leaving only the black pixel. That was
// the only step, so the Undo button turns off. Redo brings the red pair back and then turns off.
TEST_F(EditingTest, UndoWhileAPastedSelectionFloatsPutsItDownFirst) {
    Paint({"b"}, 0, 0);
    t.clipboard.picture = FromAscii({"rr"});
    EditCommand(t.editor, kPaste);
    EditCommand(t.editor, 0);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    EXPECT_EQ(Image(0, 0, 2, 1), (Picture{"b."}));
    EXPECT_FALSE(t.mainWindow.ButtonEnabled(ToolButton::Undo));
    EXPECT_TRUE(t.mainWindow.ButtonEnabled(ToolButton::Redo));
    EditCommand(t.editor, 1);
    EXPECT_EQ(Image(0, 0, 2, 1), (Picture{"rr"}));
    EXPECT_FALSE(Enabled(item::EditRedo));
    ExpectCanvasCurrent();
}

// A right turn (mode 0) of pixels 2..6 moves the top-left pixel to the top right (5, 2) and the
// top-right pixel to the bottom right (5, 5). Four turns, or one each way, give back the image.
// after refers to the live image, so it shows every later change.
TEST_F(EditingTest, RotationTurnsTheSquareOfTheSelectionsWidth) {
    const raster::Bitmap before = Gradient(32, 32);
    SetImage(before);
    SelectPixels(2, 2, 6, 6);
    RotateSelection(t.editor, 0);
    const raster::Bitmap& after = window().Image();
    EXPECT_EQ(after.At(5, 2), before.At(2, 2));
    EXPECT_EQ(after.At(5, 5), before.At(5, 2));
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 0);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
    ExpectCanvasCurrent();
    for (int i = 0; i < 3; ++i)
        RotateSelection(t.editor, 0);
    EXPECT_TRUE(window().Image() == before);
    RotateSelection(t.editor, 1);
    RotateSelection(t.editor, 0);
    EXPECT_TRUE(window().Image() == before);

    // A 6 x 2 selection turned right writes the rows below it too, and they are shown.
    SelectPixels(0, 0, 6, 2);
    RotateSelection(t.editor, 0);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(after.At(5 - i, j), before.At(j, i));
    }
    ExpectCanvasCurrent();
}

// A 4 x 1 selection on the last row turns as a 4 x 4 square over rows 31..34. Rows past the bottom
// are read as white and whatever would land below the image is dropped, so only red reaches row
// 31, at column 3.
TEST_F(EditingTest, RotationReadsWhitePastTheBottomAndDropsWhatFallsOutside) {
    Paint({"rbgc"}, 0, 31);
    SelectPixels(0, 31, 4, 32);
    RotateSelection(t.editor, 0);
    EXPECT_EQ(Image(0, 31, 4, 1), (Picture{"...r"}));
    SelectPixels(0, 31, 4, 32);
    RotateSelection(t.editor, 1);  // the turned square stands above it: rows 28 to 31
    EXPECT_EQ(Image(0, 28, 4, 4), (Picture{"r...", "....", "....", "...."}));
    ExpectCanvasCurrent();
}

// Each flip or invert is one undo step, so six commands give UndoIndex 5, and one undo brings back
// the first inversion. Mode 0 flips left to right and mode 1 top to bottom, within the selection
// only.
TEST_F(EditingTest, FlipAndInvertTwiceGiveBackTheImageAndEachIsOneUndoStep) {
    const raster::Bitmap before = Gradient(32, 32);
    SetImage(before);
    EditCommand(t.editor, kSelectAll);
    FlipSelection(t.editor, 0);
    EXPECT_EQ(window().Image().At(0, 3), before.At(31, 3));
    FlipSelection(t.editor, 0);
    EXPECT_TRUE(window().Image() == before);
    SelectPixels(1, 1, 4, 3);
    FlipSelection(t.editor, 1);
    EXPECT_EQ(window().Image().At(1, 1), before.At(1, 2));
    EXPECT_EQ(window().Image().At(4, 1), before.At(4, 1));  // outside the selection
    ExpectCanvasCurrent();
    FlipSelection(t.editor, 1);
    InvertSelection(t.editor);
    EXPECT_EQ(window().Image().At(2, 2), raster::Inverted(before.At(2, 2)));
    ExpectCanvasCurrent();
    InvertSelection(t.editor);
    EXPECT_TRUE(window().Image() == before);
    EXPECT_EQ(slot().Window->Undo.UndoIndex(), 5);
    StepUndo(t.editor, 0);
    EXPECT_EQ(window().Image().At(2, 2), raster::Inverted(before.At(2, 2)));
}

// Undoing a step taken while a selection stood brings that selection back with its old copy.
// Putting it down paints the red from before the flip over the blue painted since.
TEST_F(EditingTest, UndoRestoresAStandingSelectionsOldCopyWhenPutDown) {
    Paint({"r"}, 0, 0);
    SelectPixels(0, 0, 1, 1);
    FlipSelection(t.editor, 0);  // a step with the selection standing
    Paint({"b"}, 0, 0);          // as if drawn meanwhile
    StepUndo(t.editor, 0);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Standing);
    ToolButtonClick(t.editor, "Pencil");
    EXPECT_EQ(Image(0, 0, 1, 1), Picture{"r"});
}

// Undo under a standing selection has to update the image and the canvas together. Putting the
// selection down afterwards must not bring the undone dot back, and Redo still restores it. The
// last part repeats the undo under a selection and puts it down with the pencil button.
TEST_F(EditingTest, UndoUnderAStandingSelectionKeepsTheCanvasEqualToTheImage) {
    UseTool(Tool::Pencil);
    Drag(3, 3, 3, 3);
    UseTool(Tool::Selector);
    SelectPixels(2, 2, 5, 5);
    EditCommand(t.editor, 0);
    EXPECT_EQ(window().Image().At(3, 3), raster::kWhite);
    ExpectCanvasCurrent();
    Select(Centre(20), Centre(20), Centre(20), Centre(20));  // a click outside puts it down
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    // The undone dot stays undone, and Redo still brings it back.
    EXPECT_EQ(window().Image().At(3, 3), raster::kWhite);
    ExpectCanvasCurrent();
    StepUndo(t.editor, 1);
    EXPECT_EQ(window().Image().At(3, 3), raster::kBlack);
    SelectPixels(2, 2, 5, 5);
    StepUndo(t.editor, 0);
    ToolButtonClick(t.editor, "Pencil");
    EXPECT_EQ(window().Image().At(3, 3), raster::kWhite);
}

// An undo from the menu while a selection is dragged ends the drag and clears the selection. The
// undo returns the 2 x 2 block to where it started, and the moves and release that follow find no
// drag.
TEST_F(EditingTest, ACommandWhileASelectionIsDraggedEndsTheDragFirst) {
    Paint({"rg", "bc"}, 4, 4);
    SelectPixels(4, 4, 6, 6);
    Down(Centre(4), Centre(4));
    Move(Centre(7), Centre(6));
    ASSERT_EQ(SelectionStateOf(state(), slot()), SelectionState::Moving);
    MenuCommand(t.editor, item::EditUndo);  // Ctrl+Z with the button held
    EXPECT_EQ(state().DragButton, 0);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    EXPECT_TRUE(FramePixels().empty());
    EXPECT_EQ(Image(4, 4, 2, 2), (Picture{"rg", "bc"}));
    ExpectCanvasCurrent();
    Move(Centre(9), Centre(9));
    Up(Centre(9), Centre(9));
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    ExpectCanvasCurrent();
}

// Saving lands the paste, moved by (2, 3), without adding or dropping undo steps. It clears the
// modified mark and writes an icon equal to the image.
TEST_F(EditingTest, SavingPutsAFloatingPasteDownWithoutAnUndoStep) {
    t.clipboard.picture = FromAscii({"rg", "bc"});
    EditCommand(t.editor, kPaste);
    EXPECT_TRUE(slot().DocumentModified);                // so closing asks
    Select(Centre(0), Centre(0), Centre(2), Centre(3));  // moved by (2, 3)
    const int undoIndex = window().Undo.UndoIndex();
    const bool canRedo = window().Undo.CanRedo();

    const std::string path = t.folder + "/pasted.ico";
    t.dialogs.files.push_back(FileChoice{path, "pasted.ico"});
    SaveDocument(t.editor, SaveMode::Save);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::None);
    EXPECT_EQ(window().Undo.UndoIndex(), undoIndex);
    EXPECT_EQ(window().Undo.CanRedo(), canRedo);
    EXPECT_FALSE(slot().DocumentModified);
    ExpectCanvasCurrent();
    const auto saved = picture::LoadPicture(path, EditorEntryFirst);
    ASSERT_EQ(saved.kind, picture::PictureKind::Icon);
    EXPECT_TRUE(saved.image == window().Image());
    EXPECT_EQ(Image(2, 3, 2, 2), (Picture{"rg", "bc"}));
}

// Yes at the close prompt saves through the dialog with the floating paste included, so red and
// green are at (0, 0) and (1, 0) in the file, and then the window closes.
TEST_F(EditingTest, TheCloseQuestionsSaveIncludesAFloatingPaste) {
    t.clipboard.picture = FromAscii({"rg"});
    EditCommand(t.editor, kPaste);
    const std::string path = t.folder + "/closed.ico";
    t.dialogs.answers.push_back(Answer::Yes);
    t.dialogs.files.push_back(FileChoice{path, "closed.ico"});
    t.documents.Close(1);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, "Save changes to:\r[untitled 1]\r");
    EXPECT_FALSE(state().Documents[1].DocumentOpen);
    const auto saved = picture::LoadPicture(path, EditorEntryFirst);
    ASSERT_EQ(saved.kind, picture::PictureKind::Icon);
    EXPECT_EQ(saved.image.At(0, 0), MakePixel(255, 0, 0));
    EXPECT_EQ(saved.image.At(1, 0), MakePixel(0, 255, 0));
}

}  // namespace
}  // namespace qv::editor
