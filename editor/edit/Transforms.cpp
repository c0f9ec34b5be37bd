#include "editor/edit/Transforms.h"

#include <algorithm>
#include <utility>

#include "editor/canvas/Canvas.h"
#include "editor/canvas/Geometry.h"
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
    PutDownSelection(editor, false);
    const IconRect& s = slot.FloatSource;
    RenderPixelRect(editor, s.Left, s.Top, s.Right, s.Bottom);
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
    const IconCorners c = ConvertSelectionRect(editor, false);
    if (!slot.SelectionFloating) PutDownSelection(editor, false);
    RenderPixelRect(editor, c.x1, c.y1, c.x2, c.y2);
}

void RotateSelection(Editor& editor, int index) {
    if (!editor.state.ActiveOpen() || (index != 0 && index != 1)) return;
    TakeUndoSnapshot(editor);
    editor.ports.mainWindow.SetBusy(true);
    DocumentSlot& slot = editor.state.Active();
    DocumentWindow& window = *slot.Window;
    const IconRect s = slot.FloatSource;
    const int w = s.Right - s.Left;
    const raster::Bitmap& source = window.FloatXorPixels;
    const raster::Pixel blank = window.Document.Blank();
    raster::Bitmap& image = window.Image();
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < w; ++j) {
            const int sx = s.Left + j, sy = s.Top + i;
            const raster::Pixel c = source.Contains(sx, sy) ? source.At(sx, sy) : blank;
            const int tx = index == 0 ? s.Right - 1 - i : s.Left + i;
            const int ty = index == 0 ? s.Top + j : s.Bottom - 1 - j;
            if (image.Contains(tx, ty)) image.At(tx, ty) = c;
        }
    }
    SnapshotForSelection(editor);
    // One repaint over the selection and the turned square, which may reach below it (right)
    // or above it (left): the frame is drawn once.
    const int top = index == 0 ? s.Top : std::min<int>(s.Top, s.Bottom - w);
    const int bottom = index == 0 ? std::max<int>(s.Bottom, s.Top + w) : s.Bottom;
    RenderPixelRect(editor, s.Left, top, s.Right, bottom);
    editor.ports.mainWindow.SetBusy(false);
}

}  // namespace qv::editor
