#pragma once

#include "editor/shell/Editor.h"

namespace qv::editor {

// Redraws icon pixels (x1, y1)-(x2, y2) of the active document's canvas, corners included and in
// any order, clamped to the icon: magnified image, grid, floating selection, selection frame.
void RenderPixelRect(Editor& editor, int x1, int y1, int x2, int y2);

// Combines the active document's grid into the canvas over icon pixels (x1, y1)-(x2, y2),
// ordered and inclusive.
void ApplyGrid(Editor& editor, raster::Bitmap& canvas, int x1, int y1, int x2, int y2);

// Rebuilds the grid of a slot for its zoom and the checked grid type.
void BuildGrid(Editor& editor, int slot);

// Draws the active document's selection frame in invert mode; twice in a row restores the canvas.
void DrawSelectionFrame(Editor& editor);

// The target becomes a copy of the active document's 32 x 32 image.
void CopyImageTo(Editor& editor, raster::Bitmap& target);

}  // namespace qv::editor
