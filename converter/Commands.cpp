/*
 * Maps the converter's menu items, given by their index within each menu, to its actions. Indices
 * with no action do nothing. The Options item flips the shortcut flag and passes the new value to
 * the window. LaunchEditor builds its command from EditorPath and shows a warning when the start
 * fails.
 */
#include "converter/Commands.h"

#include <string>

#include "converter/AreaSelection.h"
#include "converter/PictureFiles.h"

namespace qv::converter {

void ConverterFileCommand(Converter& converter, int index) {
    switch (index) {
        case 0:
            LoadBMP(converter);
            break;
        case 1:
            LoadICO(converter);
            break;
        case 2:
            SaveBMP(converter);
            break;
        case 3:
            SaveICO(converter);
            break;
        case 5:
            LaunchEditor(converter);
            break;
        case 7:
            converter.ports.mainWindow.Close();
            break;
        case 8:
            SaveIconSet(converter);
            break;
        case 9:
            SaveAppIcons(converter);
            break;
        // Indices 4 and 6, and any index outside 0 to 9, come here.
        default:
            break;  // separators
    }
}

void ConverterOptionsCommand(Converter& converter, int index) {
    if (index != 0) return;
    Flag& today = converter.state.TodaysShortcuts;
    // The state is flipped first, and the window is then given the new value, so the two stay in
    // agreement.
    today = ToFlag(!IsSet(today));
    converter.ports.mainWindow.UseTodaysShortcuts(IsSet(today));
}

void ConverterActionCommand(Converter& converter, int index) {
    if (index == 0) SelectArea(converter);
    // Any index other than 0 or 1 does nothing.
    if (index == 1) FitWholePicture(converter);
}

void ConverterHelpCommand(Converter& converter, int index) {
    if (index == 0) converter.ports.dialogs.ShowQuickHelp();
    // Index 1 and any other index do nothing.
    if (index == 2) converter.ports.dialogs.ShowAbout();
}

void LaunchEditor(Converter& converter) {
    // The folder is used as stored: "(None)" names no folder and so fails like any wrong one.
    if (!converter.ports.processes.Start(converter.state.EditorPath + "\\Drawvane.exe")) {
        // Shown only when Start returns false; kCR puts the explanation on its own line.
        converter.ports.dialogs.ShowMessage(
            "Shell Error", MessageIcon::Exclamation, MessageButtons::Ok,
            std::string("WARNING!!!") + kCR +
                "You did not correctly configured the path of Drawvane in the Quorvell Setup "
                "program.");
    }
}

}  // namespace qv::converter
