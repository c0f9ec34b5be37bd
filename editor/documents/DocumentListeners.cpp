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
    // The strip of a modern document, and of one that was modern until an undo; first, as the
    // window it sits in takes the entry's size before the canvas is drawn for it.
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
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active()) ShowDocumentChange(editor, change);
    });
    // The preview fits an entry larger than New Icon Set makes anew at each refresh, which costs
    // far more than a pencil's move: during a drag it follows at the drag's end.
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (!active()) return;
        const raster::Bitmap& image = editor.state.Active().Window->Image();
        const bool large = image.Width() > kLargestNewSide || image.Height() > kLargestNewSide;
        const bool waits = large && editor.state.DragButton != 0;
        if ((ShowsPixels(change.kind) && !(waits && change.kind == Kind::Pixels)) ||
            (change.kind == Kind::Stroke && large)) {
            RefreshIconPreview(editor);
        }
    });
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active() && ShowsPixels(change.kind))
            RefreshAllSizes(editor, change.kind == Kind::Entries);
    });
    window.Listeners.push_back([&editor, active](const DocumentChange& change) {
        if (active() && change.kind == Kind::History) RefreshUndoPreview(editor);
    });
    window.Listeners.push_back([&editor, slotNumber](const DocumentChange& change) {
        if (change.kind != Kind::History && change.kind != Kind::Saved &&
            change.kind != Kind::Stroke)
            editor.recovery.Changed(slotNumber);
    });
}

}  // namespace qv::editor
