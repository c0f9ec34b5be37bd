/*
 * Drives the setup window. Loading reads the three suite folders from the settings file, fills any
 * entry that names no existing folder with the program's own folder when that folder passes
 * Refusal, and shows each entry with a note. ChangeFolder accepts a folder from the dialog only
 * when Refusal finds nothing against it. SaveFolders asks before recording folders that lack their
 * programs, writes them, and closes the window on success. The offered flags mark entries filled
 * from the own folder, which Show notes until ChangeFolder replaces them.
 */
#include "setup/SetupProgram.h"

#include <optional>
#include <system_error>

#include "common/settings/ProfileFile.h"
#include "common/settings/SettingsTable.h"

namespace qv::setup {

namespace {

namespace fs = std::filesystem;

// Separates the lines of message text given to the dialog port.
constexpr char kCR = '\r';

const settings::SuiteFolderKey& Key(int index) {
    return settings::SuiteFolderKeys()[static_cast<std::size_t>(index)];
}

// The key's folder field points to a member of SuiteFolders, so this returns a reference into
// setup.folders itself; index must lie in 0 to kFolderCount - 1.
std::string& Folder(SetupProgram& setup, int index) {
    return setup.folders.*Key(index).folder;
}

// A folder as the programs would use it: with the separators they map.
fs::path NativeFolder(const std::string& folder) {
    std::string native = folder;
    // Backslashes become forward slashes, so C:\QV\DV is tested as C:/QV/DV.
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
    return native;
}

bool NamesAFolder(const std::string& folder) {
    // The error_code form of is_directory reports an unreadable path as no folder instead of
    // throwing.
    std::error_code error;
    return !folder.empty() && fs::is_directory(NativeFolder(folder), error);
}

void Show(SetupProgram& setup, int index) {
    const settings::SuiteFolderKey& key = Key(index);
    const std::string& folder = Folder(setup, index);
    const bool holds = settings::HoldsProgram(folder, key.program);
    std::string note;
    if (!holds) {
        note = std::string("Does not hold ") + key.name + ".";
    } else if (setup.offered[static_cast<std::size_t>(index)]) {
        note =
            std::string("Holds ") + key.name + "; found beside this setup program. OK records it.";
    } else {
        note = std::string("Holds ") + key.name + ".";
    }
    setup.ports.window.ShowFolder(index, folder, note, holds);
}

// The line that goes before a folder lacking its program.
std::string DoesNotHold(const settings::SuiteFolderKey& key) {
    return std::string("This folder does not hold ") + key.name + ":";
}

// Why the folder cannot be recorded for its program, or nothing when it can.
std::optional<std::string> Refusal(const std::string& folder, const settings::SuiteFolderKey& key) {
    std::string text = "WARNING!";
    text += kCR;
    // The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
    if (folder.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        text += "The settings file cannot keep a folder name with a line break:";
    } else if (folder.size() > settings::kTextBuffer - 1) {
        text += "The programs read at most 200 characters of a folder name; this one is longer:";
    } else if (!settings::HoldsProgram(folder, key.program)) {
        text += DoesNotHold(key);
    } else {
        return std::nullopt;
    }
    // For example, a folder that lacks its program gives WARNING!, the DoesNotHold line and the
    // folder, joined by CR.
    return text + kCR + folder;
}

// Whether the user still wants folders that do not hold their programs recorded; true when
// every folder holds its program.
bool RecordAnyway(SetupProgram& setup) {
    std::string text = "WARNING!";
    bool lacking = false;
    for (int index = 0; index < kFolderCount; ++index) {
        const settings::SuiteFolderKey& key = Key(index);
        const std::string& folder = Folder(setup, index);
        // Each lacking folder adds its own two lines, so one question covers all of them.
        if (settings::HoldsProgram(folder, key.program)) continue;
        lacking = true;
        text += kCR + DoesNotHold(key) + kCR + folder;
    }
    // Nothing lacks its program, so there is nothing to ask and recording goes ahead.
    if (!lacking) return true;
    text += kCR;
    text += "Record anyway?";
    return setup.ports.dialogs.ShowMessage("Record Folders", MessageIcon::Question,
                                           MessageButtons::YesNoDefaultNo, text) == Answer::Yes;
}

}  // namespace

void SetupLoad(SetupProgram& setup) {
    setup.folders =
        settings::ReadSuiteFolders(settings::LoadProfile(setup.settingsFile), setup.systemFiles);
    for (int index = 0; index < kFolderCount; ++index) {
        std::string& folder = Folder(setup, index);
        const std::string own = setup.ownFolder.string();
        // The own folder is offered only when the recorded one names no existing folder and the
        // own folder passes Refusal for this program: it holds the program and fits the settings
        // file.
        if (!NamesAFolder(folder) && !setup.ownFolder.empty() &&
            !Refusal(own, Key(index)).has_value()) {
            folder = own;
            setup.offered[static_cast<std::size_t>(index)] = true;
        }
        Show(setup, index);
    }
}

void ChangeFolder(SetupProgram& setup, int index) {
    if (index < 0 || index >= kFolderCount) return;
    const settings::SuiteFolderKey& key = Key(index);
    std::string& folder = Folder(setup, index);
    // The dialog starts in the recorded folder when it exists, otherwise in the program's own
    // folder.
    const std::string start = NamesAFolder(folder) ? folder : setup.ownFolder.string();
    const auto chosen =
        setup.ports.dialogs.ChooseFolder(std::string("Folder of ") + key.name, start);
    // Cancelling leaves the folder, its flag and the window unchanged.
    if (!chosen) return;
    if (const auto refusal = Refusal(*chosen, key)) {
        setup.ports.dialogs.ShowMessage("Folder Error", MessageIcon::Exclamation,
                                        MessageButtons::Ok, *refusal);
        return;
    }
    folder = *chosen;
    // The folder is now the user's choice, so Show drops the note about the offered folder.
    setup.offered[static_cast<std::size_t>(index)] = false;
    Show(setup, index);
}

void SaveFolders(SetupProgram& setup) {
    // A No answer returns before anything is written, and the window stays open.
    if (!RecordAnyway(setup)) return;
    if (!settings::WriteSuiteFolders(setup.folders, setup.settingsFile)) {
        std::string text = "WARNING!";
        text += kCR;
        text += "The folders could not be saved to:";
        text += kCR;
        text += setup.settingsFile.string();
        setup.ports.dialogs.ShowMessage("Save Error", MessageIcon::Exclamation, MessageButtons::Ok,
                                        text);
        return;
    }
    // Reached only after a successful write; on failure the window stays open.
    setup.ports.window.Close();
}

void CancelSetup(SetupProgram& setup) {
    setup.ports.window.Close();
}

void AboutSetup(SetupProgram& setup) {
    setup.ports.dialogs.ShowAbout();
}

}  // namespace qv::setup
