#include "common/settings/SuiteFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "common/ProgramPath.h"
#include "common/settings/ProfileFile.h"
#include "common/settings/SettingsTable.h"

namespace qv::settings {

namespace {

namespace fs = std::filesystem;

fs::path QuorvellFile(const fs::path& configDir) {
    return (configDir / "Quorvell" / "QRVL.INI").lexically_normal();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The profile reader drops blanks around a value and one pair of enclosing quotes; such a value
// is stored inside quotes so that it reads back unchanged.
std::string Stored(const std::string& value) {
    const bool blanks = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return blanks || quoted ? '"' + value + '"' : value;
}

}  // namespace

const std::array<SuiteFolderKey, 3>& SuiteFolderKeys() {
    static const std::array<SuiteFolderKey, 3> keys = {{
        {"MPpath", "Morphell", "Morphell.exe", &SuiteFolders::MPpath},
        {"QVsetuppath", "QVsetup", "QVsetup.exe", &SuiteFolders::QVsetuppath},
        {"DVpath", "Drawvane", "Drawvane.exe", &SuiteFolders::DVpath},
    }};
    return keys;
}

namespace {

// A settings file beside the programs names programs that are started: it counts only while
// nobody but its owner, root or this user, can change it.
bool Trustworthy(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return true;  // not there: nothing is read from it
    return (info.st_uid == 0 || info.st_uid == ::getuid()) &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::vector<fs::path> SystemSettingsFiles(const char* configDirs, const fs::path& programFile) {
    std::vector<fs::path> files;
    const std::string dirs = configDirs != nullptr ? configDirs : "";
    if (dirs.empty()) {
        files.push_back(QuorvellFile("/etc/xdg"));
    } else {
        std::size_t start = 0;
        while (start <= dirs.size()) {
            const std::size_t end = std::min(dirs.find(':', start), dirs.size());
            const fs::path dir = dirs.substr(start, end - start);
            // Relative entries are not part of the search path.
            if (dir.is_absolute()) files.push_back(QuorvellFile(dir));
            start = end + 1;
        }
    }
    // The folder above the program's is its install prefix only when the program lies in bin.
    if (programFile.parent_path().filename() == "bin") {
        const fs::path own = QuorvellFile(programFile.parent_path().parent_path() / "etc" / "xdg");
        if (std::find(files.begin(), files.end(), own) == files.end() && Trustworthy(own))
            files.push_back(own);
    }
    return files;
}

std::vector<fs::path> SystemSettingsFiles() {
    return SystemSettingsFiles(std::getenv("XDG_CONFIG_DIRS"), RunningProgramFile());
}

fs::path RunningProgramFile() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

SuiteFolders ReadSuiteFolders(const Profile& user, const std::vector<fs::path>& systemFiles) {
    SuiteFolders folders;
    std::vector<std::optional<Profile>> system(systemFiles.size());
    for (const SuiteFolderKey& k : SuiteFolderKeys()) {
        std::optional<std::string> value = user.Find(kSuiteSection, k.key);
        for (std::size_t i = 0; !value && i < systemFiles.size(); ++i) {
            if (!system[i]) system[i] = LoadProfile(systemFiles[i]);
            value = system[i]->Find(kSuiteSection, k.key);
        }
        std::string text = value.value_or(kNoFolder);
        if (text.size() > kTextBuffer - 1) text.resize(kTextBuffer - 1);
        folders.*k.folder = std::move(text);
    }
    return folders;
}

bool WriteSuiteFolders(const SuiteFolders& folders, const fs::path& userFile) {
    const Profile user = LoadProfile(userFile);
    std::vector<std::pair<std::string, std::string>> values;
    for (const SuiteFolderKey& k : SuiteFolderKeys()) {
        // No folder to record and none recorded: the key stays out, so that a system-wide folder
        // installed later is found.
        if (folders.*k.folder == kNoFolder && !user.Find(kSuiteSection, k.key)) continue;
        values.emplace_back(k.key, Stored(folders.*k.folder));
    }
    return WritePrivateProfileStrings(kSuiteSection, values, userFile);
}

fs::path ProgramFile(std::string_view folder, std::string_view program) {
    std::string command(folder);
    command += '\\';
    command += program;
    return NativeProgramPath(command);
}

bool HoldsProgram(std::string_view folder, std::string_view program) {
    const fs::path file = ProgramFile(folder, program);
    std::error_code error;
    return fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace qv::settings
