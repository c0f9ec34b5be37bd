#include "editor/toolwindows/ViewMenu.h"

#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

void ViewCommand(Editor& editor, int index) {
    EditorState& state = editor.state;
    if (index == item::ViewPalette.index) {
        if (IsSet(state.PaletteShown)) {
            editor.ports.palette.Close();
        } else {
            PaletteLoad(editor);
        }
    } else if (index == item::ViewToolbar.index) {
        state.ToolBarShown = ToFlag(!IsSet(state.ToolBarShown));
        editor.ports.mainWindow.SetItemChecked(item::ViewToolbar, IsSet(state.ToolBarShown));
        editor.ports.mainWindow.ShowBar(IsSet(state.ToolBarShown));
    } else if (index == item::ViewToolSelection.index) {
        if (IsSet(state.ToolBoxShown)) {
            editor.ports.toolSelection.Close();
        } else {
            ToolSelectionLoad(editor);
        }
    }
}

}  // namespace qv::editor
