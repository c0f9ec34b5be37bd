#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/settings/Profile.h"

namespace qv::settings {

// The suite's one settings file, QRVL.INI, in $XDG_CONFIG_HOME/Quorvell (by default
// ~/.config/Quorvell): both programs find the same file.
std::filesystem::path SettingsFilePath();

// The file's text as a profile; a missing or unreadable file reads as empty, so every key takes
// its default.
Profile LoadProfile(const std::filesystem::path& file);

// The three profile calls on one file, each reading it afresh.
std::int32_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue, const std::filesystem::path& file);
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::filesystem::path& file);
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);

// Writes several keys of one section in one step. Two programs write the same file, so the step
// holds an exclusive lock (on a companion ".lock" file) while it reads the current text, changes
// only these keys, writes a temporary file beside it and renames that over the old one: every
// other section, key and line survives, and a failed write leaves the old file whole. The folder
// is made when missing. Returns false on failure, or when a name or value is refused.
bool WritePrivateProfileStrings(std::string_view section,
                                const std::vector<std::pair<std::string, std::string>>& values,
                                const std::filesystem::path& file);

}  // namespace qv::settings
