#include "editor/edit/Undo.h"

#include <cstdlib>
#include <string>

#include "editor/canvas/Canvas.h"
#include "editor/edit/Enabling.h"

namespace qv::editor {

void TakeUndoSnapshot(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    SetUndoRedoEnabled(editor, kTrue, kFalse);
    if (slot.UndoIndex <= kUndoImages - 2) ++slot.UndoIndex;
    CopyImageTo(editor, window.Pic_Undo[slot.UndoIndex]);
    const bool stepping = IsSet(state.UndoStepping);
    if (slot.UndoIndex == kUndoImages - 1 && !stepping) {
        for (int k = 0; k < kUndoImages - 1; ++k)
            window.Pic_Undo[k] = window.Pic_Undo[k + 1];
        slot.UndoIndex = kUndoImages - 2;
    }
    if (slot.UndoIndex <= kUndoImages - 2 && !stepping)
        window.UndoTag = std::to_string(slot.UndoIndex);
    state.UndoStepping = kFalse;
}

}  // namespace qv::editor
