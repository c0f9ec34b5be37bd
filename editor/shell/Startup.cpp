/*
 * Drives the main window's start and close. SplashLoad fills the EditorState from the settings
 * file first, so MainWindowLoad can set command states, menu marks, bar, placement and tool
 * windows from it. It then shows the window, offers recovery and opens a command-line file.
 * MainWindowQueryUnload runs the other way: it closes each open document, stopping at a refusal,
 * captures window and tool-window positions, writes the settings, then closes the tool windows.
 */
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
    SetSelectionCommandsEnabled(editor, false);
    SetUndoRedoEnabled(editor, false, false);
    UpdateIconCommands(editor);
    UpdateRecentFiles(editor, RecentMode::Refresh);

    window.ShowBar(state.ToolBarShown);
    window.SetItemChecked(item::ViewToolbar, state.ToolBarShown);
    window.SetItemChecked(item::OptionsGrid, state.GridOn);
    // GridType 0 checks the line item and 1 the dotted one.
    window.SetItemChecked(item::GridLine, state.GridType == 0);
    window.SetItemChecked(item::GridDotted, state.GridType == 1);
    ShowShortcuts(editor);
    // The Brush items' indices are the sizes themselves, so only the item equal to BrushSize ends
    // checked and the others are cleared.
    for (int brush : {1, 2, 5})
        window.SetItemChecked({Menu::Brush, brush}, state.BrushSize == brush);

    window.SetPlacement({state.MainWindowTop, state.MainWindowLeft, state.MainWindowWidth,
                         state.MainWindowHeight, state.MainWindowState});
    if (state.PaletteShown) {
        window.SetStatusText("Loading Palette...");
        PaletteLoad(editor);
    }
    if (state.ToolBoxShown) {
        window.SetStatusText("Loading ToolBoxes...");
        ToolSelectionLoad(editor);
    }
    // Each flag adds 0 or 1, e.g. icon preview and zoom control shown give 2, the count
    // PreviewHeight sizes the preview for.
    const int panels = state.IconPreviewShown + state.UndoPreviewShown + state.ZoomControlShown;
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
    // ClosingAll stays set while the documents close. A document whose unload refuses leaves
    // CloseCancelled set, which is checked after each slot, so later documents stay open and both
    // flags are reset before false is returned.
    state.ClosingAll = true;
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (state.Documents[slot].DocumentOpen) editor.ports.documents.Close(slot);
        if (state.CloseCancelled) {
            state.CloseCancelled = false;
            state.ClosingAll = false;
            return false;
        }
    }
    MainWindowPort& window = editor.ports.mainWindow;
    const WindowPlacement placement = window.Placement();
    state.MainWindowState = placement.state;
    // A minimised window (state 1) keeps the last saved rectangle, so only its state is stored;
    // normal and maximised windows store their rectangle too.
    if (placement.state != 1) {
        state.MainWindowTop = placement.top;
        state.MainWindowLeft = placement.left;
        state.MainWindowWidth = placement.width;
        state.MainWindowHeight = placement.height;
    }
    // Positions are captured before WriteSettings so the file gets them.
    if (state.PaletteShown) CapturePalette(editor);
    if (state.ToolBoxShown) CaptureToolSelection(editor);
    if (state.PreviewLoaded) CapturePreview(editor);
    WriteSettings(state, editor.settingsFile);
    // Their unloads clear the shown flags, which were written as they stood while open.
    editor.ports.palette.Close();
    if (state.PreviewLoaded) editor.ports.preview.Close();
    editor.ports.toolSelection.Close();
    editor.ports.allSizes.Close();
    state.ClosingAll = false;
    state.CloseCancelled = false;
    EndRecovery(editor);
    return true;
}

}  // namespace qv::editor
