#include "editor/core/EditorState.h"

namespace qv::editor {

Flag CheckAnyDocumentOpen(EditorState& state) {
    state.AnyDocumentOpen = kFalse;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (state.Documents[slot].DocumentOpen == kTrue) state.AnyDocumentOpen = kTrue;
    }
    return state.AnyDocumentOpen;
}

void MarkImageChanged(DocumentSlot& slot) {
    slot.DocumentModified = kTrue;
    if (slot.Window) slot.Window->Document.Current().MarkChanged();
}

}  // namespace qv::editor
