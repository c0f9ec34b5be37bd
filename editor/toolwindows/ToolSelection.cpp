/*
 * Keeps the tool selection window in step with the editor state: its shown flag, View menu check
 * mark and kept place, and the current tool. Button clicks arrive as keys and become CurrentTool.
 * The state's tool shows as a pressed button numbered one above the tool's number.
 */
#include "editor/toolwindows/ToolSelection.h"

#include "editor/tools/Selector.h"
#include "editor/toolwindows/Arrangement.h"

namespace qv::editor {

const std::array<ToolKey, kTools>& ToolKeys() {
    // The order must follow the Tool numbers, because ToolButtonClick casts an index straight to
    // Tool.
    static const std::array<ToolKey, kTools> keys = {{
        {"Selector", "Selector"},
        {"Pencil", "Pencil"},
        {"Fill", "Fill"},
        {"Line", "Line"},
        {"Box", "Box"},
        {"BoxF", "Filled Box"},
        {"Circle", "Circle"},
        {"CircleF", "Filled Circle"},
    }};
    return keys;
}

void ToolSelectionLoad(Editor& editor) {
    EditorState& state = editor.state;
    ToolSelectionPort& window = editor.ports.toolSelection;
    state.ToolBoxShown = true;
    editor.ports.mainWindow.SetItemChecked(item::ViewToolSelection, true);
    window.SetWidth(kToolSelectionWidth);
    // A -1 in either coordinate means no place was kept, so the default arrangement is used. The
    // place is set before the window opens.
    if (state.ToolBoxTop == -1 || state.ToolBoxLeft == -1) {
        PlaceToolWindow(editor, ToolWindow::ToolSelection);
    } else {
        window.Place({state.ToolBoxTop, state.ToolBoxLeft});
    }
    window.Open();
    window.PressButton(ToolNumber(state.CurrentTool) + 1);
}

void CaptureToolSelection(Editor& editor) {
    const ToolWindowPlace place = editor.ports.toolSelection.Place();
    editor.state.ToolBoxTop = place.top;
    editor.state.ToolBoxLeft = place.left;
}

void ToolSelectionUnload(Editor& editor) {
    editor.state.ToolBoxShown = false;
    editor.ports.mainWindow.SetItemChecked(item::ViewToolSelection, false);
    CaptureToolSelection(editor);
}

void ToolButtonClick(Editor& editor, const std::string& key) {
    // A floating selection is put down before the tool changes. The Selector's own key leaves the
    // selection floating.
    if (key != ToolKeys()[ToolNumber(Tool::Selector)].key && editor.state.ActiveOpen() &&
        editor.state.Active().SelectionActive) {
        PutDownSelection(editor, true);
    }
    const auto& keys = ToolKeys();
    for (int tool = 0; tool < kTools; ++tool) {
        // Every key is compared, and since the keys are distinct, at most one of them matches.
        if (key == keys[static_cast<std::size_t>(tool)].key)
            editor.state.CurrentTool = static_cast<Tool>(tool);
    }
}

void MakeSelectorCurrent(Editor& editor) {
    editor.state.CurrentTool = Tool::Selector;
    if (editor.state.ToolBoxShown)
        editor.ports.toolSelection.PressButton(ToolNumber(Tool::Selector) + 1);
}

}  // namespace qv::editor
