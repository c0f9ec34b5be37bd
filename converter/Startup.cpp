/*
 * Drives the converter's start and end: settings are read during the splash, applied to the main
 * window when it loads, and captured from it and written back when it unloads. The picture window
 * is closed before the write, and each load starts with no picture, selection off and the preview
 * cleared.
 */
#include "converter/Startup.h"

#include <algorithm>
#include <limits>

#include "converter/AreaSelection.h"
#include "converter/PictureFiles.h"

namespace qv::converter {

namespace {

// Twips beyond 16 bits cannot be stored; the nearest value that can is.
std::int16_t Twips16(int twips) {
    // For example, 40000 twips are stored as 32767 and -40000 as -32768.
    return static_cast<std::int16_t>(std::clamp<int>(
        twips, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

void SplashLoad(Converter& converter) {
    ReadConverterSettings(converter.state, converter.settingsFile);
}

void MainWindowLoad(Converter& converter) {
    ConverterState& state = converter.state;
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetPlacement({state.ConverterWindowTop, state.ConverterWindowLeft,
                         state.ConverterWindowWidth, state.ConverterWindowHeight,
                         state.ConverterWindowState});
    window.SetPreviewBorder(state.ConverterPreviewBorder);
    window.UseTodaysShortcuts(IsSet(state.TodaysShortcuts));
    // A picture is never carried over from the last run: the picture and select flags start off,
    // whatever the settings held.
    state.PictureLoaded = kFalse;
    state.SelectMode = kFalse;
    ClearPreview(converter, PreviewTarget::Kept);
    RefreshPreview(converter);
}

void MainWindowUnload(Converter& converter) {
    ConverterState& state = converter.state;
    MainWindowPort& window = converter.ports.mainWindow;
    const WindowPlacement placement = window.Placement();
    state.ConverterWindowState = static_cast<std::int16_t>(placement.state);
    // In state 1 the placement and preview border keep their earlier values, so the settings
    // retain those from before that state.
    if (placement.state != 1) {
        state.ConverterWindowTop = Twips16(placement.top);
        state.ConverterWindowLeft = Twips16(placement.left);
        state.ConverterWindowWidth = Twips16(placement.width);
        state.ConverterWindowHeight = Twips16(placement.height);
        state.ConverterPreviewBorder = static_cast<std::int16_t>(window.PreviewBorder());
    }
    // Closed before the write, so its unload has cleared the preview by the time the state is
    // saved.
    ClosePictureWindow(converter);
    WriteConverterSettings(state, converter.settingsFile);
}

}  // namespace qv::converter
