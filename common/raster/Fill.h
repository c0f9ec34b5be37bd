#pragma once

#include "common/raster/Bitmap.h"

namespace qv::raster {

// ExtFloodFill with FLOODFILLSURFACE: every pixel of colour surface that is connected to (x, y)
// through left, right, upper or lower neighbours of that colour takes the colour fill.
// Diagonal neighbours do not connect. Words are compared whole: where the top byte is an
// alpha, a pixel of another transparency is another colour. Returns false, changing nothing, when
// (x, y) lies outside the bitmap or does not have the surface colour.
bool FloodFillSurface(Bitmap& bitmap, int x, int y, Pixel surface, Pixel fill);

}  // namespace qv::raster
