/*
 * Routes menu items and toolbar buttons to their handlers. MenuCommand first ends any drag on the
 * canvas, then switches on the item's menu and passes the item's index to that menu's handler.
 * Each handler compares the index with the item constants and ignores an index it does not know.
 * The option handlers change the editor state and set the matching menu check marks; the grid type
 * and brush handlers keep one item of their group checked. The companion programs start from
 * folders read again from the settings file, and a start that fails shows a warning.
 */
#include "editor/shell/Commands.h"

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/IconCommands.h"
#include "editor/edit/Transforms.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Settings.h"
#include "editor/toolwindows/ViewMenu.h"

namespace qv::editor {

void MenuCommand(Editor& editor, MenuItem item) {
    // This runs before every handler, so a shortcut that arrives mid-drag ends the drag first. It
    // does nothing when the active document has no drag, apart from clearing a drag held by the
    // keys.
    CanvasMouseLost(editor, editor.state.ActiveDocument);
    const int index = item.index;
    switch (item.menu) {
        case Menu::File:
            FileCommand(editor, index);
            break;
        case Menu::View:
            ViewCommand(editor, index);
            break;
        case Menu::Options:
            OptionsCommand(editor, index);
            break;
        case Menu::GridType:
            GridTypeCommand(editor, index);
            break;
        case Menu::Brush:
            BrushCommand(editor, index);
            break;
        case Menu::Icon:
            // New Set is handled here on its own; every other index of the Icon menu goes to
            // IconCommand.
            if (index == item::IconNewSet.index) {
                NewIconSet(editor);
            } else {
                IconCommand(editor, index);
            }
            break;
        case Menu::Help:
            HelpCommand(editor, index);
            break;
        case Menu::Edit:
            EditCommand(editor, index);
            break;
        case Menu::EditFlip:
            FlipSelection(editor, index);
            break;
        case Menu::EditRotate:
            RotateSelection(editor, index);
            break;
    }
}

void FileCommand(Editor& editor, int index) {
    if (index == item::FileNew.index) {
        NewDocument(editor);
    } else if (index == item::FileOpen.index) {
        OpenWithDialog(editor);
    } else if (index == item::FileSaveAs.index) {
        SaveDocument(editor, SaveMode::SaveAs);
    } else if (index == item::FileSave.index) {
        SaveDocument(editor, SaveMode::Save);
    } else if (index == item::FileConverter.index) {
        LaunchConverter(editor);
    } else if (index == item::FileExit.index) {
        // Closing the main window ends the program, because main connects the window's Closed
        // signal to the application's quit.
        editor.ports.mainWindow.Close();
    } else if (index >= item::FileRecent(1).index &&
               index <= item::FileRecent(kRecentFiles).index) {
        OpenRecentFile(editor, index - item::FileRecent(1).index + 1);
    }
}

void OptionsCommand(Editor& editor, int index) {
    MainWindowPort& window = editor.ports.mainWindow;
    if (index == item::OptionsGrid.index) {
        editor.state.GridOn = !editor.state.GridOn;
        window.SetItemChecked(item::OptionsGrid, editor.state.GridOn);
        // Turning the grid on or off redraws the whole canvas of the current document.
        RenderWholeCanvas(editor);
    } else if (index == item::OptionsSetOptions.index) {
        LaunchSetup(editor);
    } else if (index == item::OptionsTodaysShortcuts.index) {
        editor.state.TodaysShortcuts = !editor.state.TodaysShortcuts;
        ShowShortcuts(editor);
    }
}

void ShowShortcuts(Editor& editor) {
    const bool today = editor.state.TodaysShortcuts;
    editor.ports.mainWindow.SetItemChecked(item::OptionsTodaysShortcuts, today);
    editor.ports.mainWindow.UseTodaysShortcuts(today);
}

void GridTypeCommand(Editor& editor, int index) {
    // Only 0 (line grid) and 1 (dotted grid) are valid indexes; any other index changes nothing.
    if (index != 0 && index != 1) return;
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetBusy(true);
    editor.state.GridType = index;
    window.SetItemChecked(item::GridLine, index == 0);
    window.SetItemChecked(item::GridDotted, index == 1);
    // The other documents take it when they are activated, which draws them whole.
    RenderWholeCanvas(editor);
    window.SetBusy(false);
}

void BrushCommand(Editor& editor, int index) {
    if (index != 1 && index != 2 && index != 5) return;
    MainWindowPort& window = editor.ports.mainWindow;
    // The item index is the brush size itself, so only sizes 1, 2 and 5 are accepted. The old
    // size's item is unchecked before the size changes, which leaves one brush item checked.
    window.SetItemChecked({Menu::Brush, editor.state.BrushSize}, false);
    editor.state.BrushSize = index;
    window.SetItemChecked({Menu::Brush, index}, true);
}

void HelpCommand(Editor& editor, int index) {
    // These are two separate tests, so an index that matches neither opens no window.
    if (index == item::HelpQuickHelp.index) editor.ports.dialogs.ShowQuickHelp();
    if (index == item::HelpAbout.index) editor.ports.dialogs.ShowAbout();
}

// Toolbar keys go through MenuCommand, so they also end a drag first. "Undo1" is undo and "Undo2"
// is redo, and an unknown key does nothing.
void ToolBarCommand(Editor& editor, const std::string& key) {
    if (key == "New") MenuCommand(editor, item::FileNew);
    if (key == "Open") MenuCommand(editor, item::FileOpen);
    if (key == "Save") MenuCommand(editor, item::FileSave);
    if (key == "Cut") MenuCommand(editor, item::EditCut);
    if (key == "Copy") MenuCommand(editor, item::EditCopy);
    if (key == "Paste") MenuCommand(editor, item::EditPaste);
    if (key == "Undo1") MenuCommand(editor, item::EditUndo);
    if (key == "Undo2") MenuCommand(editor, item::EditRedo);
    if (key == "Help") MenuCommand(editor, item::HelpQuickHelp);
}

namespace {

// Starts the program file in the folder; a start that fails is explained by the message.
void Launch(Editor& editor, const std::string& folder, const char* file, const char* message) {
    // The program path is the folder, a backslash, then the file name.
    if (!editor.ports.processes.Start(folder + "\\" + file)) {
        ShowWarning(editor, "Shell Error", std::string("WARNING!!!") + kCR + message);
    }
}

}  // namespace

void LaunchConverter(Editor& editor) {
    // The folders are read from the settings file at each launch, so the start uses the folders
    // that the file holds at that moment.
    ReadCompanionFolders(editor.state, editor.settingsFile);
    Launch(editor, editor.state.ConverterPath, "Morphell.exe",
           "You did not correctly configured the path of Morphell in the Quorvell Setup program.");
}

void LaunchSetup(Editor& editor) {
    ReadCompanionFolders(editor.state, editor.settingsFile);
    Launch(editor, editor.state.SetupPath, "QVsetup.exe",
           "You first have to configure the path of the setup program in the Quorvell Setup "
           "program (QVSETUP.EXE) before running it from Drawvane <Set Options...> menu.");
}

}  // namespace qv::editor
