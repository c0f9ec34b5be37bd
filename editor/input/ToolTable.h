#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// What a drag of a tool shows while it lasts.
enum class Trace {
    Adds,       // each move adds to the image (the pencil)
    KeepsLast,  // a rubber band in invert mode: each move erases the last and draws its own
    Frame,      // the selection's frame in invert mode, or the selection moving (the Selector)
    None,       // nothing until the release (the fill)
};

// One tool as the canvas's events use it. The press comes once the drag, its button and its
// colour are taken; the moves are those of the drag's button; the release ends the drag.
struct ToolRow {
    // The pointer over the canvas at (x, y) in canvas pixels.
    Pointer (*pointer)(const EditorState& state, float x, float y);
    Trace trace;
    // Where a press lands in its icon pixel: its centre (0) or the nearest corner (1), as
    // SnapPoint takes them; the keys press and release there too.
    int snap;
    void (*press)(Editor& editor, const CanvasMouse& mouse);
    void (*move)(Editor& editor, const CanvasMouse& mouse);
    void (*release)(Editor& editor, const CanvasMouse& mouse);
};

// The row of a tool.
const ToolRow& ToolOf(Tool tool);

}  // namespace qv::editor
