#pragma once

#include <filesystem>
#include <string_view>

namespace qv {

// Replaces file with data: writes a temporary file in the same folder, flushes it and renames it
// over the target, so the target is either the old file or the new one, never a mix. An existing
// target keeps its permissions; a new one gets the usual ones (0666 less the umask). Returns
// false, leaving the target as it was and no temporary file behind, when any step fails.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data);

}  // namespace qv
