/*
 * Implements the editor's dialog port by handing each request to the shared UI functions, with
 * parent_ as the owner window. Message boxes and file choosers return whatever the shared function
 * returns. Quick Help and About each build their window and run it modally.
 */
#include "editor/shell/EditorDialogs.h"

#include "common/ui/FixedWindows.h"
#include "common/ui/QtPlatform.h"

namespace qv::editor {

Answer EditorDialogs::ShowMessage(const std::string& title, MessageIcon icon,
                                  MessageButtons buttons, const std::string& text) {
    return ui::ShowMessageBox(parent_, title, icon, buttons, text);
}

std::optional<FileChoice> EditorDialogs::OpenFile(const std::string& fileName,
                                                  const std::string& filter,
                                                  const std::string& defaultExtension) {
    return ui::OpenFileDialog(parent_, fileName, filter, defaultExtension);
}

std::optional<FileChoice> EditorDialogs::SaveFile(const std::string& fileName,
                                                  const std::string& filter,
                                                  const std::string& defaultExtension) {
    return ui::SaveFileDialog(parent_, fileName, filter, defaultExtension);
}

void EditorDialogs::ShowQuickHelp() {
    // The window is local, and exec blocks until the user closes it, after which the window is
    // destroyed.
    ui::QuickHelpWindow window(ui::Program::Editor, parent_);
    window.exec();
}

void EditorDialogs::ShowAbout() {
    ui::AboutWindow window(ui::Program::Editor, parent_);
    window.exec();
}

}  // namespace qv::editor
