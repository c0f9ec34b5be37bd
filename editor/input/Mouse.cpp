#include "editor/input/Mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/Units.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/edit/IconCommands.h"
#include "editor/edit/Undo.h"
#include "editor/input/ToolTable.h"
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
    editor.ports.documents.SetPointer(state.ActiveDocument,
                                      ToolOf(state.CurrentTool).pointer(state, x, y));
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
    state.Active().Window->CanvasPen.style = raster::PenStyle::Solid;
    ToolOf(state.CurrentTool).press(editor, mouse);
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
    if (mouse.button == state.DragButton && state.DragButton != 0)
        ToolOf(state.CurrentTool).move(editor, mouse);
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

    const ToolRow& tool = ToolOf(state.CurrentTool);
    tool.release(editor, mouse);
    // A fill or a shape draws at the release, whose position is real (a lost drag ends only the
    // pencil and a moving selection): the alpha shown is the one the pixel now has.
    if (tool.trace == Trace::None || tool.trace == Trace::KeepsLast) {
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
    const Trace trace = ToolOf(state.CurrentTool).trace;
    if (trace == Trace::Frame && !slot.SelectionActive) {
        DrawSelectionFrame(editor);
    } else if (trace == Trace::KeepsLast) {
        if (slot.Window->CircleShown) DrawRubberEllipse(editor);
        DrawRubberBand(editor);
    }
}

void CanvasMouseLost(Editor& editor, int slotNumber) {
    if (!Accepts(editor, slotNumber)) return;
    EditorState& state = editor.state;
    state.KeyButton = 0;
    if (state.DragButton == 0) return;
    DocumentSlot& slot = state.Active();
    if (ToolOf(state.CurrentTool).trace == Trace::Adds ||
        SelectionStateOf(state, slot) == SelectionState::Moving) {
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
