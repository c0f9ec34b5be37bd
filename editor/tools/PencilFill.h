#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// The pencil: the brush square (1 x 1, 3 x 3 or 5 x 5) centred on icon pixel (px, py), painted in
// the drawing colour into the image and straight onto the canvas, the grid re-applied over it,
// the preview brought up to date. No repaint from the image. Returns the square, unclipped.
IconCorners PaintBrush(Editor& editor, int px, int py);

// The fill at a release position in canvas pixels: the 4-connected area of the seed pixel's
// colour takes the drawing colour. Sets area's right and bottom corner to the image's last column
// and row when it got as far as filling; a release too far off the canvas leaves area as it was.
void FloodFill(Editor& editor, float x, float y, IconCorners& area);

}  // namespace qv::editor
