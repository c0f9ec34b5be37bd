#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "setup/SetupProgram.h"

namespace qv::setup {

// The window "Quorvell Setup": the three folders, each with its note and a Change button, and
// OK, Cancel and About. A thin view: clicks go to the core, which says what to show.
class SetupWindow : public QDialog, public SetupWindowPort, public SetupDialogPort {
  public:
    SetupWindow();

    void Attach(SetupProgram& program);

    void ShowFolder(int index, const std::string& folder, const std::string& note,
                    bool holds) override;
    void Close() override;

    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override;
    std::optional<std::string> ChooseFolder(const std::string& caption,
                                            const std::string& start) override;
    void ShowAbout() override;

    // The close box cancels, as the Cancel button does.
    void reject() override;

  private:
    SetupProgram* program_ = nullptr;
    std::array<QLineEdit*, kFolderCount> folders_{};
    std::array<QLabel*, kFolderCount> notes_{};
};

}  // namespace qv::setup
