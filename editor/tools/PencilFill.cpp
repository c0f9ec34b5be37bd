#include "editor/tools/PencilFill.h"

#include "common/raster/Fill.h"

namespace qv::editor {

IconCorners PaintBrush(raster::Bitmap& image, int px, int py, int brushSize, raster::Pixel colour) {
    const int h = brushSize / 2;
    raster::FillRect(image, raster::RectFromCorners(px - h, py - h, px + h, py + h), colour);
    return {px - h, py - h, px + h, py + h};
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
