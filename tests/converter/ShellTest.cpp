// The converter's start, settings, commands and closing, through recording ports.
#include <gtest/gtest.h>

#include "common/settings/ProfileFile.h"
#include "converter/Commands.h"
#include "converter/Startup.h"
#include "tests/common/Files.h"
#include "tests/converter/FakePorts.h"

namespace qv::converter {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

using testing::TestConverter;

// With no settings file, SplashLoad and MainWindowLoad fall back to the built-in placement, border
// and state. These same defaults come back below whenever a stored value is rejected, such as
// width 6810 and top 600.
TEST(Startup, WithoutASettingsFileTheWindowTakesItsDefaultPlaceAndBorder) {
    TestConverter t;
    SplashLoad(t.converter);
    MainWindowLoad(t.converter);
    const WindowPlacement p = t.mainWindow.placement;
    EXPECT_EQ(p.top, 600);
    EXPECT_EQ(p.left, 1380);
    EXPECT_EQ(p.width, 6810);
    EXPECT_EQ(p.height, 5565);
    EXPECT_EQ(p.state, 0);
    EXPECT_EQ(t.mainWindow.border, 1);
    EXPECT_EQ(t.converter.state.EditorPath, "(None)");
    EXPECT_EQ(t.converter.state.PictureLoaded, kFalse);
    EXPECT_EQ(t.converter.state.SelectMode, kFalse);
    EXPECT_EQ(t.converter.state.ConverterSettingsLoading, kFalse);
    EXPECT_FALSE(std::filesystem::exists(t.converter.settingsFile));  // reading writes nothing
}

// Each row writes one key under [MRPH] into a fresh converter, so no value carries over between
// rows. Accepted values pass through, while rejected ones give the field's default:
// Main_WindowTop=70000, beyond the 16-bit field, gives 600, but -45 is kept.
TEST(Settings, StoredValuesAreUsedAndDamagedOrOutOfRangeOnesGiveTheDefaults) {
    const std::string longPath(250, 'p');
    const struct {
        const char* line;
        // Pointer to the int16 member of ConverterSettings that the row's line should set, read
        // back through state.*field.
        std::int16_t ConverterSettings::*field;
        int expected;
    } cases[] = {
        {"Main_WindowState=2", &ConverterSettings::ConverterWindowState, 2},
        {"Main_WindowState=5", &ConverterSettings::ConverterWindowState, 0},
        {"Main_WindowState=-1", &ConverterSettings::ConverterWindowState, 0},
        {"Main_WindowTop=-45", &ConverterSettings::ConverterWindowTop, -45},  // even off screen
        {"Main_WindowTop=70000", &ConverterSettings::ConverterWindowTop, 600},
        {"Main_WindowLeft=junk", &ConverterSettings::ConverterWindowLeft, 0},  // as the platform
        {"Main_WindowWidth=3000", &ConverterSettings::ConverterWindowWidth, 3000},
        {"Main_WindowWidth=0", &ConverterSettings::ConverterWindowWidth, 6810},
        {"Main_WindowWidth=wide", &ConverterSettings::ConverterWindowWidth, 6810},
        {"Main_WindowHeight=-5", &ConverterSettings::ConverterWindowHeight, 5565},
        {"Main_PreviewBorder=0", &ConverterSettings::ConverterPreviewBorder, 0},
        {"Main_PreviewBorder=2", &ConverterSettings::ConverterPreviewBorder, 1},
    };
    for (const auto& c : cases) {
        TestConverter t;
        WriteFile(t.converter.settingsFile, std::string("[MRPH]\n") + c.line + "\n");
        SplashLoad(t.converter);
        // Streaming the line into the failure message names the row that failed.
        EXPECT_EQ(t.converter.state.*c.field, c.expected) << c.line;
    }

    TestConverter t;
    // A 250-character DVpath in [QRVL] is kept only up to its first 200 characters.
    WriteFile(t.converter.settingsFile, "[QRVL]\nDVpath=" + longPath + "\n");
    SplashLoad(t.converter);
    EXPECT_EQ(t.converter.state.EditorPath, longPath.substr(0, 200));

    TestConverter junk;
    // The explicit length of 9 keeps the leading NUL byte, which the const char* constructor would
    // take as the end of the string. The damaged text must still load with the defaults.
    WriteFile(junk.converter.settingsFile, std::string("\x00\xff[MRPH\n=\n\x01", 9));
    SplashLoad(junk.converter);
    MainWindowLoad(junk.converter);
    EXPECT_EQ(junk.mainWindow.placement.width, 6810);
    EXPECT_EQ(junk.mainWindow.border, 1);
}

// Unload keeps the file's other text byte for byte and appends [MRPH] with its keys in a fixed
// order: state, top, left, width, height, preview border, then TodaysShortcuts.
TEST(Closing, WritesSectionMRPHInOrderAndKeepsEverythingElse) {
    TestConverter t;
    const std::string others =
        "; kept\n[DRVN]\nMain_WindowTop=150\n\n[QRVL]\nDVpath=/opt/quorvell\nMPpath=/x\n";
    WriteFile(t.converter.settingsFile, others);
    SplashLoad(t.converter);
    MainWindowLoad(t.converter);
    // The aggregate order is top, left, width, height, state, as the expected file shows. The
    // 80000 height is saved as 32767, the largest 16-bit value.
    t.mainWindow.placement = {100, 200, 7000, 80000, 2};  // a height beyond 16 bits is cut
    t.mainWindow.border = 0;
    MainWindowUnload(t.converter);
    EXPECT_EQ(ReadFile(t.converter.settingsFile),
              others +
                  "[MRPH]\nMain_WindowState=2\nMain_WindowTop=100\nMain_WindowLeft=200\n"
                  "Main_WindowWidth=7000\nMain_WindowHeight=32767\nMain_PreviewBorder=0\n"
                  "TodaysShortcuts=0\n");
}

// Options command 0 toggles the shortcut option. Its saved value is read on the next start, and a
// second toggle clears it again.
TEST(Closing, TodaysShortcutsAreAnOptionKeptForTheNextStart) {
    TestConverter t;
    SplashLoad(t.converter);
    MainWindowLoad(t.converter);
    EXPECT_FALSE(t.mainWindow.todaysShortcuts);
    ConverterOptionsCommand(t.converter, 0);
    EXPECT_TRUE(t.mainWindow.todaysShortcuts);
    MainWindowUnload(t.converter);

    TestConverter next;
    // A second converter reading a copy of the written file acts as the next start.
    std::filesystem::copy_file(t.converter.settingsFile, next.converter.settingsFile);
    SplashLoad(next.converter);
    MainWindowLoad(next.converter);
    EXPECT_TRUE(next.mainWindow.todaysShortcuts);
    ConverterOptionsCommand(next.converter, 0);
    EXPECT_FALSE(next.mainWindow.todaysShortcuts);
}

// While the window is minimised (state 1), unload saves only the state. The -32000 position and
// the border of 1 are ignored, so top stays 300 from the file, width falls back to 6810 because
// the file had none, and the border stays 0.
TEST(Closing, WhileMinimisedOnlyTheStateIsTakenAndTheNextStartIsMinimisedThere) {
    TestConverter t;
    WriteFile(t.converter.settingsFile, "[MRPH]\nMain_WindowTop=300\nMain_PreviewBorder=0\n");
    SplashLoad(t.converter);
    MainWindowLoad(t.converter);
    t.mainWindow.placement = {-32000, -32000, 160, 24, 1};
    t.mainWindow.border = 1;
    MainWindowUnload(t.converter);

    // The -1 fallback tells a missing key apart from a stored one.
    const auto profile = settings::LoadProfile(t.converter.settingsFile);
    EXPECT_EQ(profile.GetInt("MRPH", "Main_WindowState", -1), 1);
    EXPECT_EQ(profile.GetInt("MRPH", "Main_WindowTop", -1), 300);
    EXPECT_EQ(profile.GetInt("MRPH", "Main_WindowWidth", -1), 6810);
    EXPECT_EQ(profile.GetInt("MRPH", "Main_PreviewBorder", -1), 0);

    TestConverter next;
    std::filesystem::copy_file(t.converter.settingsFile, next.converter.settingsFile);
    SplashLoad(next.converter);
    MainWindowLoad(next.converter);
    EXPECT_EQ(next.mainWindow.placement.top, 300);
    EXPECT_EQ(next.mainWindow.placement.state, 1);
    EXPECT_EQ(next.mainWindow.border, 0);
}

// Each index runs on a fresh converter with no picture. Indices 0 and 1 open a file dialog, 5
// starts the editor, 7 asks the window to close, and the rest leave every fake untouched.
TEST(Commands, FileItemsAndButtonsDispatchByIndex) {
    const struct {
        int index;
        const char* dialog;  // the file dialog it opens, if any
        int closeRequests;
        std::size_t starts;
    } cases[] = {
        {0,
         "open  Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff *.svg *.svgz "
         "*.icns)|*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.webp;*.tif;*.tiff;*.svg;*.svgz;*.icns|Bitmaps "
         "Files "
         "(*.bmp)|*.bmp|"
         "All Files (*)|* BMP",
         0, 0},
        {1, "open *.ico Icon Files (*.ico *.cur)|*.ico;*.cur ICO", 0, 0},
        {2, "", 0, 0},  // no picture: Save Bitmap does nothing, not even a message
        {3, "", 0, 0},
        {4, "", 0, 0},
        {5, "", 0, 1},
        {6, "", 0, 0},
        {7, "", 1, 0},
        {8, "", 0, 0},
    };
    for (const auto& c : cases) {
        TestConverter t;
        MainWindowLoad(t.converter);
        ConverterFileCommand(t.converter, c.index);
        // Only the first recorded dialog is compared; the next check makes sure there was at most
        // one.
        const std::string dialog = t.dialogs.fileDialogs.empty() ? "" : t.dialogs.fileDialogs[0];
        EXPECT_EQ(dialog, c.dialog) << c.index;
        EXPECT_LE(t.dialogs.fileDialogs.size(), 1u) << c.index;
        EXPECT_EQ(t.mainWindow.closeRequests, c.closeRequests) << c.index;
        EXPECT_EQ(t.processes.commands.size(), c.starts) << c.index;
        EXPECT_EQ(t.dialogs.messages.size(), c.starts) << c.index;  // the failed start's message
        // No index, not even the two open commands, creates a picture window here.
        EXPECT_EQ(t.pictureWindow.creates, 0) << c.index;
    }
}

// Help index 0 opens Quick Help once, and both calls with index 2 open About. Indices 1 and 3
// change neither counter.
TEST(Commands, HelpItemsAndTheLogoOpenTheirWindows) {
    TestConverter t;
    for (int index : {0, 1, 2, 3, 2})
        ConverterHelpCommand(t.converter, index);
    EXPECT_EQ(t.dialogs.quickHelp, 1);
    EXPECT_EQ(t.dialogs.about, 2);
}

// LaunchEditor appends \Drawvane.exe to the path as stored, so a trailing separator gives a
// doubled backslash. When the start fails, it shows one Shell Error message with these exact
// properties.
TEST(Launching, StartsTheEditorFromItsFolderAsStoredOrExplains) {
    TestConverter t;
    t.converter.state.EditorPath = "C:\\Quorvell\\";
    LaunchEditor(t.converter);
    ASSERT_EQ(t.processes.commands.size(), 1u);
    EXPECT_EQ(t.processes.commands[0], "C:\\Quorvell\\\\Drawvane.exe");
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Shell Error");
    EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(t.dialogs.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(t.dialogs.messages[0].text,
              "WARNING!!!\rYou did not correctly configured the path of Drawvane in the Quorvell "
              "Setup program.");

    // With the fake reporting success, no message is added, and even the (None) placeholder is
    // used as stored.
    t.processes.starts = true;
    t.converter.state.EditorPath = "(None)";
    LaunchEditor(t.converter);
    EXPECT_EQ(t.processes.commands[1], "(None)\\Drawvane.exe");
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
}

}  // namespace
}  // namespace qv::converter
