#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// The pencil: the brush square (1 x 1, 3 x 3 or 5 x 5) centred on icon pixel (px, py), painted
// in the colour into the image. Returns the square, unclipped.
IconCorners PaintBrush(raster::Bitmap& image, int px, int py, int brushSize, raster::Pixel colour);

// The pencil's stroke between two mouse positions: the brush square painted at every point of
// the line from (x1, y1) to (x2, y2), both ends included. Returns the squares' bounds, unclipped.
IconCorners PaintLine(raster::Bitmap& image, int x1, int y1, int x2, int y2, int brushSize,
                      raster::Pixel colour);

// The fill: the 4-connected area of the seed pixel's colour (its alpha included, every
// transparent pixel one colour whatever it hides) takes the colour. False, with nothing changed,
// when the seed lies outside the image.
bool FloodFill(raster::Bitmap& image, int sx, int sy, raster::Pixel colour);

}  // namespace qv::editor
