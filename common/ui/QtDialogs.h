/*
 * Declares ProgramDialogs, the DialogPort for one program's window. It keeps the parent widget,
 * the program whose About window it shows, and the Quick Help page.
 */
#pragma once

#include <QWidget>

#include "common/Ports.h"
#include "common/ui/FixedWindows.h"

namespace qv::ui {

// A program's message boxes, Qt's file dialogs, and its own Quick Help and About windows.
class ProgramDialogs : public DialogPort {
  public:
    // The parent is not owned here; it must still exist whenever a dialog is shown.
    ProgramDialogs(QWidget* parent, Program program, QuickHelpPage quickHelp)
        : parent_(parent), program_(program), quickHelp_(std::move(quickHelp)) {}

    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override;
    std::optional<FileChoice> OpenFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    std::optional<FileChoice> SaveFile(const std::string& fileName, const std::string& filter,
                                       const std::string& defaultExtension) override;
    void ShowQuickHelp() override;
    void ShowAbout() override;

  private:
    QWidget* parent_;
    Program program_;
    // Moved in once and reused for every ShowQuickHelp call.
    QuickHelpPage quickHelp_;
};

}  // namespace qv::ui
