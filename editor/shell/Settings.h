#pragma once

#include <filesystem>

#include "editor/core/EditorState.h"

namespace qv::editor {

// Reads the shared folders and section DRVN into the record (SettingsLoading is -1 meanwhile).
// A missing or damaged file gives the defaults.
void ReadSettings(EditorState& state, const std::filesystem::path& file);

// Reads the folders of the companion programs from the shared section, which QVsetup may have
// written since the editor started.
void ReadCompanionFolders(EditorState& state, const std::filesystem::path& file);

// Writes section DRVN in its order, in one locked step; recent entries only when filled.
// Failures are silent: the old file stays whole.
void WriteSettings(const EditorState& state, const std::filesystem::path& file);

}  // namespace qv::editor
