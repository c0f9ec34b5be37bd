#include "editor/edit/Transforms.h"

#include <algorithm>
#include <utility>

#include "editor/canvas/Canvas.h"
#include "editor/canvas/Geometry.h"
#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/edit/Undo.h"
#include "editor/tools/Selector.h"

namespace qv::editor {

namespace {

// Applies change to the selection's area of both content copies.
template <typename Change>
void ChangeContent(DocumentWindow& window, const IconRect& area, Change change) {
    for (raster::Bitmap* copy : {&window.FloatXorPixels, &window.FloatPixels}) {
        const raster::Rect inside =
            raster::Intersect({area.Left, area.Top, area.Right, area.Bottom}, copy->Bounds());
        if (!inside.Empty()) change(*copy, inside);
    }
}

// A modern entry's selection turned whole, 0 right and 1 left: its w x h picture floats as an
// h x w one at the same top-left corner, however far past the entry that reaches, so that turning
// back gives the picture back exactly; the entry clips it only where it lands. A standing
// selection is lifted first.
void TurnWhole(Editor& editor, int index) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    if (!slot.SelectionActive) return;
    DocumentWindow& window = *slot.Window;
    const IconCorners place = ConvertSelectionRect(editor, true);
    if (slot.SelectionFloating) {
        TakeShownUndoSnapshot(editor);
    } else {
        TakeUndoSnapshot(editor);
        LiftSelection(editor, false);
    }
    DrawSelectionFrame(editor);  // erased: it is drawn anew around the turned picture
    const IconRect s = slot.FloatSource;
    const int w = s.Right - s.Left, h = s.Bottom - s.Top;
    for (raster::Bitmap* copy : {&window.FloatPixels, &window.FloatXorPixels}) {
        raster::Bitmap turned(h, w, window.Document.Blank());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto pixel = raster::GetPixel(*copy, s.Left + x, s.Top + y);
                if (!pixel) continue;
                if (index == 0) {
                    turned.At(h - 1 - y, x) = *pixel;
                } else {
                    turned.At(y, w - 1 - x) = *pixel;
                }
            }
        }
        *copy = std::move(turned);
    }
    const int z = slot.ZoomFactor;
    slot.FloatSource = {0, 0, h, w};
    slot.SelectionPixels = {place.x1, place.y1, place.x1 + h, place.y1 + w};
    slot.SelectionRect = {place.x1 * z, place.y1 * z, (place.x1 + h) * z, (place.y1 + w) * z};
    slot.SelectionMovable = true;
    if (state.SelectionCommandsEnabled) SetSelectionCommandsEnabled(editor, false);
    // The place it had and the one it takes.
    FloatingChanged(slot, {place.x1, place.y1, std::max(place.x2, place.x1 + h) - 1,
                           std::max(place.y2, place.y1 + w) - 1});
}

}  // namespace

void InvertSelection(Editor& editor) {
    if (!editor.state.ActiveOpen()) return;
    TakeUndoSnapshot(editor);
    DocumentSlot& slot = editor.state.Active();
    ChangeContent(*slot.Window, slot.FloatSource, [](raster::Bitmap& b, const raster::Rect& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                b.At(x, y) = raster::Inverted(b.At(x, y));
        }
    });
    PutDownSelection(editor, false, DocumentChange::Canvas::Render);
}

void FlipSelection(Editor& editor, int index) {
    if (!editor.state.ActiveOpen() || (index != 0 && index != 1)) return;
    TakeUndoSnapshot(editor);
    DocumentSlot& slot = editor.state.Active();
    ChangeContent(
        *slot.Window, slot.FloatSource, [index](raster::Bitmap& b, const raster::Rect& r) {
            if (index == 0) {
                for (int y = r.top; y < r.bottom; ++y)
                    std::reverse(&b.At(r.left, y), &b.At(r.left, y) + (r.right - r.left));
            } else {
                for (int top = r.top, bottom = r.bottom - 1; top < bottom; ++top, --bottom) {
                    std::swap_ranges(&b.At(r.left, top), &b.At(r.left, top) + (r.right - r.left),
                                     &b.At(r.left, bottom));
                }
            }
        });
    if (slot.SelectionFloating) {
        FloatingChanged(slot, ConvertSelectionRect(editor, false));
    } else {
        PutDownSelection(editor, false, DocumentChange::Canvas::Render);
    }
}

void RotateSelection(Editor& editor, int index) {
    if (!editor.state.ActiveOpen() || (index != 0 && index != 1)) return;
    if (editor.state.ActiveModern()) {
        TurnWhole(editor, index);
        return;
    }
    TakeUndoSnapshot(editor);
    editor.ports.mainWindow.SetBusy(true);
    DocumentSlot& slot = editor.state.Active();
    DocumentWindow& window = *slot.Window;
    const IconRect s = slot.FloatSource;
    const int w = s.Right - s.Left;
    const raster::Bitmap& source = window.FloatXorPixels;
    const raster::Pixel blank = window.Document.Blank();
    // One repaint over the selection and the turned square, which may reach below it (right)
    // or above it (left): the frame is drawn once.
    const int top = index == 0 ? s.Top : std::min<int>(s.Top, s.Bottom - w);
    const int bottom = index == 0 ? std::max<int>(s.Bottom, s.Top + w) : s.Bottom;
    EditImage(slot, [&](raster::Bitmap& image) {
        for (int i = 0; i < w; ++i) {
            for (int j = 0; j < w; ++j) {
                const int sx = s.Left + j, sy = s.Top + i;
                const raster::Pixel c = source.Contains(sx, sy) ? source.At(sx, sy) : blank;
                const int tx = index == 0 ? s.Right - 1 - i : s.Left + i;
                const int ty = index == 0 ? s.Top + j : s.Bottom - 1 - j;
                if (image.Contains(tx, ty)) image.At(tx, ty) = c;
            }
        }
        return IconCorners{s.Left, top, s.Right, bottom};
    });
    SnapshotForSelection(editor);
    editor.ports.mainWindow.SetBusy(false);
}

}  // namespace qv::editor
