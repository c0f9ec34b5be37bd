/*
 * Checks that driving the canvas from the keyboard gives the same results as the matching mouse
 * events. Arrows move a key cursor over icon cells, Space presses and releases a virtual left
 * button at that cell, Escape abandons a held drag, capital letters choose tools and the zoom keys
 * step the zoom. Every test builds its own Driven editors, so no state passes from one case to the
 * next. The tests also cover the cursor's limits, what ends a key drag, and the keys the canvas
 * refuses: CTRL, ALT, a mouse drag in progress, or no open document.
 */
#include "editor/input/Keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Startup.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

using Code = CanvasKeyCode;

// Mouse coordinate of a cell's middle at 8:1, so the event falls inside one icon pixel: cell 3
// gives 28.
float Centre(int cell) {
    return cell * 8.0f + 4;
}

// An editor with one new document at 8:1, driven by keys or by the mouse.
struct Driven {
    Driven() {
        MainWindowLoad(t.editor);
        NewDocument(t.editor);
    }
    // Always targets document 1. The result tells whether the canvas took the key, and several
    // tests check it for false.
    bool Key(Code code, int shift = 0, bool repeat = false, char letter = 0) {
        return CanvasKeyPress(t.editor, 1, {code, shift, repeat, letter});
    }
    // A '+' shifts only the key right after it, because shift is cleared after every other
    // character. A character that maps to no key is skipped but still clears it.
    void Keys(const std::string& script) {
        // < > ^ v arrows, _ Space, ! Escape, a capital a tool; '+' makes the next key shifted.
        int shift = 0;
        for (char c : script) {
            if (c == '+') {
                shift = kShiftKey;
                continue;
            }
            if (c == '<') Key(Code::Left, shift);
            if (c == '>') Key(Code::Right, shift);
            if (c == '^') Key(Code::Up, shift);
            if (c == 'v') Key(Code::Down, shift);
            if (c == '_') Key(Code::Space, shift);
            if (c == '!') Key(Code::Escape, shift);
            if (c >= 'A' && c <= 'Z') Key(Code::Tool, shift, false, c);
            shift = 0;
        }
    }
    void Down(float x, float y, int shift = 0) {
        CanvasMouseDown(t.editor, 1, {kLeftButton, shift, x, y});
    }
    void Move(float x, float y, int shift = 0) {
        CanvasMouseMove(t.editor, 1, {kLeftButton, shift, x, y});
    }
    // The release is sent without shift whatever the press used.
    void Up(float x, float y) { CanvasMouseUp(t.editor, 1, {kLeftButton, 0, x, y}); }
    EditorState& state() { return t.editor.state; }
    // Slot 1 is where the constructor's NewDocument is expected to land, the same index Key and
    // the mouse helpers send to.
    DocumentSlot& slot() { return state().Documents[1]; }
    DocumentWindow& window() { return *slot().Window; }
    testing::TestEditor t;
};

// Each case pairs a key script with mouse events meant to draw the same thing. The two editors are
// then compared on tool, drag button, image, undo position, selection state, selection corners and
// canvas bitmap. For example, "P>>>vvvv__" picks the pencil, moves the cursor to (3, 4) and
// presses and releases Space there, like a click at Centre(3), Centre(4).
TEST(Keyboard, KeysDrawWhatTheSameMouseEventsDraw) {
    const struct {
        const char* name;
        const char* keys;
        Tool tool;
        std::function<void(Driven&)> mouse;
    } cases[] = {
        {"pencil dot", "P>>>vvvv__", Tool::Pencil,
         [](Driven& d) {
             d.state().CurrentTool = Tool::Pencil;
             d.Down(Centre(3), Centre(4));
             d.Up(Centre(3), Centre(4));
         }},
        {"pencil drag", "P>>vv_>>>_", Tool::Pencil,
         [](Driven& d) {
             d.state().CurrentTool = Tool::Pencil;
             d.Down(Centre(2), Centre(2));
             for (int x = 3; x <= 5; ++x)
                 d.Move(Centre(x), Centre(2));
             d.Up(Centre(5), Centre(2));
         }},
        {"line", "L>v_>>>>>vv_", Tool::Line,
         [](Driven& d) {
             d.Down(Centre(1), Centre(1));
             for (int x = 2; x <= 6; ++x)
                 d.Move(Centre(x), Centre(1));
             d.Move(Centre(6), Centre(2));
             d.Move(Centre(6), Centre(3));
             d.Up(Centre(6), Centre(3));
         }},
        {"line squared with SHIFT", "L>v_+>+>+>+>+v", Tool::Line,
         [](Driven& d) {
             d.Down(Centre(1), Centre(1));
             for (int x = 2; x <= 5; ++x)
                 d.Move(Centre(x), Centre(1), kShiftKey);
             d.Move(Centre(5), Centre(2), kShiftKey);
         }},
        {"box", "B>>v_>>>vvvv_", Tool::Box,
         [](Driven& d) {
             d.state().CurrentTool = Tool::Box;
             d.Down(Centre(2), Centre(1));
             for (int x = 3; x <= 5; ++x)
                 d.Move(Centre(x), Centre(1));
             for (int y = 2; y <= 5; ++y)
                 d.Move(Centre(5), Centre(y));
             d.Up(Centre(5), Centre(5));
         }},
        {"filled circle then fill", "+C_>>>>>>vvvv_F>>>>__", Tool::Fill,
         [](Driven& d) {
             d.state().CurrentTool = Tool::CircleF;
             d.Down(Centre(0), Centre(0));
             for (int x = 1; x <= 6; ++x)
                 d.Move(Centre(x), Centre(0));
             for (int y = 1; y <= 4; ++y)
                 d.Move(Centre(6), Centre(y));
             d.Up(Centre(6), Centre(4));
             d.state().CurrentTool = Tool::Fill;
             d.Down(Centre(10), Centre(4));
             d.Up(Centre(10), Centre(4));
         }},
        {"selection drawn, then lifted and moved", "L>>vv_>>>_S<<<vv_>>v_<^_>>_", Tool::Selector,
         [](Driven& d) {
             d.state().CurrentTool = Tool::Line;
             d.Down(Centre(2), Centre(2));
             for (int x = 3; x <= 5; ++x)
                 d.Move(Centre(x), Centre(2));
             d.Up(Centre(5), Centre(2));
             d.state().CurrentTool = Tool::Selector;
             d.Down(16, 32);  // the top-left corner of cell (2, 4)
             d.Move(40, 48);
             d.Up(40, 48);  // cells 2..4 x 4..5
             d.Down(Centre(3), Centre(4));
             d.Move(Centre(4), Centre(4));
             d.Move(Centre(5), Centre(4));
             d.Up(Centre(5), Centre(4));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driven keys, mouse;
        keys.Keys(c.keys);
        c.mouse(mouse);
        EXPECT_EQ(keys.state().CurrentTool, c.tool);
        EXPECT_EQ(keys.state().DragButton, mouse.state().DragButton);
        EXPECT_TRUE(keys.window().Image() == mouse.window().Image());
        EXPECT_EQ(keys.window().Undo.UndoIndex(), mouse.window().Undo.UndoIndex());
        EXPECT_EQ(SelectionStateOf(keys.state(), keys.slot()),
                  SelectionStateOf(mouse.state(), mouse.slot()));
        // The corners are compared only when the key-driven editor reports a selection.
        const IconCorners k = ConvertSelectionRect(keys.t.editor, true);
        const IconCorners m = ConvertSelectionRect(mouse.t.editor, true);
        if (SelectionStateOf(keys.state(), keys.slot()) != SelectionState::None) {
            EXPECT_EQ(k, m);
        }
        EXPECT_TRUE(keys.window().EditIcon == mouse.window().EditIcon);
    }
}

// "+B_>>>vvv_" draws a filled box from cell (0, 0) to (3, 3). Black at (3, 3) with white at (4, 3)
// and (4, 4) shows it stops on the cursor's cell at each zoom, since the cursor counts icon cells
// and not screen pixels.
TEST(Keyboard, AtEveryZoomAKeyDrawnBoxEndsOnTheCursorsCell) {
    // The zoom control's eight positions, 8:1 to 1:1.
    for (int value = kZoomScrollMin; value <= kZoomScrollMax; value += kZoomScrollStep) {
        Driven d;
        ZoomScrollChanged(d.t.editor, value);
        SCOPED_TRACE(d.slot().ZoomFactor);
        d.Keys("+B_>>>vvv_");
        EXPECT_EQ(d.window().Image().At(3, 3), raster::kBlack);
        EXPECT_EQ(d.window().Image().At(4, 4), raster::kWhite);
        EXPECT_EQ(d.window().Image().At(4, 3), raster::kWhite);
    }
}

// The cursor is clamped to the icon: it stops at 0 going left or up, and at 31 after forty steps
// right and down.
TEST(Keyboard, TheCursorStaysOnTheIconAndThePositionLabelsFollowIt) {
    Driven d;
    d.Keys("<<^^");
    EXPECT_EQ(d.slot().KeyCursorX, 0);
    EXPECT_EQ(d.slot().KeyCursorY, 0);
    EXPECT_TRUE(d.slot().KeyCursorShown);
    d.Keys(std::string(40, '>') + std::string(40, 'v'));
    EXPECT_EQ(d.slot().KeyCursorX, 31);
    EXPECT_EQ(d.slot().KeyCursorY, 31);
    EXPECT_EQ(d.t.mainWindow.mouseX, "31");
    EXPECT_EQ(d.t.mainWindow.mouseY, "31");
    // A mouse move hides it until the next arrow.
    CanvasMouseMove(d.t.editor, 1, {0, 0, 10, 10});
    EXPECT_FALSE(d.slot().KeyCursorShown);
    // The arrow shows the cursor again from its old cell, 31 moved to 30, not from the mouse's
    // cell near (1, 1).
    d.Keys("<");
    EXPECT_TRUE(d.slot().KeyCursorShown);
    EXPECT_EQ(d.slot().KeyCursorX, 30);
}

// "L_>>>v" holds a line drag from (0, 0) with the cursor at (3, 1). A repeated Space is still
// taken by the canvas but neither ends nor restarts the drag.
TEST(Keyboard, EscapeEndsAKeyDragAndARepeatedSpaceIsIgnored) {
    Driven d;
    const raster::Bitmap blank = d.window().Image();
    d.Keys("L_>>>v");
    EXPECT_TRUE(d.Key(Code::Space, 0, true));  // the key held down: still dragging
    EXPECT_EQ(d.state().DragButton, kLeftButton);
    d.Keys("!");
    EXPECT_EQ(d.state().DragButton, 0);
    EXPECT_EQ(d.state().KeyButton, 0);
    EXPECT_TRUE(d.window().Image() == blank);
    // Repainting the whole icon must leave the canvas unchanged, which shows the abandoned line's
    // rubber band was erased.
    const raster::Bitmap canvas = d.window().EditIcon;
    RenderPixelRect(d.t.editor, 0, 0, 31, 31);
    EXPECT_TRUE(d.window().EditIcon == canvas);
    // The press and release on one cell draw a one-cell line at (3, 1).
    d.Keys("__");  // the next Space is an ordinary press: a dot
    EXPECT_EQ(d.window().Image().At(3, 1), raster::kBlack);
    EXPECT_FALSE(d.Key(Code::Escape));  // nothing held: the key is not the canvas's
}

// Each interruption is applied to a line drag held from (0, 0) to (3, 1). It must clear both
// buttons, draw nothing, leave no rubber band, and let the next Space start a fresh drag.
TEST(Keyboard, AKeyDragEndsWhenItsDocumentIsLeftOrTheMouseIsPressed) {
    const struct {
        const char* name;
        std::function<void(Driven&)> interrupt;
    } cases[] = {
        {"another document",
         [](Driven& d) {
             NewDocument(d.t.editor);
             // Switching to the second document and back again leaves document 1 active.
             DocumentActivate(d.t.editor, 1);
         }},
        {"minimised", [](Driven& d) { CanvasMouseLost(d.t.editor, 1); }},
        {"a mouse press",
         [](Driven& d) {
             d.Down(Centre(20), Centre(20));
             d.Up(Centre(20), Centre(20));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Driven d;
        d.Keys("L_>>>v");
        c.interrupt(d);
        EXPECT_EQ(d.state().KeyButton, 0);
        EXPECT_EQ(d.state().DragButton, 0);
        // Nothing drawn for the line, its rubber band gone.
        EXPECT_EQ(d.window().Image().At(0, 0), raster::kWhite);
        EXPECT_EQ(d.window().Image().At(3, 1), raster::kWhite);
        const raster::Bitmap canvas = d.window().EditIcon;
        RenderPixelRect(d.t.editor, 0, 0, 31, 31);
        EXPECT_TRUE(d.window().EditIcon == canvas);
        // The next Space starts a new drag.
        d.Keys("_>_");
        EXPECT_EQ(d.window().Image().At(3, 1), raster::kBlack);
    }

    // A pencil stroke keeps what it drew.
    Driven d;
    d.Keys("P_>>");
    d.Down(Centre(20), Centre(20));
    EXPECT_EQ(d.state().KeyButton, 0);
    EXPECT_EQ(d.window().Image().At(2, 0), raster::kBlack);
    EXPECT_EQ(d.state().DragButton, kLeftButton);  // the mouse's own stroke now
}

// The zoom keys move one step either way and stop at 8:1 and 1:1. At 8:1 ZoomIn is still taken but
// changes nothing. SHIFT does not stop them, and the preview's value and label follow each change.
TEST(Keyboard, PlusAndMinusZoomOneStepAsTheZoomControlsArrows) {
    Driven d;
    EXPECT_TRUE(d.Key(Code::ZoomIn));  // 8:1 already: nothing to do
    EXPECT_EQ(d.slot().ZoomFactor, 8);
    EXPECT_TRUE(d.Key(Code::ZoomOut, kShiftKey));
    EXPECT_EQ(d.slot().ZoomFactor, 7);
    EXPECT_EQ(d.t.preview.zoomValue, 66);
    EXPECT_EQ(d.t.preview.zoomLabel, "7:1");
    // Ten steps are more than the six from 7:1 to 1:1, so the zoom stays clamped at 1.
    for (int i = 0; i < 10; ++i)
        d.Key(Code::ZoomOut);
    EXPECT_EQ(d.slot().ZoomFactor, 1);
    EXPECT_EQ(d.t.preview.zoomValue, 258);
    d.Key(Code::ZoomIn);
    EXPECT_EQ(d.slot().ZoomFactor, 2);
    // Not with CTRL, and not while the keys hold a drag.
    EXPECT_FALSE(d.Key(Code::ZoomIn, kCtrlKey));
    // With the keys holding a line drag, ZoomIn leaves the zoom at 2:1.
    d.Keys("L_>");
    d.Key(Code::ZoomIn);
    EXPECT_EQ(d.slot().ZoomFactor, 2);
}

// B and C give the outline tool, and with SHIFT the filled one. The tool window's pressed button
// is the tool's number plus one. A letter that names no tool is refused.
TEST(Keyboard, ToolKeysChooseTheToolAndTheToolWindowFollows) {
    const struct {
        char letter;
        int shift;
        Tool tool;
    } keys[] = {{'S', 0, Tool::Selector}, {'P', 0, Tool::Pencil},
                {'F', 0, Tool::Fill},     {'L', 0, Tool::Line},
                {'B', 0, Tool::Box},      {'B', kShiftKey, Tool::BoxF},
                {'C', 0, Tool::Circle},   {'C', kShiftKey, Tool::CircleF}};
    Driven d;
    for (const auto& k : keys) {
        EXPECT_TRUE(d.Key(Code::Tool, k.shift, false, k.letter));
        EXPECT_EQ(d.state().CurrentTool, k.tool) << k.letter;
        EXPECT_EQ(d.t.toolSelection.pressed, ToolNumber(k.tool) + 1) << k.letter;
    }
    EXPECT_FALSE(d.Key(Code::Tool, 0, false, 'Q'));
}

TEST(Keyboard, KeysWithCtrlOrAltOrWithoutADocumentOrDuringAMouseDragDoNothing) {
    Driven d;
    EXPECT_FALSE(d.Key(Code::Right, kCtrlKey));
    EXPECT_FALSE(d.Key(Code::Tool, kAltKey, false, 'P'));
    EXPECT_EQ(d.slot().KeyCursorX, 0);

    // While the mouse holds a line drag, arrows, Space and tool letters change nothing, and the
    // mouse's release still draws its one-cell line at (1, 1).
    d.state().CurrentTool = Tool::Line;
    d.Down(Centre(1), Centre(1));
    d.Keys(">>_vP");
    EXPECT_EQ(d.slot().KeyCursorX, 0);
    EXPECT_EQ(d.state().CurrentTool, Tool::Line);
    EXPECT_EQ(d.state().KeyButton, 0);
    d.Up(Centre(1), Centre(1));
    EXPECT_EQ(d.window().Image().At(1, 1), raster::kBlack);

    // The queued No answers the close's question, so closing goes ahead, and with no document open
    // the canvas refuses every key.
    d.t.dialogs.answers.push_back(Answer::No);
    d.t.documents.Close(1);
    EXPECT_FALSE(d.Key(Code::Space));
    EXPECT_FALSE(d.Key(Code::Right));
}

}  // namespace
}  // namespace qv::editor
