#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/settings/SuiteFolders.h"
#include "setup/Ports.h"

namespace qv::setup {

inline constexpr int kFolderCount = 3;

// The setup program's core: the three shared folders as the window shows them, the user's
// settings file (the only one written) and the system-wide files read for keys it lacks.
struct SetupProgram {
    SetupProgram(SetupPorts setupPorts, std::filesystem::path settings,
                 std::vector<std::filesystem::path> system, std::filesystem::path beside)
        : ports(setupPorts),
          settingsFile(std::move(settings)),
          systemFiles(std::move(system)),
          ownFolder(std::move(beside)) {}

    SetupPorts ports;
    std::filesystem::path settingsFile;
    std::vector<std::filesystem::path> systemFiles;
    std::filesystem::path ownFolder;  // the setup program's folder, where the suite is installed
    settings::SuiteFolders folders;
    std::array<bool, kFolderCount> offered{};  // shown from ownFolder, not read from a file
};

// Reads the section and shows the folders. A key that is missing or names no folder is offered
// the setup program's own folder when its program lies there.
void SetupLoad(SetupProgram& setup);

// The folder dialog for one folder. A folder that does not hold its program, or whose name the
// settings file cannot keep whole, is refused with a message and the shown folder stays.
void ChangeFolder(SetupProgram& setup, int index);

// OK: writes the three keys in one locked batch and closes the window. A folder that does not
// hold its program is recorded only when the user answers Yes to a question naming it; No
// returns to the window without writing. When the file cannot be written the user is told and
// the window stays open with every folder as it was.
void SaveFolders(SetupProgram& setup);

void CancelSetup(SetupProgram& setup);
void AboutSetup(SetupProgram& setup);

}  // namespace qv::setup
