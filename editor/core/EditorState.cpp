/*
 * Derives the any-open flag from the slots.
 */
#include "editor/core/EditorState.h"

namespace qv::editor {

bool CheckAnyDocumentOpen(EditorState& state) {
    // The flag is cleared first, so a stale true cannot survive.
    state.AnyDocumentOpen = false;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (state.Documents[slot].DocumentOpen) state.AnyDocumentOpen = true;
    }
    return state.AnyDocumentOpen;
}

}  // namespace qv::editor
