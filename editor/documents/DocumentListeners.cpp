#include "editor/documents/DocumentListeners.h"

#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"

namespace qv::editor {

namespace {

using Kind = DocumentChange::Kind;

bool ShowsPixels(Kind kind) {
    return kind == Kind::Pixels || kind == Kind::Floating || kind == Kind::Entries;
}

}  // namespace

void ListenToDocument(Editor& editor, int slotNumber) {
    DocumentWindow& window = *editor.state.Documents[slotNumber].Window;
    // The tool windows and the canvas show the active document only.
    const auto active = [&editor, slotNumber] {
        return editor.state.ActiveDocument == slotNumber && editor.state.ActiveOpen();
    };
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active()) ShowDocumentChange(editor, change);
    });
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active() && ShowsPixels(change.kind)) RefreshIconPreview(editor);
    });
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active() && ShowsPixels(change.kind))
            RefreshAllSizes(editor, change.kind == Kind::Entries);
    });
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active() && change.kind == Kind::History) RefreshUndoPreview(editor);
    });
    // The strip of a modern document, and of one that was modern until an undo.
    window.Listeners.push_back(
        [&editor, slotNumber, stripShown = false](const DocumentChange& change) mutable {
            const DocumentSlot& slot = editor.state.Documents[slotNumber];
            const bool modern = slot.Window && !slot.Window->Document.classic;
            if (change.kind == Kind::Entries || change.kind == Kind::Saved) {
                if (modern || stripShown) editor.ports.documents.ShowEntries(slotNumber);
                stripShown = modern;
            } else if (modern && (change.kind == Kind::Pixels || change.kind == Kind::Floating)) {
                editor.ports.documents.ShowEntryChange(slotNumber);
            }
        });
    window.Listeners.push_back([&editor, slotNumber](const DocumentChange& change) {
        if (change.kind != Kind::History && change.kind != Kind::Saved)
            editor.recovery.Changed(slotNumber);
    });
}

}  // namespace qv::editor
