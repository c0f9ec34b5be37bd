#include "editor/edit/Undo.h"

#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/core/Enabling.h"
#include "editor/tools/Selector.h"

namespace qv::editor {

namespace {

// A floating selection lands before the history moves; the canvas is drawn again whole.
void PutDownFloating(Editor& editor) {
    if (!IsSet(editor.state.Active().SelectionFloating)) return;
    PutDownSelection(editor, true);
    RenderPixelRect(editor, 0, 0, kIconSize - 1, kIconSize - 1);
}

}  // namespace

void TakeUndoSnapshot(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    PutDownFloating(editor);
    SetUndoRedoEnabled(editor, kTrue, kFalse);
    DocumentWindow& window = *state.Active().Window;
    window.Undo.Take(window.Pic_Image, IsSet(state.UndoStepping));
    RefreshUndoPreview(editor);
    state.UndoStepping = kFalse;
}

void UndoCommand(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    state.UndoStepping = kTrue;
    TakeUndoSnapshot(editor);
    state.Active().Window->Undo.ForgetStepping();
    StepUndo(editor, 0);
}

void StepUndo(Editor& editor, int direction) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    slot.DocumentModified = kTrue;
    PutDownFloating(editor);
    UndoHistory& history = slot.Window->Undo;
    const raster::Bitmap* image = direction == 0 ? history.Back() : history.Forward();
    if (image != nullptr) {
        slot.Window->Pic_Image = *image;
        // A standing selection stays and takes its copy from the image brought back: putting it
        // down must not bring back what was undone.
        if (IsSet(slot.SelectionActive)) SnapshotForSelection(editor);
        SetUndoRedoEnabled(editor, ToFlag(history.CanUndo()), ToFlag(history.CanRedo()));
        RefreshUndoPreview(editor);
    }
    RenderPixelRect(editor, 0, 0, kIconSize - 1, kIconSize - 1);
    RefreshIconPreview(editor);
}

}  // namespace qv::editor
