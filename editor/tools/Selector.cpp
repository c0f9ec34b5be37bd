/*
 * Handles the Selector tool's selection on the active document: drawing its rectangle, lifting it
 * to float, moving it, landing it in the image and clearing its place. SelectionRect holds canvas
 * units (icon pixels times ZoomFactor), while ConvertSelectionRect gives the icon corners used for
 * image edits. The slot's SelectionActive, SelectionFloating and SelectionMovable flags, with the
 * editor's FloatCopyMode, carry the state from press through moves to release. DrawSelectionFrame
 * is called before a change and again after it.
 */
#include "editor/tools/Selector.h"

#include <algorithm>

#include "common/raster/Blit.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/tools/Shapes.h"

namespace qv::editor {

namespace {

IconRect ToIconRect(const IconCorners& c) {
    return {c.x1, c.y1, c.x2, c.y2};
}

// How far the span [low, high] runs past [0, size].
int Overshoot(int low, int high, int size) {
    // E.g. span [-3, 40] with size 32 gives 3 + 8 = 11; a span lying inside gives 0.
    return std::max(0, -low) + std::max(0, high - size);
}

}  // namespace

SelectionState SelectionStateOf(const EditorState& state, const DocumentSlot& slot) {
    // A held button counts as dragging only with the Selector chosen; a floating selection reports
    // Moving or Floating even though it is also active.
    const bool dragging = state.DragButton != 0 && state.CurrentTool == Tool::Selector;
    if (slot.SelectionFloating) {
        return dragging ? SelectionState::Moving : SelectionState::Floating;
    }
    if (slot.SelectionActive) return SelectionState::Standing;
    return dragging ? SelectionState::Drawing : SelectionState::None;
}

bool OnSelection(const DocumentSlot& slot, float x, float y) {
    const CanvasRect& r = slot.SelectionRect;
    // A selection covering the whole canvas is never marked movable, so presses on it are not
    // grabs.
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2 && slot.SelectionActive &&
           slot.SelectionMovable;
}

void GrabSelection(Editor& editor, int button, int shift, float x, float y) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    // The grab point is snapped to whole icon pixels; TrackSelection measures each move from it.
    SnapPoint(slot.ZoomFactor, x, y, 1, slot.GrabX, slot.GrabY);
    // Only the left button sets copy mode; any other button leaves XOR mode.
    state.FloatCopyMode = button == kLeftButton;
    const bool keepCopy = (shift & kShiftKey) != 0;
    if (slot.SelectionFloating) {
        // Without SHIFT a floating selection is just moved as it is; with SHIFT a copy is stamped
        // into the image and the selection keeps floating.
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
    // Cleared as covered, since the floating selection will sit over the place.
    if (!keepCopy) ClearSelectionArea(editor, true);
    DrawSelectionFrame(editor);
    slot.SelectionFloating = true;
    DrawSelectionFrame(editor);
}

void TrackSelection(Editor& editor, int shift, float x, float y) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    CanvasRect& r = slot.SelectionRect;
    // Canvas extent in canvas units, e.g. a 32-pixel-wide image at zoom 8 gives 256.
    const int right = slot.Window->ImageWidth() * slot.ZoomFactor;
    const int bottom = slot.Window->ImageHeight() * slot.ZoomFactor;
    DrawSelectionFrame(editor);
    if (slot.SelectionFloating) {
        const int gx = slot.GrabX, gy = slot.GrabY;
        SnapPoint(slot.ZoomFactor, x, y, 1, slot.GrabX, slot.GrabY);
        // E.g. with right 256 and X1 at -16: dx +8 gives overshoot 8, not more than 16, so X
        // moves; dx -8 gives 24 and X stays.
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
        // While drawing, only the free corner X2, Y2 follows; X1, Y1 stays where the press put it.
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
    // Corners are put in order, then clipped to the canvas, e.g. a drag from (200, 40) to (-10,
    // 10) ends as (0, 10)-(200, 40).
    if (r.X2 < r.X1) std::swap(r.X1, r.X2);
    if (r.Y2 < r.Y1) std::swap(r.Y1, r.Y2);
    r.X1 = std::max<int>(r.X1, 0);
    r.Y1 = std::max<int>(r.Y1, 0);
    r.X2 = std::min<int>(r.X2, right);
    r.Y2 = std::min<int>(r.Y2, bottom);

    IconCorners repaint;
    if (slot.SelectionFloating) {
        if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
        // SelectionPixels still holds the place from before this drag, as it is overwritten only
        // below, so it names the area the moved selection left.
        const IconRect& left = slot.SelectionPixels;
        repaint = {left.Left, left.Top, left.Right, left.Bottom};
    } else if (r.X1 != r.X2 && r.Y1 != r.Y2) {
        // Only a rectangle with both width and height non-zero becomes a selection; a zero-size
        // one still updates SelectionPixels below.
        SnapshotForSelection(editor);
        slot.SelectionActive = true;
        state.FloatCopyMode = true;
        // Movable unless it spans the whole canvas both ways, e.g. 256 by 256 on a 256 by 256
        // canvas.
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
    // Enabled only when neither floating nor already enabled.
    if (!(slot.SelectionFloating || state.SelectionCommandsEnabled))
        SetSelectionCommandsEnabled(editor, true);
    slot.Window->FloatXorPixels = slot.Window->Image();
    slot.Window->FloatPixels = slot.Window->Image();
}

void ClearSelectionArea(Editor& editor, bool covered) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    const IconCorners c = ConvertSelectionRect(editor, true);
    const raster::Pixel cleared = slot.Window->Document.Cleared();
    // Drawn again, the frame's edge with it, unless the lifted selection covers the place.
    EditImage(
        slot,
        [&](raster::Bitmap& image) {
            raster::FillRect(image, {c.x1, c.y1, c.x2, c.y2}, cleared);
            // E.g. covered corners (4, 4)-(12, 12) report (4, 4)-(11, 11) as the changed area.
            return covered ? IconCorners{c.x1, c.y1, c.x2 - 1, c.y2 - 1} : c;
        },
        covered ? DocumentChange::Canvas::Covered : DocumentChange::Canvas::Render);
}

void PutDownSelection(Editor& editor, bool end, DocumentChange::Canvas canvas) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    // The frame comes off before the pixels land.
    if (slot.SelectionActive) DrawSelectionFrame(editor);
    const IconCorners c = ConvertSelectionRect(editor, true);
    // A selection that stays is drawn again with its frame's edge, when asked.
    const bool stays = !end && canvas == DocumentChange::Canvas::Render;
    const IconCorners area = stays ? c : IconCorners{c.x1, c.y1, c.x2 - 1, c.y2 - 1};
    // An ended selection is gone from the canvas before it is told, which then shows what landed
    // (a standing selection's copy may differ from the image by now, after an Undo); how it lands
    // (over the image or in its place) is kept until it has landed.
    if (end) {
        if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
        slot.SelectionActive = false;
        slot.SelectionFloating = false;
        UpdateRotateEnabled(editor);
    }
    EditImage(
        slot,
        [&](raster::Bitmap& image) {
            LandSelection(state, slot, image);
            return area;
        },
        end ? DocumentChange::Canvas::Render : canvas);
    if (end) slot.FloatKeepsUnder = false;
}

}  // namespace qv::editor
