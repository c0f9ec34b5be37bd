/*
 * Builds the script report: each suite key's folder is reached through the key's member pointer
 * and tested for its program, and any lacking folder sets status 1.
 */
#include "setup/Check.h"

namespace qv::setup {

CheckReport CheckFolders(const settings::SuiteFolders& folders) {
    CheckReport report;
    for (const settings::SuiteFolderKey& key : settings::SuiteFolderKeys()) {
        const std::string& folder = folders.*key.folder;
        const bool holds = settings::HoldsProgram(folder, key.program);
        if (!holds) report.status = 1;
        report.text += std::string(key.key) + '\t' + (holds ? "holds " : "lacks ") + key.name +
                       '\t' + folder + '\n';
    }
    return report;
}

}  // namespace qv::setup
