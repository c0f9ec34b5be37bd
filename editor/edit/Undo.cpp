#include "editor/edit/Undo.h"

#include <utility>

#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/edit/Entries.h"
#include "editor/tools/Selector.h"

namespace qv::editor {

namespace {

// A floating selection lands before the history moves.
void PutDownFloating(Editor& editor) {
    if (editor.state.Active().SelectionFloating) PutDownSelection(editor, true);
}

// The undo step before a change. A selection left floating (only an edit's step leaves it) is
// recorded landed on the copy, as the canvas shows it.
void Snapshot(Editor& editor, bool putDownFloating) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    if (putDownFloating) PutDownFloating(editor);
    SetUndoRedoEnabled(editor, true, false);
    DocumentSlot& slot = state.Active();
    IconDocument& document = slot.Window->Document;
    const bool stepping = state.UndoStepping;
    // An edit keeps the entry it changes; the undo command's own step the entry of the step it
    // undoes, which a redo brings back.
    const UndoStep* next = slot.Window->Undo.NextUndo();
    if (stepping && next != nullptr && next->document) {
        TakeStep(slot, {{}, document.current, {}, document}, stepping);
    } else {
        const int entry = stepping && next != nullptr ? next->entry : document.current;
        const picture::IconFileEntry& kept = document.file.entries[static_cast<std::size_t>(entry)];
        UndoStep step{kept.pixels.Words(), entry, kept.kept, {}};
        if (slot.SelectionFloating) LandSelection(state, slot, step.image);
        TakeStep(slot, std::move(step), stepping);
    }
    state.UndoStepping = false;
}

}  // namespace

void TakeUndoSnapshot(Editor& editor) {
    Snapshot(editor, true);
}

void TakeShownUndoSnapshot(Editor& editor) {
    Snapshot(editor, false);
}

void TakeDocumentSnapshot(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    PutDownFloating(editor);
    SetUndoRedoEnabled(editor, true, false);
    const IconDocument& document = state.Active().Window->Document;
    TakeStep(state.Active(), {{}, document.current, {}, document}, false);
}

void UndoCommand(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    state.UndoStepping = true;
    TakeUndoSnapshot(editor);
    state.Active().Window->Undo.ForgetStepping();
    StepUndo(editor, 0);
}

void StepUndo(Editor& editor, int direction) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    slot.DocumentModified = true;
    PutDownFloating(editor);
    UndoHistory& history = slot.Window->Undo;
    const UndoStep* step = direction == 0 ? history.Back() : history.Forward();
    if (step == nullptr) return;
    if (step->document) {
        EditEntries(slot, [&](IconDocument& document) { document = *step->document; });
        UpdateIconCommands(editor);
    } else {
        // The entry the step belongs to becomes current, with its pixels and, when the step
        // found it unchanged, the bytes it was read from.
        if (step->entry != slot.Window->Document.current) ShowEntry(editor, step->entry);
        RestoreImage(slot, step->image, step->kept);
    }
    // A standing selection stays and takes its copy from the image brought back: putting it
    // down must not bring back what was undone.
    if (slot.SelectionActive) SnapshotForSelection(editor);
    SetUndoRedoEnabled(editor, history.CanUndo(), history.CanRedo());
    HistoryChanged(slot);
}

}  // namespace qv::editor
