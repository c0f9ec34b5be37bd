#include "editor/shell/Startup.h"

#include "editor/core/Enabling.h"
#include "editor/documents/Documents.h"
#include "editor/documents/Recovery.h"
#include "editor/shell/Commands.h"
#include "editor/shell/Settings.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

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
    window.SetItemChecked(item::ViewToolbar, IsSet(state.ToolBarShown));
    window.SetItemChecked(item::OptionsGrid, IsSet(state.GridOn));
    window.SetItemChecked(item::GridLine, state.GridType == 0);
    window.SetItemChecked(item::GridDotted, state.GridType == 1);
    ShowShortcuts(editor);
    for (int brush : {1, 2, 5})
        window.SetItemChecked({Menu::Brush, brush}, state.BrushSize == brush);

    window.SetPlacement({state.MainWindowTop, state.MainWindowLeft, state.MainWindowWidth,
                         state.MainWindowHeight, state.MainWindowState});
    if (IsSet(state.PaletteShown)) {
        window.SetStatusText("Loading Palette...");
        PaletteLoad(editor);
    }
    if (IsSet(state.ToolBoxShown)) {
        window.SetStatusText("Loading ToolBoxes...");
        ToolSelectionLoad(editor);
    }
    const int panels = IsSet(state.IconPreviewShown) + IsSet(state.UndoPreviewShown) +
                       IsSet(state.ZoomControlShown);
    if (panels != 0) {
        window.SetStatusText("Loading ToolBoxes...");
        PreviewLoad(editor);
        editor.ports.preview.SetHeight(PreviewHeight(panels));
        StackPreviewPanels(editor);
    }
    window.SetStatusText("");
    // The questions and messages that follow stand in front of the window they are about.
    window.Show();
    OfferRecovery(editor);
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
    const WindowPlacement placement = window.Placement();
    state.MainWindowState = static_cast<std::int16_t>(placement.state);
    if (placement.state != 1) {
        state.MainWindowTop = static_cast<std::int16_t>(placement.top);
        state.MainWindowLeft = static_cast<std::int16_t>(placement.left);
        state.MainWindowWidth = static_cast<std::int16_t>(placement.width);
        state.MainWindowHeight = static_cast<std::int16_t>(placement.height);
    }
    if (IsSet(state.PaletteShown)) CapturePalette(editor);
    if (IsSet(state.ToolBoxShown)) CaptureToolSelection(editor);
    if (IsSet(state.PreviewLoaded)) CapturePreview(editor);
    WriteSettings(state, editor.settingsFile);
    // Their unloads clear the shown flags, which were written as they stood while open.
    editor.ports.palette.Close();
    if (IsSet(state.PreviewLoaded)) editor.ports.preview.Close();
    editor.ports.toolSelection.Close();
    state.ClosingAll = kFalse;
    state.CloseCancelled = kFalse;
    EndRecovery(editor);
    return true;
}

}  // namespace qv::editor
