#include "editor/input/Mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Units.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/edit/IconCommands.h"
#include "editor/edit/Undo.h"
#include "editor/tools/PencilFill.h"
#include "editor/tools/Selector.h"
#include "editor/tools/Shapes.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"

namespace qv::editor {

namespace {

// Positions are kept within a range no screen reaches beyond the largest canvas (an entry of
// 1024 at 32:1), so that snapped points and squared drags stay far inside the canvas
// coordinates however far a drag runs off the canvas.
constexpr float kPositionLimit = kLargestEditedSide * kLargestZoom + 8000;

float Bounded(float v) {
    return v == v ? std::clamp(v, -kPositionLimit, kPositionLimit) : 0.0f;  // NaN becomes 0
}

CanvasMouse Bounded(const CanvasMouse& mouse) {
    return {mouse.button, mouse.shift, Bounded(mouse.x), Bounded(mouse.y)};
}

// Events count only on the active document's own canvas.
bool Accepts(const Editor& editor, int slot) {
    return editor.state.ActiveOpen() && slot == editor.state.ActiveDocument;
}

bool IsShapeTool(int tool) {
    return tool >= kLine && tool <= kCircleF;
}

// The pencil's stamp at icon pixel (px, py). A modern document's stroke is continuous: the brush
// goes along the line from the last stamp, however far the mouse moved between two events, and
// the canvas shows it from the image. A classic one takes the square alone.
void PencilTo(Editor& editor, int px, int py) {
    EditorState& state = editor.state;
    DocumentWindow& window = *state.Active().Window;
    const raster::Pixel colour = window.CanvasPen.colour;
    if (window.Document.classic) {
        EditImage(
            state.Active(),
            [&](raster::Bitmap& image) {
                return PaintBrush(image, px, py, state.BrushSize, colour);
            },
            DocumentChange::Canvas::Paint, colour);
    } else {
        EditImage(state.Active(), [&](raster::Bitmap& image) {
            return PaintLine(image, state.PencilX, state.PencilY, px, py, state.BrushSize, colour);
        });
    }
    state.PencilX = px;
    state.PencilY = py;
}

}  // namespace

void ChooseDrawingColour(Editor& editor, int button) {
    if (!editor.state.ActiveOpen() || (button != kLeftButton && button != kRightButton)) return;
    editor.state.Active().Window->CanvasPen.colour = DrawingPixel(editor, button);
}

void ShowPixelPosition(Editor& editor, int px, int py) {
    std::string alpha;
    if (editor.state.ActiveModern()) {
        if (const auto pixel = raster::GetPixel(editor.state.Active().Window->Image(), px, py))
            alpha = std::to_string(*pixel >> 24);
    }
    editor.ports.mainWindow.ShowPixelPosition(std::to_string(px), std::to_string(py), alpha);
}

void UpdateCanvasPointer(Editor& editor, float x, float y) {
    const EditorState& state = editor.state;
    Pointer pointer;
    switch (state.CurrentTool) {
        case kSelector:
            pointer = OnSelection(state.Documents[state.ActiveDocument], x, y) ? Pointer::SizeAll
                                                                               : Pointer::Cross;
            break;
        case kPencil:
        case kFill:
            pointer = Pointer::UpArrow;
            break;
        case kLine:
        case kBox:
        case kBoxF:
        case kCircle:
        case kCircleF:
            pointer = Pointer::Cross;
            break;
        default:
            return;
    }
    editor.ports.documents.SetPointer(state.ActiveDocument, pointer);
}

void CanvasMouseDown(Editor& editor, int slotNumber, const CanvasMouse& event) {
    if (!Accepts(editor, slotNumber)) return;
    const CanvasMouse mouse = Bounded(event);
    EditorState& state = editor.state;
    // The mouse takes over from a key drag, which ends as a lost drag does.
    if (state.KeyButton != 0) CanvasMouseLost(editor, slotNumber);
    if (state.DragButton != 0 || (mouse.button != kLeftButton && mouse.button != kRightButton))
        return;
    if (state.Pick != CanvasPick::None) {
        const int z = state.Active().ZoomFactor;
        TakePick(editor, state.Pick, mouse.button, IconPixelAt(mouse.x, z),
                 IconPixelAt(mouse.y, z));
        return;
    }
    state.DragButton = mouse.button;
    ChooseDrawingColour(editor, mouse.button);
    DocumentSlot& slot = state.Active();
    raster::Pen& pen = slot.Window->CanvasPen;
    pen.style = raster::PenStyle::Solid;

    if (state.CurrentTool == kPencil) {
        TakeUndoSnapshot(editor);
        pen.mode = raster::PenMode::Copy;
        // The stroke starts at the press.
        state.PencilX = IconPixelAt(mouse.x, slot.ZoomFactor);
        state.PencilY = IconPixelAt(mouse.y, slot.ZoomFactor);
        CanvasMouseMove(editor, slotNumber, {mouse.button, 0, mouse.x, mouse.y});
        return;
    }
    if (state.CurrentTool == kFill) return;

    pen.mode = raster::PenMode::Invert;
    const int snapMode = state.CurrentTool == kSelector ? 1 : 0;
    // A press on a movable selection grabs it; anywhere else the selection is put down and a
    // new rectangle starts, or for a shape tool its start point at an icon pixel's centre.
    if (OnSelection(slot, mouse.x, mouse.y)) {
        // Lifting a standing selection changes the image.
        if (!slot.SelectionFloating) TakeUndoSnapshot(editor);
        GrabSelection(editor, mouse.button, mouse.shift, mouse.x, mouse.y);
        return;
    }
    if (slot.SelectionActive) PutDownSelection(editor, true);
    state.FloatCopyMode = true;
    CanvasRect& rect = slot.SelectionRect;
    SnapPoint(slot.ZoomFactor, mouse.x, mouse.y, snapMode, rect.X1, rect.Y1);
    rect.X2 = rect.X1;
    rect.Y2 = rect.Y1;
    // The first move erases the band of the press before drawing its own: it is drawn here, so
    // that no inverted pixel stays behind.
    if (state.CurrentTool == kSelector) {
        DrawSelectionFrame(editor);
    } else {
        DrawRubberBand(editor);
    }
}

void CanvasMouseMove(Editor& editor, int slotNumber, const CanvasMouse& event) {
    if (!Accepts(editor, slotNumber)) return;
    const CanvasMouse mouse = Bounded(event);
    EditorState& state = editor.state;
    const int z = state.Active().ZoomFactor;
    const int px = IconPixelAt(mouse.x, z), py = IconPixelAt(mouse.y, z);
    DocumentSlot& slot = state.Active();
    if (slot.KeyCursorShown) {
        // The mouse takes over from the key cursor, which the view stops drawing.
        slot.KeyCursorShown = false;
        ShowKeyCursorCell(editor);
    }
    UpdateCanvasPointer(editor, mouse.x, mouse.y);
    if (mouse.button == state.DragButton && state.DragButton != 0) {
        if (state.CurrentTool == kSelector) {
            TrackSelection(editor, mouse.shift, mouse.x, mouse.y);
        } else if (state.CurrentTool == kPencil) {
            PencilTo(editor, px, py);
        } else if (IsShapeTool(state.CurrentTool)) {
            TrackShape(editor, mouse.shift, mouse.x, mouse.y);
        }
    }
    // After the stroke: the alpha shown is the one the pixel now has.
    ShowPixelPosition(editor, px, py);
}

void CanvasMouseUp(Editor& editor, int slotNumber, const CanvasMouse& event) {
    if (!Accepts(editor, slotNumber)) return;
    const CanvasMouse mouse = Bounded(event);
    EditorState& state = editor.state;
    if (mouse.button != state.DragButton) return;
    DocumentSlot& slot = state.Active();
    slot.Window->CanvasPen.mode = raster::PenMode::Copy;

    DocumentWindow& window = *slot.Window;
    if (state.CurrentTool == kSelector) {
        const IconCorners left = FinishSelection(editor);
        if (slot.SelectionFloating) FloatingChanged(slot, left);
    } else if (state.CurrentTool == kFill) {
        TakeUndoSnapshot(editor);
        const int z = slot.ZoomFactor;
        // The range test takes absolute values: a release up to a canvas's width left of or
        // above it still fills, from the nearest icon pixel's row or column when the seed
        // rounds into it.
        const bool reaches = std::fabs(mouse.x) <= static_cast<float>(window.ImageWidth() * z) &&
                             std::fabs(mouse.y) <= static_cast<float>(window.ImageHeight() * z);
        EditImage(slot, [&](raster::Bitmap& image) {
            if (!reaches) return IconCorners{};
            editor.ports.mainWindow.SetBusy(true);
            FloodFill(image, IconPixelAt(mouse.x, z), IconPixelAt(mouse.y, z),
                      window.CanvasPen.colour);
            editor.ports.mainWindow.SetBusy(false);
            return IconCorners{0, 0, image.Width() - 1, image.Height() - 1};
        });
    } else if (IsShapeTool(state.CurrentTool)) {
        TakeUndoSnapshot(editor);
        const raster::Pen pen{window.CanvasPen.colour, state.BrushSize, raster::PenStyle::Solid,
                              raster::PenMode::Copy};
        const IconCorners shape = ConvertSelectionRect(editor, false);
        state.CircleRadius = 0;  // the ellipse is drawn: no rubber band any more
        EditImage(slot, [&](raster::Bitmap& image) {
            return DrawShape(image, state.CurrentTool, shape, pen);
        });
    }
    // A fill or a shape draws at the release, whose position is real (a lost drag ends only the
    // pencil and a moving selection): the alpha shown is the one the pixel now has.
    if (state.CurrentTool == kFill || IsShapeTool(state.CurrentTool)) {
        const int z = slot.ZoomFactor;
        ShowPixelPosition(editor, IconPixelAt(mouse.x, z), IconPixelAt(mouse.y, z));
    }
    state.DragButton = 0;
    FinishStroke(slot);
}

void CanvasViewChanged(Editor& editor, int slotNumber, const raster::Rect& shown, int roomWidth,
                       int roomHeight) {
    if (!SetCanvasView(editor, slotNumber, shown, roomWidth, roomHeight)) return;
    EditorState& state = editor.state;
    if (state.DragButton == 0 || !Accepts(editor, slotNumber)) return;
    const DocumentSlot& slot = state.Active();
    if (state.CurrentTool == kSelector && !slot.SelectionActive) {
        DrawSelectionFrame(editor);
    } else if (IsShapeTool(state.CurrentTool)) {
        if (state.CurrentTool > kBoxF && slot.Window->CircleShown) DrawRubberEllipse(editor);
        DrawRubberBand(editor);
    }
}

void CanvasMouseLost(Editor& editor, int slotNumber) {
    if (!Accepts(editor, slotNumber)) return;
    EditorState& state = editor.state;
    state.KeyButton = 0;
    if (state.DragButton == 0) return;
    DocumentSlot& slot = state.Active();
    if (state.CurrentTool == kPencil || SelectionStateOf(state, slot) == SelectionState::Moving) {
        // Neither uses the release's position.
        CanvasMouseUp(editor, slotNumber, {state.DragButton, 0, 0, 0});
        return;
    }
    slot.Window->CanvasPen.mode = raster::PenMode::Copy;
    slot.Window->CircleShown = false;
    state.CircleRadius = 0;
    state.DragButton = 0;
    RenderWholeCanvas(editor);
}

}  // namespace qv::editor
