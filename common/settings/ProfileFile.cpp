/*
 * Reads and writes a profile file on disk through Profile, with the platform-named functions as
 * thin wrappers that load the whole file on each call. A missing file reads as empty. Writes take
 * an exclusive flock on a sibling ".lock" file, read the file again under it, apply every key to
 * one Profile and replace the file through WriteFileAtomically, so two writers take turns and each
 * keeps the other's last write.
 */
#include "common/settings/ProfileFile.h"

#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace qv::settings {

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Get() const { return fd_; }

  private:
    int fd_;
};

// The file's text: empty when the file does not exist, nothing when it exists but cannot be read.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // When the file exists, or whether it exists cannot be told, the result is "unreadable"
        // rather than empty, so a writer does not replace it.
        if (std::filesystem::exists(file, error) || error) return std::nullopt;
        return std::string();
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

std::filesystem::path SettingsFilePath() {
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; otherwise $HOME/.config, or /.config when HOME is
    // unset.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "/") / ".config";
    }
    return base / "Quorvell" / "QRVL.INI";
}

Profile LoadProfile(const std::filesystem::path& file) {
    // For reads an unreadable file counts as empty, so the getters return their defaults.
    return Profile(ReadText(file).value_or(std::string()));
}

std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue, const std::filesystem::path& file) {
    return LoadProfile(file).GetInt(section, key, defaultValue);
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::filesystem::path& file) {
    return LoadProfile(file).GetString(section, key, defaultValue, bufferSize);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
    return WritePrivateProfileStrings(section, {{std::string(key), std::string(value)}}, file);
}

bool WritePrivateProfileStrings(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const std::filesystem::path& file) {
    std::error_code error;
    // The error is ignored here; a missing directory makes the lock open fail below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);

    const std::string lockName = file.string() + ".lock";
    // The lock file is never removed, so every writer locks the same file.
    FileDescriptor lock(::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.Get() < 0) return false;
    // A signal interrupting the wait retries it; any other error gives up.
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR) return false;
    }
    // Read under the lock, so a write by the other program just before is kept. A file that
    // exists but cannot be read is left alone rather than replaced by our section alone.
    const auto text = ReadText(file);
    if (!text) return false;
    Profile profile(*text);
    for (const auto& [key, value] : values) {
        // Returns before writing, so the file stays unchanged even when earlier keys were already
        // set in memory.
        if (!profile.Set(section, key, value)) return false;
    }
    // The lock is released when lock is destroyed, after the file has been replaced.
    return WriteFileAtomically(file, profile.Text());
}

}  // namespace qv::settings
