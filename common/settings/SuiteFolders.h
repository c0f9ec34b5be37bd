#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings/Profile.h"

namespace qv::settings {

// Section QRVL: the folders in which the suite's programs live. The editor and the converter
// only read it; the setup program writes it.
inline constexpr const char* kSuiteSection = "QRVL";
inline constexpr const char* kNoFolder = "(None)";

struct SuiteFolders {
    std::string MPpath = kNoFolder;       // the folder of Morphell
    std::string QVsetuppath = kNoFolder;  // the folder of QVsetup
    std::string DVpath = kNoFolder;       // the folder of Drawvane
};

// A key of the section and the program file its folder holds, as the programs name it.
struct SuiteFolderKey {
    const char* key;      // "MPpath"
    const char* name;     // "Morphell"
    const char* program;  // "Morphell.exe"
    std::string SuiteFolders::*folder;
};

// The three keys in the section's order: MPpath, QVsetuppath, DVpath.
const std::array<SuiteFolderKey, 3>& SuiteFolderKeys();

// The system-wide settings files, most preferred first: Quorvell/QRVL.INI under each absolute
// folder of configDirs (a colon-separated list as in $XDG_CONFIG_DIRS; /etc/xdg when it is null
// or empty), then under etc/xdg of the prefix that programFile is installed in (the folder above
// its own when that is named bin), where an install into a prefix outside that list puts it; that
// last file only while nobody but root or this user can change it.
std::vector<std::filesystem::path> SystemSettingsFiles(const char* configDirs,
                                                       const std::filesystem::path& programFile);

// The same for the running program and the environment it was started with.
std::vector<std::filesystem::path> SystemSettingsFiles();

// The running program's own file, with every link resolved; empty when the system cannot tell.
std::filesystem::path RunningProgramFile();

// The three folders as the programs read them: each key from the user's profile or, when it
// lacks the key, from the first system-wide file that holds it; "(None)" when none does. Values
// are cut to 200 characters, as every path text is. Unreadable files count as empty.
SuiteFolders ReadSuiteFolders(const Profile& user,
                              const std::vector<std::filesystem::path>& systemFiles);

// Writes the three keys into the user's file in one locked batch that keeps every other section,
// key and line; a key holding "(None)" that the file does not have yet is left out. A value with
// blanks at either end, or enclosed in quotes, is written in quotes so that it reads back as it
// was. False when the file cannot be written or a value cannot stand on one line; the old file is
// then whole.
bool WriteSuiteFolders(const SuiteFolders& folders, const std::filesystem::path& userFile);

// The file the programs start for a folder: folder + "\" + program, as the native path.
std::filesystem::path ProgramFile(std::string_view folder, std::string_view program);

// Whether starting the program from this folder finds a file that can be run.
bool HoldsProgram(std::string_view folder, std::string_view program);

}  // namespace qv::settings
