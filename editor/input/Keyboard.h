#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// A key on a document window's canvas, as a value: the keys that draw without a mouse.
enum class CanvasKeyCode {
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Tool,
    ZoomIn,
    ZoomOut,
    NextEntry,
    PreviousEntry,
    PickColour,
    Hotspot
};

struct CanvasKey {
    CanvasKeyCode code = CanvasKeyCode::Space;
    int shift = 0;            // the mask of SHIFT, CTRL and ALT
    bool autoRepeat = false;  // sent again by a key held down
    char letter = 0;          // for Tool: 'S', 'P', 'F', 'L', 'B' or 'C'
};

// A key pressed while the keyboard focus is in a document window. The arrows move the key
// cursor one icon pixel within the current entry; Space presses the left button at the cursor and
// Space again releases it (Shift+Space the right button), so arrows between the two drag; Escape
// ends a key-held drag as a lost mouse does; the tool keys choose S Selector, P Pencil, F Fill,
// L Line, B Box, Shift+B Filled Box, C Circle, Shift+C Filled Circle; ZoomIn and ZoomOut (the
// keys + and -) zoom one step as the zoom control's arrows do, outside a key drag; NextEntry and
// PreviousEntry (Page Down and Page Up) make the next or previous entry current; PickColour (I)
// takes the colour at the cursor as the foreground colour and Hotspot (H) puts a cursor's
// hotspot there, outside a key drag. The others
// make the mouse events
// of the cursor's cell and go through the same dispatcher: at the cell's centre, or for the
// Selector at its top-left corner (press, and moves of a lifted selection) and bottom-right
// corner (moves and release of a rectangle being drawn), so that a rectangle covers both end
// cells. Keys with CTRL or ALT, a repeated Space, and keys while a mouse button is held do
// nothing. True when the key was used.
bool CanvasKeyPress(Editor& editor, int slot, const CanvasKey& key);

}  // namespace qv::editor
