#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/Flags.h"

namespace qv::converter {

// The converter's settings fields (its window placement in twips, the preview border and the
// editor's folder from the shared section).
struct ConverterSettings {
    Flag ConverterSettingsLoading = kFalse;
    std::string EditorPath = "(None)";
    std::int16_t ConverterWindowState = 0;
    std::int16_t ConverterWindowTop = 600;
    std::int16_t ConverterWindowLeft = 1380;
    std::int16_t ConverterWindowWidth = 6810;
    std::int16_t ConverterWindowHeight = 5565;
    std::int16_t ConverterPreviewBorder = 1;
    Flag TodaysShortcuts = kFalse;
};

void ReadConverterSettings(ConverterSettings& record, const std::filesystem::path& file);
void WriteConverterSettings(const ConverterSettings& record, const std::filesystem::path& file);

}  // namespace qv::converter
