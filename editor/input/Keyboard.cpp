/*
 * Turns the canvas's drawing keys into the mouse events the core already takes, so a key-driven
 * drag runs through the same tool code as a mouse one. The arrows move a key cursor over image
 * pixels and send a move, Space presses and then releases a button held by the key, and letters,
 * zoom, pick and entry keys call their commands. state.KeyButton holds the key's button, kept
 * apart from a drag the mouse itself started (state.DragButton). A false return leaves the key for
 * the widget to pass on.
 */
#include "editor/input/Keyboard.h"

#include <algorithm>
#include <cmath>

#include "editor/canvas/Canvas.h"
#include "editor/edit/Entries.h"
#include "editor/edit/IconCommands.h"
#include "editor/input/Mouse.h"
#include "editor/input/ToolTable.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

// Which point of the key cursor's cell an event is sent from; snapping tools need a corner, the
// others the cell itself.
enum class Corner { Centre, TopLeft, BottomRight };

// Where the key cursor's cell gives its mouse events. A quarter canvas pixel inside the cell's
// top-left corner: the snapping takes it for the corner, the selection's hit test for the cell.
CanvasMouse AtCursor(const DocumentSlot& slot, int button, int shift, Corner corner) {
    // Positions are canvas pixels at the zoom: at zoom 8 the cell (3, 2) gives (24.25, 16.25)
    // top-left, (32, 24) bottom-right and (28, 20) centre; at zoom 1 the centre is (3, 2).
    const float z = slot.ZoomFactor;
    const float x = slot.KeyCursorX * z, y = slot.KeyCursorY * z;
    switch (corner) {
        case Corner::TopLeft:
            return {button, shift, x + 0.25f, y + 0.25f};
        case Corner::BottomRight:
            return {button, shift, x + z, y + z};
        case Corner::Centre:
            break;
    }
    // The middle canvas pixel of the cell: at 1:1 the cell's own, as a half would round into the
    // next one.
    const float middle = std::floor(z / 2);
    return {button, shift, x + middle, y + middle};
}

// A snapping tool follows the cell's far corner so the rectangle takes in the whole cell, except a
// moving selection, which is carried by its top-left.
Corner MoveCorner(const EditorState& state, const DocumentSlot& slot) {
    if (ToolOf(state.CurrentTool).snap == 0) return Corner::Centre;
    return SelectionStateOf(state, slot) == SelectionState::Moving ? Corner::TopLeft
                                                                   : Corner::BottomRight;
}

// Uses the active slot; CanvasKeyPress has already made sure slotNumber is that slot.
bool MoveCursor(Editor& editor, int slotNumber, int dx, int dy, int shift) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    // Called before the move and again after it, once with the old cell and once with the new.
    ShowKeyCursorCell(editor);
    const DocumentWindow& window = *slot.Window;
    // Clamped to the image: at an edge the cursor stays put, but the move is still sent.
    slot.KeyCursorX = std::clamp(slot.KeyCursorX + dx, 0, window.ImageWidth() - 1);
    slot.KeyCursorY = std::clamp(slot.KeyCursorY + dy, 0, window.ImageHeight() - 1);
    CanvasMouseMove(editor, slotNumber,
                    AtCursor(slot, state.KeyButton, shift, MoveCorner(state, slot)));
    // The move shows the cursor's pixel; the cursor itself shows until the mouse moves.
    ShowPixelPosition(editor, slot.KeyCursorX, slot.KeyCursorY);
    slot.KeyCursorShown = true;
    ShowKeyCursorCell(editor);
    return true;
}

// Space toggles: with no key button held it presses, otherwise it releases the held button.
bool PressOrRelease(Editor& editor, int slotNumber, int shift) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    if (state.KeyButton == 0) {
        // Shift+Space presses the right button; the Shift is not passed on with the event.
        const int button = (shift & kShiftKey) != 0 ? kRightButton : kLeftButton;
        const Corner corner =
            ToolOf(state.CurrentTool).snap == 1 ? Corner::TopLeft : Corner::Centre;
        CanvasMouseDown(editor, slotNumber, AtCursor(slot, button, 0, corner));
        // Held by the key from here on: a press while KeyButton is set is the mouse's.
        if (state.DragButton == button) state.KeyButton = button;
        return true;
    }
    const int button = state.KeyButton;
    // Cleared before the release is sent.
    state.KeyButton = 0;
    const Corner corner =
        ToolOf(state.CurrentTool).snap == 1 ? Corner::BottomRight : Corner::Centre;
    CanvasMouseUp(editor, slotNumber, AtCursor(slot, button, 0, corner));
    return true;
}

// The letter is Qt's key code, which for letters is the upper-case character; Shift picks the
// filled Box and Circle only.
bool ChooseTool(Editor& editor, char letter, int shift) {
    const bool filled = (shift & kShiftKey) != 0;
    Tool tool;
    switch (letter) {
        case 'S':
            tool = Tool::Selector;
            break;
        case 'P':
            tool = Tool::Pencil;
            break;
        case 'F':
            tool = Tool::Fill;
            break;
        case 'L':
            tool = Tool::Line;
            break;
        case 'B':
            tool = filled ? Tool::BoxF : Tool::Box;
            break;
        case 'C':
            tool = filled ? Tool::CircleF : Tool::Circle;
            break;
        default:
            return false;
    }
    // Goes through the same path as a tool-box click; the tool box's buttons take the tool's
    // number plus one.
    ToolButtonClick(editor, ToolKeys()[ToolNumber(tool)].key);
    if (editor.state.ToolBoxShown) editor.ports.toolSelection.PressButton(ToolNumber(tool) + 1);
    return true;
}

}  // namespace

bool CanvasKeyPress(Editor& editor, int slotNumber, const CanvasKey& key) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || slotNumber != state.ActiveDocument) return false;
    // Ctrl and Alt combinations are always left to the widget.
    if ((key.shift & (kCtrlKey | kAltKey)) != 0) return false;
    // A drag of the mouse's own: the keys wait for its release.
    if (state.DragButton != 0 && state.KeyButton == 0) return true;
    switch (key.code) {
        case CanvasKeyCode::Left:
            return MoveCursor(editor, slotNumber, -1, 0, key.shift);
        case CanvasKeyCode::Right:
            return MoveCursor(editor, slotNumber, 1, 0, key.shift);
        case CanvasKeyCode::Up:
            return MoveCursor(editor, slotNumber, 0, -1, key.shift);
        case CanvasKeyCode::Down:
            return MoveCursor(editor, slotNumber, 0, 1, key.shift);
        case CanvasKeyCode::Space:
            // A held Space's auto-repeats are swallowed, or they would press and release in turn.
            return key.autoRepeat || PressOrRelease(editor, slotNumber, key.shift);
        case CanvasKeyCode::Escape:
            // Escape only cancels a drag held by the key; any other Escape is passed on.
            if (state.KeyButton == 0) return false;
            state.KeyButton = 0;
            CanvasMouseLost(editor, slotNumber);
            return true;
        case CanvasKeyCode::Tool:
            // While the key holds a button the tool cannot change, and the letter is passed on.
            return state.KeyButton == 0 && ChooseTool(editor, key.letter, key.shift);
        case CanvasKeyCode::ZoomIn:
        case CanvasKeyCode::ZoomOut:
            if (state.KeyButton == 0) StepZoom(editor, key.code == CanvasKeyCode::ZoomIn ? 1 : -1);
            return true;
        case CanvasKeyCode::PickColour:
        case CanvasKeyCode::Hotspot:
            if (state.KeyButton != 0 ||
                (key.code == CanvasKeyCode::Hotspot && !state.Active().Window->Document.Cursor())) {
                return true;
            }
            // At the key cursor while it shows; otherwise the pick waits for a click, as the
            // menu item's does.
            if (state.Active().KeyCursorShown) {
                DocumentSlot& slot = state.Active();
                TakePick(editor,
                         key.code == CanvasKeyCode::PickColour ? CanvasPick::Colour
                                                               : CanvasPick::Hotspot,
                         kLeftButton, slot.KeyCursorX, slot.KeyCursorY);
            } else {
                IconCommand(editor, key.code == CanvasKeyCode::PickColour
                                        ? item::IconPickColour.index
                                        : item::IconHotspot.index);
            }
            return true;
        case CanvasKeyCode::NextEntry:
        case CanvasKeyCode::PreviousEntry:
            if (state.KeyButton == 0)
                StepEntry(editor, key.code == CanvasKeyCode::NextEntry ? 1 : -1);
            return true;
    }
    // Reached only by a code not listed above.
    return false;
}

}  // namespace qv::editor
