#include "converter/ConverterSettings.h"

#include <vector>

#include "common/settings/ProfileFile.h"
#include "common/settings/SettingsTable.h"

namespace qv::converter {

namespace {

using Key = settings::SettingKey<ConverterSettings>;
using settings::IntegerKey;

constexpr const char* kSection = "MRPH";

const std::vector<Key>& SectionKeys() {
    static const std::vector<Key> keys = {
        IntegerKey<ConverterSettings>("Main_WindowState", &ConverterSettings::ConverterWindowState,
                                      0),
        IntegerKey<ConverterSettings>("Main_WindowTop", &ConverterSettings::ConverterWindowTop,
                                      600),
        IntegerKey<ConverterSettings>("Main_WindowLeft", &ConverterSettings::ConverterWindowLeft,
                                      1380),
        IntegerKey<ConverterSettings>("Main_WindowWidth", &ConverterSettings::ConverterWindowWidth,
                                      6810),
        IntegerKey<ConverterSettings>("Main_WindowHeight",
                                      &ConverterSettings::ConverterWindowHeight, 5565),
        IntegerKey<ConverterSettings>("Main_PreviewBorder",
                                      &ConverterSettings::ConverterPreviewBorder, 1),
    };
    return keys;
}

}  // namespace

void ReadConverterSettings(ConverterSettings& record, const std::filesystem::path& file) {
    record.ConverterSettingsLoading = kTrue;
    const settings::Profile profile = settings::LoadProfile(file);
    settings::ReadKeys(
        profile, "QRVL",
        {settings::TextKey<ConverterSettings>("DVpath", &ConverterSettings::EditorPath, "(None)")},
        record);
    settings::ReadKeys(profile, kSection, SectionKeys(), record);
    record.ConverterSettingsLoading = kFalse;
}

void WriteConverterSettings(const ConverterSettings& record, const std::filesystem::path& file) {
    settings::WritePrivateProfileStrings(kSection, settings::KeyValues(SectionKeys(), record),
                                         file);
}

}  // namespace qv::converter
