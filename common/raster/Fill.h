#pragma once

#include "common/raster/Bitmap.h"

namespace qv::raster {

// ExtFloodFill with FLOODFILLSURFACE: every pixel of colour surface that is connected to (x, y)
// through left, right, upper or lower neighbours of that colour takes the colour fill.
// Diagonal neighbours do not connect. Words are compared whole: where the top byte is an
// alpha, a pixel of another transparency is another colour, but every pixel of alpha 0 is the
// same one whatever colour it hides (a fill of alpha 0 over such a surface changes nothing).
// Returns false, changing nothing, when (x, y) lies outside the bitmap or does not have the
// surface colour.
bool FloodFillSurface(Bitmap& bitmap, int x, int y, Pixel surface, Pixel fill);

}  // namespace qv::raster
