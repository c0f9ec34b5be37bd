#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// The three mouse events of a document window's canvas; slot is the window's own slot. A press
// during a drag held by the keys ends that drag first, as CanvasMouseLost does.
void CanvasMouseDown(Editor& editor, int slot, const CanvasMouse& mouse);
void CanvasMouseMove(Editor& editor, int slot, const CanvasMouse& mouse);
void CanvasMouseUp(Editor& editor, int slot, const CanvasMouse& mouse);
// The canvas lost the mouse while a button was held (a dialog, a command, a lost grab, its
// document no longer active or minimised), or the keys' held button: the drag ends there. A pencil
// stroke keeps what it drew and a moved selection stays where it is; a rubber band or a frame being
// drawn goes and nothing is drawn for it. The release that follows, and every move until the next
// press, are ignored.
void CanvasMouseLost(Editor& editor, int slot);

// A modern document's view scrolled or changed its size (SetCanvasView): a rubber band or a
// frame being drawn shows again over the canvas drawn anew.
void CanvasViewChanged(Editor& editor, int slot, const raster::Rect& shown, int roomWidth,
                       int roomHeight);

// Sets the drawing colour of this press from the palette: foreground for the left button,
// background for the right.
void ChooseDrawingColour(Editor& editor, int button);
void ShowPixelPosition(Editor& editor, int px, int py);
void UpdateCanvasPointer(Editor& editor, float x, float y);

}  // namespace qv::editor
