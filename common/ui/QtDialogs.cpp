/*
 * Forwards a program's dialog requests to the shared Qt dialog helpers, each parented to the
 * window given at construction. Quick Help and About are built fresh and run modally through exec,
 * so each call returns only after the user closes that window.
 */
#include "common/ui/QtDialogs.h"

#include "common/ui/QtPlatform.h"

namespace qv::ui {

Answer ProgramDialogs::ShowMessage(const std::string& title, MessageIcon icon,
                                   MessageButtons buttons, const std::string& text) {
    return ShowMessageBox(parent_, title, icon, buttons, text);
}

std::optional<FileChoice> ProgramDialogs::OpenFile(const std::string& fileName,
                                                   const std::string& filter,
                                                   const std::string& defaultExtension) {
    return OpenFileDialog(parent_, fileName, filter, defaultExtension);
}

std::optional<FileChoice> ProgramDialogs::SaveFile(const std::string& fileName,
                                                   const std::string& filter,
                                                   const std::string& defaultExtension) {
    return SaveFileDialog(parent_, fileName, filter, defaultExtension);
}

void ProgramDialogs::ShowQuickHelp() {
    // The window is made from the stored page on each call and is destroyed when the method
    // returns.
    QuickHelpWindow window(quickHelp_, parent_);
    window.exec();
}

void ProgramDialogs::ShowAbout() {
    AboutWindow window(program_, parent_);
    window.exec();
}

}  // namespace qv::ui
