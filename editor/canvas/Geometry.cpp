/*
 * Converts canvas positions at the logical zoom to icon pixels, for single points, for snapped
 * points and for the active selection.
 */
#include "editor/canvas/Geometry.h"

#include <utility>

#include "common/Units.h"

namespace qv::editor {

int IconPixelAt(float v, int z) {
    return IntDiv(static_cast<int>(Nearest(v)), z);
}

void SnapPoint(int z, float x, float y, int mode, int& sx, int& sy) {
    auto snap = [&](float v) {
        const int n = Nearest(v);
        const int b = IntDiv(n, z), d = SignedMod(n, z);
        // Example with z = 8 and x = 13.4: n = 13, b = 1, d = 5. Mode 0 gives 8 + 4 = 12; mode 1
        // gives 16, since 5 >= 4.
        if (mode == 0) return z * b + z / 2;
        return d >= z / 2.0 ? z * (b + 1) : z * b;
    };
    if (mode != 0 && mode != 1) return;
    sx = snap(x);
    sy = snap(y);
}

IconCorners ConvertSelectionRect(Editor& editor, bool normalise) {
    // With no open active document the corners are all zero.
    if (!editor.state.ActiveOpen()) return {};
    const DocumentSlot& slot = editor.state.Active();
    const int z = slot.ZoomFactor;
    const CanvasRect& r = slot.SelectionRect;
    IconCorners corners{r.X1 / z, r.Y1 / z, r.X2 / z, r.Y2 / z};
    if (normalise) {
        if (corners.x2 < corners.x1) std::swap(corners.x1, corners.x2);
        if (corners.y2 < corners.y1) std::swap(corners.y1, corners.y2);
    }
    return corners;
}

}  // namespace qv::editor
