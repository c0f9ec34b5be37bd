/*
 * Switches the active document's current entry and applies whole-document entry changes through
 * EditEntries, clamping the key cursor into the current entry inside the same change, then
 * refreshes the zoom control and the Icon commands. ShowEntry and StepEntry reach ChangeEntries
 * with modifies false, so moving between entries never marks a document modified.
 */
#include "editor/edit/Entries.h"

#include <algorithm>

#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"

namespace qv::editor {

bool ShowEntry(Editor& editor, int entry) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || state.DragButton != 0) return false;
    DocumentSlot& slot = state.Active();
    const IconDocument& document = slot.Window->Document;
    // Out-of-range indices and entries Editable rejects are refused before the selection is
    // touched.
    if (entry < 0 || entry >= static_cast<int>(document.file.entries.size()) ||
        !Editable(document.file.entries[static_cast<std::size_t>(entry)])) {
        return false;
    }
    // The selection is put down before current changes, so its pixels land in the entry they were
    // taken from.
    if (slot.SelectionActive) PutDownSelection(editor, true);
    slot.SelectionRect = {};
    ChangeEntries(
        editor, [entry](IconDocument& changed) { changed.current = entry; }, false);
    return true;
}

void ChangeEntries(Editor& editor, const std::function<void(IconDocument&)>& change,
                   bool modifies) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    EditEntries(
        slot,
        [&](IconDocument& document) {
            change(document);
            // Only an upper bound is applied: a cursor at x 40 moved to a 16 x 16 entry becomes x
            // 15.
            slot.KeyCursorX = std::min(slot.KeyCursorX, document.Image().Width() - 1);
            slot.KeyCursorY = std::min(slot.KeyCursorY, document.Image().Height() - 1);
        },
        modifies);
    // The zoom control's steps are the document's kind's.
    ShowDocumentZoom(editor);
    UpdateIconCommands(editor);
}

bool StepEntry(Editor& editor, int step) {
    if (!editor.state.ActiveOpen()) return false;
    const IconDocument& document = editor.state.Active().Window->Document;
    const int next = NextEntry(document, step);
    // NextEntry may give back the current entry when no other can be shown; that counts as a
    // refusal without calling ShowEntry.
    return next != document.current && ShowEntry(editor, next);
}

}  // namespace qv::editor
