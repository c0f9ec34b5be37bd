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
    const int h = state.BrushHalfWidth = static_cast<std::int16_t>(state.BrushSize / 2);
    const raster::Pixel colour = window.CanvasPen.colour;
    raster::FillRect(window.Pic_Image, raster::RectFromCorners(px - h, py - h, px + h, py + h),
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
    const float extent = static_cast<float>(kIconSize * z);
    if (std::fabs(x) > extent || std::fabs(y) > extent) return;

    editor.ports.mainWindow.SetBusy(true);
    const int sx = IconPixelAt(x, z), sy = IconPixelAt(y, z);
    if (const auto seed = raster::GetPixel(window.Pic_Image, sx, sy)) {
        window.Pic_Work = window.Pic_Image;
        raster::FloodFillSurface(window.Pic_Work, sx, sy, *seed, window.CanvasPen.colour);
        window.Pic_Mask = window.Pic_Image;
        for (int i = 0; i < kIconSize; ++i) {
            for (int j = 0; j < kIconSize; ++j) {
                if (window.Pic_Work.At(j, i) != window.Pic_Image.At(j, i) &&
                    window.Pic_Mask.At(j, i) == *seed) {
                    window.Pic_Image.At(j, i) = window.Pic_Work.At(j, i);
                }
            }
        }
    }
    editor.ports.mainWindow.SetBusy(false);
    area.x2 = kIconSize - 1;
    area.y2 = kIconSize - 1;
}

}  // namespace qv::editor
