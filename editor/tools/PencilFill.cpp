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
    // Filled on a copy, then only the pixels that took the colour and had the seed's colour
    // change.
    raster::Bitmap filled = image;
    raster::FloodFillSurface(filled, sx, sy, *seed, colour);
    for (int i = 0; i < image.Height(); ++i) {
        for (int j = 0; j < image.Width(); ++j) {
            if (filled.At(j, i) != image.At(j, i) && image.At(j, i) == *seed)
                image.At(j, i) = filled.At(j, i);
        }
    }
    return true;
}

}  // namespace qv::editor
