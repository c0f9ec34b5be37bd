#include "editor/input/ToolTable.h"

#include <array>
#include <cmath>

#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/edit/Undo.h"
#include "editor/input/Mouse.h"
#include "editor/tools/PencilFill.h"
#include "editor/tools/Selector.h"
#include "editor/tools/Shapes.h"

namespace qv::editor {

namespace {

Pointer Cross(const EditorState&, float, float) {
    return Pointer::Cross;
}
Pointer UpArrow(const EditorState&, float, float) {
    return Pointer::UpArrow;
}
// A movable selection under the pointer can be grabbed.
Pointer SelectorPointer(const EditorState& state, float x, float y) {
    return OnSelection(state.Documents[state.ActiveDocument], x, y) ? Pointer::SizeAll
                                                                    : Pointer::Cross;
}

void Nothing(Editor&, const CanvasMouse&) {}

// The pencil's stamp at icon pixel (px, py). A modern document's stroke is continuous: the brush
// goes along the line from the last stamp, however far the mouse moved between two events, and
// the canvas shows it from the image. A classic one takes the square alone.
void PencilMove(Editor& editor, const CanvasMouse& mouse) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    const int px = IconPixelAt(mouse.x, slot.ZoomFactor),
              py = IconPixelAt(mouse.y, slot.ZoomFactor);
    const raster::Pixel colour = slot.Window->CanvasPen.colour;
    if (slot.Window->Document.classic) {
        EditImage(
            slot,
            [&](raster::Bitmap& image) {
                return PaintBrush(image, px, py, state.BrushSize, colour);
            },
            DocumentChange::Canvas::Paint, colour);
    } else {
        EditImage(slot, [&](raster::Bitmap& image) {
            return PaintLine(image, state.PencilX, state.PencilY, px, py, state.BrushSize, colour);
        });
    }
    state.PencilX = px;
    state.PencilY = py;
}

void PencilPress(Editor& editor, const CanvasMouse& mouse) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    TakeUndoSnapshot(editor);
    slot.Window->CanvasPen.mode = raster::PenMode::Copy;
    // The stroke starts at the press.
    state.PencilX = IconPixelAt(mouse.x, slot.ZoomFactor);
    state.PencilY = IconPixelAt(mouse.y, slot.ZoomFactor);
    CanvasMouseMove(editor, state.ActiveDocument, {mouse.button, 0, mouse.x, mouse.y});
}

void FillRelease(Editor& editor, const CanvasMouse& mouse) {
    TakeUndoSnapshot(editor);
    DocumentSlot& slot = editor.state.Active();
    const DocumentWindow& window = *slot.Window;
    const int z = slot.ZoomFactor;
    // The range test takes absolute values: a release up to a canvas's width left of or above it
    // still fills, from the nearest icon pixel's row or column when the seed rounds into it.
    const bool reaches = std::fabs(mouse.x) <= static_cast<float>(window.ImageWidth() * z) &&
                         std::fabs(mouse.y) <= static_cast<float>(window.ImageHeight() * z);
    EditImage(slot, [&](raster::Bitmap& image) {
        if (!reaches) return IconCorners{};
        editor.ports.mainWindow.SetBusy(true);
        FloodFill(image, IconPixelAt(mouse.x, z), IconPixelAt(mouse.y, z), window.CanvasPen.colour);
        editor.ports.mainWindow.SetBusy(false);
        return IconCorners{0, 0, image.Width() - 1, image.Height() - 1};
    });
}

// A press of a rectangle tool: on a movable selection it grabs it (false); anywhere else the
// selection is put down and the rectangle starts at the press, snapped as the tool snaps.
bool StartRectangle(Editor& editor, const CanvasMouse& mouse, int snap) {
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    slot.Window->CanvasPen.mode = raster::PenMode::Invert;
    if (OnSelection(slot, mouse.x, mouse.y)) {
        // Lifting a standing selection changes the image.
        if (!slot.SelectionFloating) TakeUndoSnapshot(editor);
        GrabSelection(editor, mouse.button, mouse.shift, mouse.x, mouse.y);
        return false;
    }
    if (slot.SelectionActive) PutDownSelection(editor, true);
    state.FloatCopyMode = true;
    CanvasRect& rect = slot.SelectionRect;
    SnapPoint(slot.ZoomFactor, mouse.x, mouse.y, snap, rect.X1, rect.Y1);
    rect.X2 = rect.X1;
    rect.Y2 = rect.Y1;
    return true;
}

// The first move erases the trace of the press before drawing its own: it is drawn here, so that
// no inverted pixel stays behind.
void SelectorPress(Editor& editor, const CanvasMouse& mouse) {
    if (StartRectangle(editor, mouse, ToolOf(Tool::Selector).snap)) DrawSelectionFrame(editor);
}
void ShapePress(Editor& editor, const CanvasMouse& mouse) {
    if (StartRectangle(editor, mouse, ToolOf(editor.state.CurrentTool).snap))
        DrawRubberBand(editor);
}

void SelectorMove(Editor& editor, const CanvasMouse& mouse) {
    TrackSelection(editor, mouse.shift, mouse.x, mouse.y);
}
void ShapeMove(Editor& editor, const CanvasMouse& mouse) {
    TrackShape(editor, mouse.shift, mouse.x, mouse.y);
}

void SelectorRelease(Editor& editor, const CanvasMouse&) {
    const IconCorners left = FinishSelection(editor);
    DocumentSlot& slot = editor.state.Active();
    if (slot.SelectionFloating) FloatingChanged(slot, left);
}

void ShapeRelease(Editor& editor, const CanvasMouse&) {
    TakeUndoSnapshot(editor);
    EditorState& state = editor.state;
    DocumentSlot& slot = state.Active();
    const raster::Pen pen{slot.Window->CanvasPen.colour, state.BrushSize, raster::PenStyle::Solid,
                          raster::PenMode::Copy};
    const IconCorners shape = ConvertSelectionRect(editor, false);
    state.CircleRadius = 0;  // the ellipse is drawn: no rubber band any more
    EditImage(slot, [&](raster::Bitmap& image) {
        return DrawShape(image, state.CurrentTool, shape, pen);
    });
}

constexpr ToolRow kShape{Cross, Trace::KeepsLast, 0, ShapePress, ShapeMove, ShapeRelease};

// In the order of the tools' numbers.
constexpr std::array<ToolRow, kTools> kRows{{
    {SelectorPointer, Trace::Frame, 1, SelectorPress, SelectorMove, SelectorRelease},
    {UpArrow, Trace::Adds, 0, PencilPress, PencilMove, Nothing},
    {UpArrow, Trace::None, 0, Nothing, Nothing, FillRelease},
    kShape,
    kShape,
    kShape,
    kShape,
    kShape,
}};

}  // namespace

const ToolRow& ToolOf(Tool tool) {
    return kRows[static_cast<std::size_t>(ToolNumber(tool))];
}

}  // namespace qv::editor
