#pragma once

#include <filesystem>
#include <string_view>

namespace qv {

// Whether written data is flushed to the disk before the call returns, so that a crash of the
// system keeps it: documents are; a file that its reader takes at once and throws away (a
// thumbnail handed to a file manager) need not wait for the disk.
enum class Flush { ToDisk, No };

// Replaces file with data: writes a temporary file in the same folder, flushes it and renames it
// over the target, so the target is either the old file or the new one, never a mix. An existing
// target keeps its permissions; a new one gets the usual ones (0666 less the umask). Returns
// false, leaving the target as it was and no temporary file behind, when any step fails or the
// target is there but no regular file (a folder, a pipe, a device).
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         Flush flush = Flush::ToDisk);

// Writes data as file for a program that may have made the file empty beforehand and read the
// result through the descriptor it keeps open (thumbnail services do), which a rename would leave
// on the empty file: an existing empty regular file is written in place, and emptied again when
// any write fails (removed should even that fail); a pipe with a reader and a character device
// are written into; any other target is replaced by WriteFileAtomically, which refuses what is no
// regular file. Either way no partly written file is left.
bool WriteFileInPlaceIfEmpty(const std::filesystem::path& file, std::string_view data,
                             Flush flush = Flush::ToDisk);

}  // namespace qv
