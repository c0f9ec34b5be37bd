/*
 * Loads the editor's settings from a profile file into the EditorState record and writes them
 * back. SectionKeys binds each setting name to a record field, its default and sometimes an
 * allowed-value test. ReadKeys and KeyValues both walk that one table, so reading and writing
 * share one list and one order. Recent-file entries stand outside the table as numbered keys, and
 * the companion folders come from the shared suite folders.
 */
#include "editor/shell/Settings.h"

#include <string>
#include <vector>

#include "common/Flags.h"
#include "common/settings/ProfileFile.h"
#include "common/settings/SettingsTable.h"
#include "common/settings/SuiteFolders.h"

namespace qv::editor {

namespace {

using Key = settings::SettingKey<EditorState>;
using settings::EnumKey;
using settings::FlagKey;
using settings::IntegerKey;
using settings::TextKey;

// The one section name that both ReadSettings and WriteSettings pass to the profile calls.
constexpr const char* kSection = "DRVN";

// Allowed-value test for Main_GridType: only 0 and 1 pass, the two values MainWindowLoad maps onto
// the line and dotted grid items.
bool GridTypeAllowed(std::int32_t v) {
    return v == 0 || v == 1;
}
// Allowed-value test for Main_BrushSize: 1, 2 and 5 pass, the same numbers MainWindowLoad uses as
// Brush menu indices.
bool BrushAllowed(std::int32_t v) {
    return v == 1 || v == 2 || v == 5;
}
// Allowed-value test for ToolBox_CurrentTool: the range 0 to 7, which the table's default of 3
// lies inside.
bool ToolAllowed(std::int32_t v) {
    return v >= 0 && v <= 7;
}

// A function-local static, built once on first use and then shared by every read and write, so the
// entries' order here is the order they are written in.
const std::vector<Key>& SectionKeys() {
    static const std::vector<Key> keys = {
        IntegerKey<EditorState>("Main_WindowState", &EditorState::MainWindowState, 0),
        IntegerKey<EditorState>("Main_WindowTop", &EditorState::MainWindowTop, 150),
        IntegerKey<EditorState>("Main_WindowLeft", &EditorState::MainWindowLeft, 1335),
        IntegerKey<EditorState>("Main_WindowWidth", &EditorState::MainWindowWidth, 7095),
        IntegerKey<EditorState>("Main_WindowHeight", &EditorState::MainWindowHeight, 6585),
        FlagKey<EditorState>("Main_ToolBar", &EditorState::ToolBarShown),
        FlagKey<EditorState>("Main_Grid", &EditorState::GridOn),
        IntegerKey<EditorState>("Main_GridType", &EditorState::GridType, 0, GridTypeAllowed),
        IntegerKey<EditorState>("Main_BrushSize", &EditorState::BrushSize, 1, BrushAllowed),
        FlagKey<EditorState>("Palette", &EditorState::PaletteShown),
        IntegerKey<EditorState>("Palette_WindowTop", &EditorState::PaletteTop, -1),
        IntegerKey<EditorState>("Palette_WindowLeft", &EditorState::PaletteLeft, -1),
        TextKey<EditorState>("Palette_ForeColor", &EditorState::PaletteForeColor, "&H00000000&"),
        TextKey<EditorState>("Palette_BackColor", &EditorState::PaletteBackColor, "&H80000005&"),
        FlagKey<EditorState>("ToolBox", &EditorState::ToolBoxShown),
        IntegerKey<EditorState>("ToolBox_WindowTop", &EditorState::ToolBoxTop, -1),
        IntegerKey<EditorState>("ToolBox_WindowLeft", &EditorState::ToolBoxLeft, -1),
        EnumKey<&EditorState::CurrentTool>("ToolBox_CurrentTool", 3, ToolAllowed),
        FlagKey<EditorState>("Icon Preview", &EditorState::IconPreviewShown),
        FlagKey<EditorState>("Undo Preview", &EditorState::UndoPreviewShown),
        FlagKey<EditorState>("Zoom Control", &EditorState::ZoomControlShown),
        IntegerKey<EditorState>("Preview_WindowTop", &EditorState::PreviewTop, -1),
        IntegerKey<EditorState>("Preview_WindowLeft", &EditorState::PreviewLeft, -1),
        IntegerKey<EditorState>("Preview_PreviewBorder", &EditorState::PreviewBorder, 1),
        FlagKey<EditorState>("TodaysShortcuts", &EditorState::TodaysShortcuts, kFalse),
    };
    return keys;
}

// Key of a recent-file entry, e.g. entry 3 gives "Recent_3".
std::string RecentKey(int entry) {
    return "Recent_" + std::to_string(entry);
}

// Takes the folders from an already loaded profile, read together with the system settings files;
// only the converter and setup folders are kept.
void ReadCompanionFolders(EditorState& state, const settings::Profile& profile) {
    const settings::SuiteFolders folders =
        settings::ReadSuiteFolders(profile, settings::SystemSettingsFiles());
    state.ConverterPath = folders.MPpath;
    state.SetupPath = folders.QVsetuppath;
}

}  // namespace

// Loads the file anew on each call, so folders written since the last read are seen.
void ReadCompanionFolders(EditorState& state, const std::filesystem::path& file) {
    ReadCompanionFolders(state, settings::LoadProfile(file));
}

void ReadSettings(EditorState& state, const std::filesystem::path& file) {
    // SettingsLoading stays raised across the folders, the table and the recent entries alike, and
    // is lowered only after the last of them.
    state.SettingsLoading = true;
    const settings::Profile profile = settings::LoadProfile(file);
    ReadCompanionFolders(state, profile);
    settings::ReadKeys(profile, kSection, SectionKeys(), state);
    // Entries run from 1 to kRecentFiles, so RecentFiles is indexed from 1; an absent key reads as
    // an empty string, which WriteSettings then leaves out.
    for (int entry = 1; entry <= kRecentFiles; ++entry) {
        state.RecentFiles[entry] =
            profile.GetString(kSection, RecentKey(entry), "", settings::kTextBuffer);
    }
    state.SettingsLoading = false;
}

void WriteSettings(const EditorState& state, const std::filesystem::path& file) {
    // The table's pairs come first, in table order; the recent entries are appended after them.
    auto values = settings::KeyValues(SectionKeys(), state);
    for (int entry = 1; entry <= kRecentFiles; ++entry) {
        const std::string& path = state.RecentFiles[entry];
        // A file name with a line break cannot stand on one line of the file; it is left out
        // rather than losing the whole section.
        if (!path.empty() && path.find_first_of("\r\n") == std::string::npos) {
            values.emplace_back(RecentKey(entry), path);
        }
    }
    settings::WritePrivateProfileStrings(kSection, values, file);
}

}  // namespace qv::editor
