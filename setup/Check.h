#pragma once

#include <string>

#include "common/settings/SuiteFolders.h"

namespace qv::setup {

struct CheckReport {
    std::string text;
    int status = 0;
};

// For scripts: a line per key in the section's order, its name, "holds NAME" or "lacks NAME"
// and the folder, separated by tabs. Status 0 when every folder holds its program, else 1.
CheckReport CheckFolders(const settings::SuiteFolders& folders);

}  // namespace qv::setup
