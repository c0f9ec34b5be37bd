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
    if (!slot.Window) return;
    IconDocument& document = slot.Window->Document;
    document.Current().MarkChanged();
    document.SetChangedByHand(document.current, true);
}

}  // namespace qv::editor
