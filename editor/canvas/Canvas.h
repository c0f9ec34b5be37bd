#pragma once

#include "editor/canvas/Geometry.h"
#include "editor/core/Editor.h"

namespace qv::editor {

// The canvas bitmap's pixel for a logical canvas coordinate c at zoom z: the same icon pixel and
// the same share of it, so the bitmap may hold more pixels per icon pixel than the zoom (a
// screen at 150 % gets 12 for 8:1). With cell equal to z it is c itself.
int CanvasPixel(int c, int z, int cell);

// Sizes a slot's canvas bitmap for its zoom at its screen's scale: CellSize pixels per icon
// pixel, the zoom times the scale rounded down, so every icon pixel is the same whole block and
// the canvas fits the logical size the window gives it. It holds the cells of the whole entry,
// or of a modern document those its view shows. Blank until rendered.
void SizeCanvas(Editor& editor, int slot);

// Where the canvas bitmap stands on the whole canvas, in the bitmap's pixels: every position the
// canvas routines and the views speak of is on the whole canvas, and the bitmap's pixel is that
// position less the bounds' top-left corner.
raster::Rect CanvasBounds(const DocumentWindow& window);

// A modern document's view tells what it shows of the canvas (logical pixels of the drawing
// area) and the room it has for the drawing area without scroll bars. The canvas bitmap then
// holds the cells shown, drawn again when they change (for the active document): then true.
bool SetCanvasView(Editor& editor, int slot, const raster::Rect& shown, int roomWidth,
                   int roomHeight);

// The screen's scale for a slot's canvas (device pixels per logical pixel), from its view. A
// change sizes the canvas again and, for the active document, renders it.
void SetCanvasScale(Editor& editor, int slot, double scale);

// Redraws icon pixels (x1, y1)-(x2, y2) of the active document's canvas, corners included and in
// any order, clamped to the icon: magnified image, grid, floating selection, selection frame.
void RenderPixelRect(Editor& editor, int x1, int y1, int x2, int y2);

// The canvas's listener of the active document: changed pixels drawn again over their area
// (icon pixels, corners included, in any order) as the change says, every entry's change drawn
// whole on a canvas of the current entry's size.
void ShowDocumentChange(Editor& editor, const DocumentChange& change);

// Icon pixels painted in one colour shown on the canvas (the pencil's stroke): an opaque colour
// straight into their cells, without a repaint from the image, and the grid over them.
void PaintCanvasCells(Editor& editor, const IconCorners& cells, raster::Pixel colour);

// Redraws the whole of the active document's canvas.
void RenderWholeCanvas(Editor& editor);

// Combines the active document's grid into the canvas over icon pixels (x1, y1)-(x2, y2),
// ordered and inclusive, while the grid is on and its cells are large enough to show it; the
// platform's clipping keeps it inside the canvas.
void ApplyGrid(Editor& editor, raster::Bitmap& canvas, int x1, int y1, int x2, int y2);

// Draws the active document's selection frame in invert mode; twice in a row restores the canvas.
void DrawSelectionFrame(Editor& editor);

// Tells the active document's view that this area of its canvas changed (canvas pixels at the
// bitmap's scale, clipped to what the bitmap holds; right and bottom exclusive).
void ShowCanvasArea(Editor& editor, const raster::Rect& area);

// The device pixels the key cursor's frame takes around its cell.
inline constexpr int kKeyCursorMargin = 4;

// Tells the active document's view to draw its key cursor's cell again, with the frame the view
// draws around it while KeyCursorShown, or without.
void ShowKeyCursorCell(Editor& editor);

// The pixels of a floating selection, as the canvas shows them and as they land.
const raster::Bitmap& FloatingPixels(const EditorState& state, const DocumentSlot& slot);
// Whether a floating selection lies over the image (source over) on the canvas and where it
// lands: a paste into a modern document, in copy mode. Otherwise it replaces the image's pixels
// or, in XOR mode, combines with them.
bool FloatsOverImage(const EditorState& state, const DocumentSlot& slot);

// Lands a slot's selection pixels on target (its image or a copy of it) where the selection
// stands, combined as the current float mode says.
void LandSelection(const EditorState& state, const DocumentSlot& slot, raster::Bitmap& target);

// A modern document's current entry as it will be, what floats landed; a classic document's
// image as it is (its previews never showed what floats).
raster::Bitmap ImageAsItWillBe(const EditorState& state, const DocumentSlot& slot);

// The target becomes a copy of the active document's image as it will be.
void CopyImageTo(Editor& editor, raster::Bitmap& target);

}  // namespace qv::editor
