#include "editor/core/EditorState.h"

namespace qv::editor {

bool CheckAnyDocumentOpen(EditorState& state) {
    state.AnyDocumentOpen = false;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (state.Documents[slot].DocumentOpen) state.AnyDocumentOpen = true;
    }
    return state.AnyDocumentOpen;
}

void MarkImageChanged(DocumentSlot& slot) {
    slot.DocumentModified = true;
    if (slot.Window) slot.Window->Document.Current().MarkChanged();
}

}  // namespace qv::editor
