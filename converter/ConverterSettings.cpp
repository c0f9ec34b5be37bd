/*
 * Reads and writes the converter's own section of a profile file. A single table describes every
 * setting in it: its name, the record member it fills, its default and, for some keys, a test that
 * rejects values the window cannot take. Reading also fetches the editor's folder from the suite's
 * folder settings in the system settings files. Writing stores only the table's keys.
 */
#include "converter/ConverterSettings.h"

#include <vector>

#include "common/settings/ProfileFile.h"
#include "common/settings/SettingsTable.h"
#include "common/settings/SuiteFolders.h"

namespace qv::converter {

namespace {

using Key = settings::SettingKey<ConverterSettings>;
using settings::IntegerKey;

// Both reading and writing use this section, so the two always match.
constexpr const char* kSection = "MRPH";

// Values no window can take fall back to the key's default: a state other than normal,
// minimised or maximised, a size of no pixels, a border style other than none or single.
bool StateAllowed(std::int32_t v) {
    // For example, a stored state of 5 is rejected and the key takes its default, 0.
    return v >= 0 && v <= 2;
}
bool SizeAllowed(std::int32_t v) {
    // A stored width of 0 or -6810 gives way to the default of 6810.
    return v > 0;
}
bool BorderAllowed(std::int32_t v) {
    return v == 0 || v == 1;
}

const std::vector<Key>& SectionKeys() {
    // Built once on the first call; reading and writing share the same names, members and
    // defaults.
    static const std::vector<Key> keys = {
        IntegerKey<ConverterSettings>("Main_WindowState", &ConverterSettings::ConverterWindowState,
                                      0, StateAllowed),
        IntegerKey<ConverterSettings>("Main_WindowTop", &ConverterSettings::ConverterWindowTop,
                                      600),
        IntegerKey<ConverterSettings>("Main_WindowLeft", &ConverterSettings::ConverterWindowLeft,
                                      1380),
        IntegerKey<ConverterSettings>("Main_WindowWidth", &ConverterSettings::ConverterWindowWidth,
                                      6810, SizeAllowed),
        IntegerKey<ConverterSettings>("Main_WindowHeight",
                                      &ConverterSettings::ConverterWindowHeight, 5565, SizeAllowed),
        IntegerKey<ConverterSettings>("Main_PreviewBorder",
                                      &ConverterSettings::ConverterPreviewBorder, 1, BorderAllowed),
        settings::FlagKey<ConverterSettings>("TodaysShortcuts", &ConverterSettings::TodaysShortcuts,
                                             kFalse),
    };
    return keys;
}

}  // namespace

void ReadConverterSettings(ConverterSettings& record, const std::filesystem::path& file) {
    // ConverterSettingsLoading is set only for as long as this call fills the record.
    record.ConverterSettingsLoading = kTrue;
    const settings::Profile profile = settings::LoadProfile(file);
    // EditorPath does not come from this section, so WriteConverterSettings never stores it.
    record.EditorPath = settings::ReadSuiteFolders(profile, settings::SystemSettingsFiles()).DVpath;
    // The section's seven keys then fill their members in the record.
    settings::ReadKeys(profile, kSection, SectionKeys(), record);
    record.ConverterSettingsLoading = kFalse;
}

void WriteConverterSettings(const ConverterSettings& record, const std::filesystem::path& file) {
    // KeyValues turns each key's member into its text, and the whole section is written in one
    // call.
    settings::WritePrivateProfileStrings(kSection, settings::KeyValues(SectionKeys(), record),
                                         file);
}

}  // namespace qv::converter
