#include "editor/edit/Entries.h"

#include <algorithm>

#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/core/Enabling.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"

namespace qv::editor {

bool ShowEntry(Editor& editor, int entry) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || state.DragButton != 0) return false;
    DocumentSlot& slot = state.Active();
    IconDocument& document = slot.Window->Document;
    if (entry < 0 || entry >= static_cast<int>(document.file.entries.size()) ||
        !Editable(document.file.entries[static_cast<std::size_t>(entry)])) {
        return false;
    }
    if (slot.SelectionActive) PutDownSelection(editor, true);
    document.current = entry;
    slot.SelectionRect = {};
    ShowDocumentEntries(editor);
    return true;
}

void ShowDocumentEntries(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    const DocumentWindow& window = *slot.Window;
    slot.KeyCursorX = std::min(slot.KeyCursorX, window.ImageWidth() - 1);
    slot.KeyCursorY = std::min(slot.KeyCursorY, window.ImageHeight() - 1);
    // A classic document's window keeps its own look (a strip already shown follows the
    // repaint). A modern one's view first takes the entry's size, so that the canvas bitmap is
    // sized for what it shows of it.
    if (!window.Document.classic) editor.ports.documents.ShowEntries(state.ActiveDocument);
    SizeCanvas(editor, state.ActiveDocument);
    RenderWholeCanvas(editor);
    RefreshAllSizes(editor, true);
    RefreshIconPreview(editor);
    // The zoom control's steps are the document's kind's.
    ShowDocumentZoom(editor);
    UpdateIconCommands(editor);
}

bool StepEntry(Editor& editor, int step) {
    if (!editor.state.ActiveOpen()) return false;
    const IconDocument& document = editor.state.Active().Window->Document;
    const int next = NextEntry(document, step);
    return next != document.current && ShowEntry(editor, next);
}

}  // namespace qv::editor
