#include "editor/tools/PencilFill.h"

#include <cmath>

#include "common/raster/Fill.h"
#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"

namespace qv::editor {

IconCorners PaintBrush(Editor& editor, int px, int py) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return {};
    DocumentWindow& window = *state.Active().Window;
    const int h = state.BrushHalfWidth = state.BrushSize / 2;
    const raster::Pixel colour = window.CanvasPen.colour;
    raster::FillRect(window.Image(), raster::RectFromCorners(px - h, py - h, px + h, py + h),
                     colour);

    const int cell = window.CellSize;
    const raster::Rect square{cell * (px - h), cell * (py - h), cell * (px + h + 1),
                              cell * (py + h + 1)};
    raster::FillRect(window.EditIcon, square, colour);
    ApplyGrid(editor, window.EditIcon, px - h, py - h, px + h + 1, py + h + 1);
    ShowCanvasArea(editor, square);
    RefreshIconPreview(editor);
    return {px - h, py - h, px + h, py + h};
}

void FloodFill(Editor& editor, float x, float y, IconCorners& area) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentWindow& window = *state.Active().Window;
    const int z = state.Active().ZoomFactor;
    // The range test takes absolute values: a release up to a canvas's width left of or above
    // it still fills, from the nearest icon pixel's row or column when the seed rounds into it.
    const float width = static_cast<float>(window.ImageWidth() * z);
    const float height = static_cast<float>(window.ImageHeight() * z);
    if (std::fabs(x) > width || std::fabs(y) > height) return;

    editor.ports.mainWindow.SetBusy(true);
    const int sx = IconPixelAt(x, z), sy = IconPixelAt(y, z);
    raster::Bitmap& image = window.Image();
    if (const auto seed = raster::GetPixel(image, sx, sy)) {
        // Filled on a copy, then only the pixels that took the colour and had the seed's
        // colour change.
        raster::Bitmap filled = image;
        raster::FloodFillSurface(filled, sx, sy, *seed, window.CanvasPen.colour);
        for (int i = 0; i < image.Height(); ++i) {
            for (int j = 0; j < image.Width(); ++j) {
                if (filled.At(j, i) != image.At(j, i) && image.At(j, i) == *seed)
                    image.At(j, i) = filled.At(j, i);
            }
        }
    }
    editor.ports.mainWindow.SetBusy(false);
    area.x2 = window.ImageWidth() - 1;
    area.y2 = window.ImageHeight() - 1;
}

}  // namespace qv::editor
