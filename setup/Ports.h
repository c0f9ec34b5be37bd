#pragma once

#include <optional>
#include <string>

#include "common/Ports.h"

namespace qv::setup {

// The setup window as the core drives it. Folders are shown by their index in the shared
// section's order: 0 MPpath, 1 QVsetuppath, 2 DVpath.
class SetupWindowPort {
  public:
    virtual ~SetupWindowPort() = default;
    // The folder text and a note on it; holds tells whether the folder holds its program.
    virtual void ShowFolder(int index, const std::string& folder, const std::string& note,
                            bool holds) = 0;
    virtual void Close() = 0;
};

// Message boxes (lines joined with CR, character 13), the folder dialog and About.
class SetupDialogPort {
  public:
    virtual ~SetupDialogPort() = default;
    virtual Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                               const std::string& text) = 0;
    // A folder the user chose, starting in start; nothing when cancelled.
    virtual std::optional<std::string> ChooseFolder(const std::string& caption,
                                                    const std::string& start) = 0;
    virtual void ShowAbout() = 0;
};

struct SetupPorts {
    SetupWindowPort& window;
    SetupDialogPort& dialogs;
};

}  // namespace qv::setup
