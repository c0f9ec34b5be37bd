#include "editor/shell/Commands.h"

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"

namespace qv::editor {

void FileCommand(Editor& editor, int index) {
    switch (index) {
        case 0:
            NewDocument(editor);
            break;
        case 1:
            OpenWithDialog(editor);
            break;
        case 2:
            SaveDocument(editor, SaveMode::SaveAs);
            break;
        case 3:
            SaveDocument(editor, SaveMode::Save);
            break;
        case 5:
            LaunchConverter(editor);
            break;
        case 7:
            editor.ports.mainWindow.Close();
            break;
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
            OpenRecentFile(editor, index - 8);
            break;
        default:
            break;
    }
}

void OptionsCommand(Editor& editor, int index) {
    MainWindowPort& window = editor.ports.mainWindow;
    if (index == 0) {
        const bool shown = !window.ItemChecked(Menu::Options, 0);
        window.SetItemChecked(Menu::Options, 0, shown);
        if (shown) BuildGrid(editor, editor.state.ActiveDocument);
        RenderPixelRect(editor, 0, 0, kIconSize - 1, kIconSize - 1);
    } else if (index == 3) {
        LaunchSetup(editor);
    }
}

void GridTypeCommand(Editor& editor, int index) {
    if (index != 0 && index != 1) return;
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetBusy(true);
    window.SetItemChecked(Menu::GridType, 0, false);
    window.SetItemChecked(Menu::GridType, 1, false);
    window.SetItemChecked(Menu::GridType, index, true);
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!IsSet(editor.state.Documents[slot].DocumentOpen)) continue;
        BuildGrid(editor, slot);
        if (slot == editor.state.ActiveDocument) {
            RenderPixelRect(editor, 0, 0, kIconSize - 1, kIconSize - 1);
        }
    }
    window.SetBusy(false);
}

void BrushCommand(Editor& editor, int index) {
    if (index != 1 && index != 2 && index != 5) return;
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemChecked(Menu::Brush, editor.state.BrushSize, false);
    editor.state.BrushSize = static_cast<std::int16_t>(index);
    window.SetItemChecked(Menu::Brush, index, true);
}

void HelpCommand(Editor& editor, int index) {
    if (index == 0) editor.ports.dialogs.ShowQuickHelp();
    if (index == 2) editor.ports.dialogs.ShowAbout();
}

void ToolBarCommand(Editor& editor, const std::string& key) {
    if (key == "New") FileCommand(editor, 0);
    if (key == "Open") FileCommand(editor, 1);
    if (key == "Save") FileCommand(editor, 3);
    if (key == "Help") HelpCommand(editor, 0);
}

namespace {

// Starts the program file in the folder; a start that fails is explained by the message.
void Launch(Editor& editor, const std::string& folder, const char* file, const char* message) {
    if (!editor.ports.processes.Start(folder + "\\" + file)) {
        editor.ports.dialogs.ShowMessage("Shell Error", MessageIcon::Exclamation,
                                         MessageButtons::Ok,
                                         std::string("WARNING!!!") + kCR + message);
    }
}

}  // namespace

void LaunchConverter(Editor& editor) {
    Launch(editor, editor.state.ConverterPath, "Morphell.exe",
           "You did not correctly configured the path of Morphell in the Quorvell Setup program.");
}

void LaunchSetup(Editor& editor) {
    Launch(editor, editor.state.SetupPath, "QVsetup.exe",
           "You first have to configure the path of the setup program in the Quorvell Setup "
           "program (QVSETUP.EXE) before running it from Drawvane <Set Options...> menu.");
}

}  // namespace qv::editor
