/*
 * Opens and closes the All Sizes tool window. The shown flag, the View menu check mark and the
 * window's place are kept in the editor state, so a window that is closed and opened again comes
 * back where it was.
 */
#include "editor/toolwindows/AllSizes.h"

#include "editor/canvas/PreviewPictures.h"
#include "editor/toolwindows/Arrangement.h"

namespace qv::editor {

void AllSizesLoad(Editor& editor) {
    EditorState& state = editor.state;
    state.AllSizesShown = true;
    editor.ports.mainWindow.SetItemChecked(item::ViewAllSizes, true);
    editor.ports.allSizes.Open();
    // Its pictures first: the room it takes where it is placed depends on them.
    RefreshAllSizes(editor, true);
    // A top or left of -1 means no place has been kept yet, so the default arrangement places the
    // window.
    if (state.AllSizesTop == -1 || state.AllSizesLeft == -1) {
        PlaceToolWindow(editor, ToolWindow::AllSizes);
    } else {
        editor.ports.allSizes.Place({state.AllSizesTop, state.AllSizesLeft});
    }
}

void AllSizesUnload(Editor& editor) {
    EditorState& state = editor.state;
    state.AllSizesShown = false;
    editor.ports.mainWindow.SetItemChecked(item::ViewAllSizes, false);
    // The place at closing is stored, and the next AllSizesLoad puts the window back there.
    const ToolWindowPlace place = editor.ports.allSizes.Place();
    state.AllSizesTop = place.top;
    state.AllSizesLeft = place.left;
}

}  // namespace qv::editor
