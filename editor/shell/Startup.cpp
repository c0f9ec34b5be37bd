#include "editor/shell/Startup.h"

#include "editor/documents/Documents.h"
#include "editor/edit/Enabling.h"
#include "editor/shell/Settings.h"

namespace qv::editor {

void SplashLoad(Editor& editor) {
    ReadSettings(editor.state, editor.settingsFile);
}

void MainWindowLoad(Editor& editor) {
    EditorState& state = editor.state;
    MainWindowPort& window = editor.ports.mainWindow;
    UpdateNoDocumentCommands(editor);
    SetSelectionCommandsEnabled(editor, kFalse);
    SetUndoRedoEnabled(editor, kFalse, kFalse);
    UpdateRecentFiles(editor, RecentMode::Refresh);

    window.ShowBar(IsSet(state.ToolBarShown));
    window.SetItemChecked(Menu::View, 7, IsSet(state.ToolBarShown));
    window.SetItemChecked(Menu::Options, 0, IsSet(state.GridOn));
    window.SetItemChecked(Menu::GridType, 0, state.GridType == 0);
    window.SetItemChecked(Menu::GridType, 1, state.GridType == 1);
    for (int brush : {1, 2, 5})
        window.SetItemChecked(Menu::Brush, brush, state.BrushSize == brush);

    window.SetPlacement({state.MainWindowTop, state.MainWindowLeft, state.MainWindowWidth,
                         state.MainWindowHeight, state.MainWindowState});
    window.SetStatusText("");
    if (!editor.commandLine.empty()) OpenIconPath(editor, editor.commandLine);
}

bool MainWindowQueryUnload(Editor& editor) {
    EditorState& state = editor.state;
    state.ClosingAll = kTrue;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (IsSet(state.Documents[slot].DocumentOpen)) editor.ports.documents.Close(slot);
        if (IsSet(state.CloseCancelled)) {
            state.CloseCancelled = kFalse;
            state.ClosingAll = kFalse;
            return false;
        }
    }
    MainWindowPort& window = editor.ports.mainWindow;
    state.GridOn = ToFlag(window.ItemChecked(Menu::Options, 0));
    state.GridType = window.ItemChecked(Menu::GridType, 1) ? 1 : 0;
    const WindowPlacement placement = window.Placement();
    state.MainWindowState = static_cast<std::int16_t>(placement.state);
    if (placement.state != 1) {
        state.MainWindowTop = static_cast<std::int16_t>(placement.top);
        state.MainWindowLeft = static_cast<std::int16_t>(placement.left);
        state.MainWindowWidth = static_cast<std::int16_t>(placement.width);
        state.MainWindowHeight = static_cast<std::int16_t>(placement.height);
    }
    WriteSettings(state, editor.settingsFile);
    state.ClosingAll = kFalse;
    state.CloseCancelled = kFalse;
    return true;
}

}  // namespace qv::editor
