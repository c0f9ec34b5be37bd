#include "editor/tools/Selector.h"

#include <algorithm>

#include "common/raster/Blit.h"
#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/core/Enabling.h"
#include "editor/tools/Shapes.h"

namespace qv::editor {

namespace {

IconRect ToIconRect(const IconCorners& c) {
    return {c.x1, c.y1, c.x2, c.y2};
}

// How far the span [low, high] runs past [0, size].
int Overshoot(int low, int high, int size) {
    return std::max(0, -low) + std::max(0, high - size);
}

}  // namespace

SelectionState SelectionStateOf(const EditorState& state, const DocumentSlot& slot) {
    const bool dragging = state.DragButton != 0 && state.CurrentTool == kSelector;
    if (slot.SelectionFloating) {
        return dragging ? SelectionState::Moving : SelectionState::Floating;
    }
    if (slot.SelectionActive) return SelectionState::Standing;
    return dragging ? SelectionState::Drawing : SelectionState::None;
}

bool OnSelection(const DocumentSlot& slot, float x, float y) {
    const CanvasRect& r = slot.SelectionRect;
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2 && slot.SelectionActive &&
           slot.SelectionMovable;
}

void GrabSelection(Editor& editor, int button, int shift, float x, float y) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    SnapPoint(slot.ZoomFactor, x, y, 1, slot.GrabX, slot.GrabY);
    state.FloatCopyMode = button == kLeftButton;
    const bool keepCopy = (shift & kShiftKey) != 0;
    if (slot.SelectionFloating) {
        if (!keepCopy) return;
        PutDownSelection(editor, false);
        DrawSelectionFrame(editor);  // the stamp erased it
    } else {
        LiftSelection(editor, keepCopy);
    }
}

void LiftSelection(Editor& editor, bool keepCopy) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    slot.FloatKeepsUnder = false;
    if (!keepCopy) ClearSelectionArea(editor);
    DrawSelectionFrame(editor);
    slot.SelectionFloating = true;
    DrawSelectionFrame(editor);
}

void TrackSelection(Editor& editor, int shift, float x, float y) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    CanvasRect& r = slot.SelectionRect;
    const int right = slot.Window->ImageWidth() * slot.ZoomFactor;
    const int bottom = slot.Window->ImageHeight() * slot.ZoomFactor;
    DrawSelectionFrame(editor);
    if (slot.SelectionFloating) {
        const int gx = slot.GrabX, gy = slot.GrabY;
        SnapPoint(slot.ZoomFactor, x, y, 1, slot.GrabX, slot.GrabY);
        const int dx = slot.GrabX - gx, dy = slot.GrabY - gy;
        // Each axis on its own: a move further past an edge is refused there, the other axis
        // still moves.
        if (Overshoot(r.X1 + dx, r.X2 + dx, right) <= Overshoot(r.X1, r.X2, right)) {
            r.X1 = r.X1 + dx;
            r.X2 = r.X2 + dx;
        }
        if (Overshoot(r.Y1 + dy, r.Y2 + dy, bottom) <= Overshoot(r.Y1, r.Y2, bottom)) {
            r.Y1 = r.Y1 + dy;
            r.Y2 = r.Y2 + dy;
        }
    } else {
        SnapPoint(slot.ZoomFactor, x, y, 1, r.X2, r.Y2);
        if ((shift & kShiftKey) != 0) ConstrainSquare(editor);
    }
    DrawSelectionFrame(editor);
}

IconCorners FinishSelection(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return {};
    DocumentSlot& slot = state.Active();
    CanvasRect& r = slot.SelectionRect;
    const int right = slot.Window->ImageWidth() * slot.ZoomFactor;
    const int bottom = slot.Window->ImageHeight() * slot.ZoomFactor;
    DrawSelectionFrame(editor);
    if (r.X2 < r.X1) std::swap(r.X1, r.X2);
    if (r.Y2 < r.Y1) std::swap(r.Y1, r.Y2);
    r.X1 = std::max<int>(r.X1, 0);
    r.Y1 = std::max<int>(r.Y1, 0);
    r.X2 = std::min<int>(r.X2, right);
    r.Y2 = std::min<int>(r.Y2, bottom);

    IconCorners repaint;
    if (slot.SelectionFloating) {
        if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
        const IconRect& left = slot.SelectionPixels;
        repaint = {left.Left, left.Top, left.Right, left.Bottom};
    } else if (r.X1 != r.X2 && r.Y1 != r.Y2) {
        SnapshotForSelection(editor);
        slot.SelectionActive = true;
        state.FloatCopyMode = true;
        slot.SelectionMovable = right > r.X2 - r.X1 || bottom > r.Y2 - r.Y1;
        DrawSelectionFrame(editor);
        slot.FloatSource = ToIconRect(ConvertSelectionRect(editor, true));
    }
    slot.SelectionPixels = ToIconRect(ConvertSelectionRect(editor, true));
    return repaint;
}

void SnapshotForSelection(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    if (!(slot.SelectionFloating || state.SelectionCommandsEnabled))
        SetSelectionCommandsEnabled(editor, true);
    slot.Window->FloatXorPixels = slot.Window->Image();
    slot.Window->FloatPixels = slot.Window->Image();
}

void ClearSelectionArea(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    const IconCorners c = ConvertSelectionRect(editor, true);
    raster::FillRect(slot.Window->Image(), {c.x1, c.y1, c.x2, c.y2},
                     slot.Window->Document.Cleared());
    MarkImageChanged(slot);
    RefreshIconPreview(editor);
}

void LandSelection(const EditorState& state, const DocumentSlot& slot, raster::Bitmap& target) {
    const int z = slot.ZoomFactor;
    const CanvasRect& r = slot.SelectionRect;
    const int x1 = std::min(r.X1, r.X2) / z, y1 = std::min(r.Y1, r.Y2) / z;
    const int x2 = std::max(r.X1, r.X2) / z, y2 = std::max(r.Y1, r.Y2) / z;
    // The pixels the canvas shows while it floats: what floats is what lands.
    const raster::Bitmap& pixels = FloatingPixels(state, slot);
    if (FloatsOverImage(state, slot)) {
        // A paste lies over the image: its soft edges blend, its transparent pixels leave it.
        for (int y = std::max(y1, 0); y < std::min(y2, target.Height()); ++y) {
            for (int x = std::max(x1, 0); x < std::min(x2, target.Width()); ++x) {
                const auto from = raster::GetPixel(pixels, slot.FloatSource.Left + x - x1,
                                                   slot.FloatSource.Top + y - y1);
                if (from) target.At(x, y) = raster::SourceOver(*from, target.At(x, y));
            }
        }
        return;
    }
    raster::BitBlt(target, x1, y1, x2 - x1, y2 - y1, pixels, slot.FloatSource.Left,
                   slot.FloatSource.Top,
                   state.FloatCopyMode ? raster::RasterOp::Copy : raster::RasterOp::Invert);
}

void PutDownSelection(Editor& editor, bool end) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    if (slot.SelectionActive) DrawSelectionFrame(editor);
    const IconCorners c = ConvertSelectionRect(editor, true);
    // The floating pixels were drawn over the canvas without the grid: it goes back over them.
    ApplyGrid(editor, window.EditIcon, c.x1, c.y1, c.x2 - 1, c.y2 - 1);
    LandSelection(state, slot, window.Image());
    if (end) {
        if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
        slot.SelectionActive = false;
        slot.SelectionFloating = false;
        slot.FloatKeepsUnder = false;
        UpdateRotateEnabled(editor);
        // A standing selection's copy may differ from the image by now (an Undo meanwhile):
        // the canvas shows what landed.
        RenderPixelRect(editor, c.x1, c.y1, c.x2 - 1, c.y2 - 1);
    }
    MarkImageChanged(slot);
    RefreshIconPreview(editor);
}

}  // namespace qv::editor
