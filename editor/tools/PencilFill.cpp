#include "editor/tools/PencilFill.h"

#include <algorithm>

#include "common/raster/Draw.h"
#include "common/raster/Fill.h"

namespace qv::editor {

IconCorners PaintBrush(raster::Bitmap& image, int px, int py, int brushSize, raster::Pixel colour) {
    const int h = brushSize / 2;
    raster::FillRect(image, raster::RectFromCorners(px - h, py - h, px + h, py + h), colour);
    return {px - h, py - h, px + h, py + h};
}

IconCorners PaintLine(raster::Bitmap& image, int x1, int y1, int x2, int y2, int brushSize,
                      raster::Pixel colour) {
    const int h = brushSize / 2;
    // Only the points whose square reaches the image: a drag may run far off it.
    const raster::Rect centres{-h, -h, image.Width() + h, image.Height() + h};
    raster::LinePoints(x1, y1, x2, y2, centres,
                       [&](int x, int y, int) { PaintBrush(image, x, y, brushSize, colour); });
    PaintBrush(image, x2, y2, brushSize, colour);  // the line leaves its end point out
    return {std::min(x1, x2) - h, std::min(y1, y2) - h, std::max(x1, x2) + h, std::max(y1, y2) + h};
}

bool FloodFill(raster::Bitmap& image, int sx, int sy, raster::Pixel colour) {
    const auto seed = raster::GetPixel(image, sx, sy);
    if (!seed) return false;
    // The surface fill changes only pixels of the seed's colour, alpha included; transparent
    // pixels are one surface, as none of them shows its colour.
    raster::FloodFillSurface(image, sx, sy, *seed, colour);
    return true;
}

}  // namespace qv::editor
