/*
 * Covers the editor's shell: start-up defaults and command-line opening, reading and writing the
 * DRVN settings in the profile file, closing with its save questions, and menu and toolbar
 * commands including the launch of the companion programs. Each test builds its own TestEditor,
 * whose windows, dialogs and processes record what happens, drives the entry points window events
 * would call, and reads results back from those records, the editor state or the settings file.
 * Where the next start matters, the settings file is copied into a second TestEditor.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/ProfileFile.h"
#include "editor/documents/Documents.h"
#include "editor/shell/Commands.h"
#include "editor/shell/Settings.h"
#include "editor/shell/Startup.h"
#include "tests/common/Files.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

using testing::TestEditor;

TEST(Startup, WithoutASettingsFileTheEditorStartsWithItsDefaults) {
    TestEditor t;
    SplashLoad(t.editor);
    MainWindowLoad(t.editor);
    // The placement is {top, left, width, height, state}.
    const WindowPlacement p = t.mainWindow.placement;
    EXPECT_EQ(p.top, 150);
    EXPECT_EQ(p.left, 1335);
    EXPECT_EQ(p.width, 7095);
    EXPECT_EQ(p.height, 6585);
    EXPECT_EQ(p.state, 0);
    EXPECT_TRUE(t.mainWindow.barShown);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::ViewToolbar));
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::OptionsGrid));
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::GridLine));
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::GridDotted));
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::BrushSmall));
    EXPECT_EQ(t.editor.state.CurrentTool, Tool::Line);
    // Paths that are not configured read as "(None)".
    EXPECT_EQ(t.editor.state.ConverterPath, "(None)");
    EXPECT_EQ(t.editor.state.PaletteBackColor, "&H80000005&");
    EXPECT_EQ(t.mainWindow.status, "");
    // Every Edit item that acts is off; only the Flip and Rotate parents stay on.
    for (MenuItem off :
         {item::EditUndo, item::EditRedo, item::EditCut, item::EditCopy, item::EditPaste,
          item::EditPasteOpaque, item::EditDelete, item::EditSelectAll, item::EditInvert}) {
        EXPECT_FALSE(t.mainWindow.ItemEnabled(off)) << off.index;
    }
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::EditFlip));
    for (ToolButton button : {ToolButton::Save, ToolButton::Cut, ToolButton::Copy,
                              ToolButton::Paste, ToolButton::Undo, ToolButton::Redo})
        EXPECT_FALSE(t.mainWindow.ButtonEnabled(button));
    EXPECT_TRUE(
        (t.mainWindow.hidden[{item::FileRecentSeparator}]));  // no recent files: no separator
}

TEST(Startup, TheCommandLineOpensItsIconOrReportsIt) {
    // A quoted command-line path that fails to load.
    TestEditor bad("\"/tmp/quoted path.ico\"");
    int shownBeforeMessage = 0;
    // Records how many show requests the main window had when the message came.
    bad.dialogs.onMessage = [&](const auto&) { shownBeforeMessage = bad.mainWindow.showRequests; };
    MainWindowLoad(bad.editor);
    ASSERT_EQ(bad.dialogs.messages.size(), 1u);
    EXPECT_EQ(shownBeforeMessage, 1);  // the message stands in front of the main window
    EXPECT_EQ(bad.dialogs.messages[0].title, "Load Error");
    EXPECT_FALSE(CheckAnyDocumentOpen(bad.editor.state));

    // An unquoted fixture path opens in slot 1 without a message.
    TestEditor good(std::string(QV_FIXTURES) + "/ico/bmp4.ico");
    MainWindowLoad(good.editor);
    EXPECT_TRUE(good.dialogs.messages.empty());
    EXPECT_TRUE(good.editor.state.Documents[1].DocumentOpen);
}

TEST(Settings, StoredValuesAreReadAsThePlatformReadsThemAndOddOnesFallBack) {
    TestEditor t;
    // 250 characters, more than the 200 a recent entry keeps.
    const std::string path(250, 'p');
    // QRVL holds the companions' paths; DRVN holds the editor's own values.
    WriteFile(t.editor.settingsFile.string(),
              "[QRVL]\nMPpath=/opt/quorvell\n"
              "[DRVN]\n"
              "Main_WindowTop=300\nMain_WindowLeft=-45\nMain_WindowWidth=40000\n"
              "Main_ToolBar=7\nMain_Grid=shown\nMain_GridType=5\nMain_BrushSize=3\n"
              "ToolBox_CurrentTool=9\nPalette_BackColor=-2147483643\n"
              "Recent_2=" +
                  path + "\n");
    ReadSettings(t.editor.state, t.editor.settingsFile);
    const EditorState& s = t.editor.state;
    EXPECT_EQ(s.ConverterPath, "/opt/quorvell");
    // With no QVsetuppath key the setup path keeps its default.
    EXPECT_EQ(s.SetupPath, "(None)");
    EXPECT_EQ(s.MainWindowTop, 300);
    EXPECT_EQ(s.MainWindowLeft, -45);    // used as read, even off the screen
    EXPECT_EQ(s.MainWindowWidth, 7095);  // beyond 16 bits: the default
    EXPECT_TRUE(s.ToolBarShown);         // "7" is shown
    EXPECT_FALSE(s.GridOn);              // a word reads as 0
    // The stored 5, 3 and 9 fall back to the defaults: grid type 0, brush size 1 and the line
    // tool.
    EXPECT_EQ(s.GridType, 0);
    EXPECT_EQ(s.BrushSize, 1);
    EXPECT_EQ(s.CurrentTool, Tool::Line);
    // The stored colour text is kept as written, not turned into the default form.
    EXPECT_EQ(s.PaletteBackColor, "-2147483643");
    // A missing key gives an empty entry.
    EXPECT_EQ(s.RecentFiles[1], "");
    EXPECT_EQ(s.RecentFiles[2], path.substr(0, 200));
    EXPECT_FALSE(s.SettingsLoading);
}

TEST(Settings, AFirstRunWritesTheTwentyFiveKeysInOrderAndNoEmptyRecentEntries) {
    TestEditor t;
    // Sections of the other programs, even one holding a key with a DRVN name, are kept as they
    // were, and DRVN is added after them.
    WriteFile(t.editor.settingsFile.string(), "[MRPH]\nMain_WindowTop=600\n[QRVL]\nDVpath=/x\n");
    t.editor.state.ToolBarShown = 7;                       // any non-zero flag is written "1"
    t.editor.state.RecentFiles[1] = "/tmp/odd\nname.ico";  // cannot be stored: left out
    WriteSettings(t.editor.state, t.editor.settingsFile);
    // Twenty-five keys: nine for the main window, five for the palette, four for the toolbox, six
    // for the preview, then TodaysShortcuts; no Recent_ key at all.
    EXPECT_EQ(ReadFile(t.editor.settingsFile.string()),
              "[MRPH]\nMain_WindowTop=600\n[QRVL]\nDVpath=/x\n"
              "[DRVN]\n"
              "Main_WindowState=0\nMain_WindowTop=150\nMain_WindowLeft=1335\n"
              "Main_WindowWidth=7095\nMain_WindowHeight=6585\nMain_ToolBar=1\nMain_Grid=1\n"
              "Main_GridType=0\nMain_BrushSize=1\nPalette=1\nPalette_WindowTop=-1\n"
              "Palette_WindowLeft=-1\nPalette_ForeColor=&H00000000&\n"
              "Palette_BackColor=&H80000005&\nToolBox=1\nToolBox_WindowTop=-1\n"
              "ToolBox_WindowLeft=-1\nToolBox_CurrentTool=3\nIcon Preview=1\nUndo Preview=1\n"
              "Zoom Control=1\nPreview_WindowTop=-1\nPreview_WindowLeft=-1\n"
              "Preview_PreviewBorder=1\nTodaysShortcuts=0\n");
}

TEST(Settings, TodaysShortcutsAreAnOptionKeptForTheNextStart) {
    TestEditor t;
    MainWindowLoad(t.editor);
    EXPECT_FALSE(t.mainWindow.todaysShortcuts);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::OptionsTodaysShortcuts));
    // The option starts off; toggling it marks the menu item, and the value is written at exit.
    OptionsCommand(t.editor, item::OptionsTodaysShortcuts.index);
    EXPECT_TRUE(t.mainWindow.todaysShortcuts);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::OptionsTodaysShortcuts));
    EXPECT_TRUE(MainWindowQueryUnload(t.editor));

    TestEditor next;
    // The next editor starts from the settings the first one wrote.
    std::filesystem::copy_file(t.editor.settingsFile, next.editor.settingsFile);
    SplashLoad(next.editor);
    MainWindowLoad(next.editor);
    EXPECT_TRUE(next.mainWindow.todaysShortcuts);
    EXPECT_TRUE(next.mainWindow.ItemChecked(item::OptionsTodaysShortcuts));
}

TEST(Closing, ARefusedPromptStopsTheClosingAndWritesNothing) {
    TestEditor t;
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    NewDocument(t.editor);
    t.editor.state.Documents[1].DocumentModified = true;
    t.editor.state.Documents[2].DocumentModified = true;
    // No for slot 1 closes it unsaved; Cancel for slot 2 stops the exit.
    t.dialogs.answers = {Answer::No, Answer::Cancel};
    EXPECT_FALSE(MainWindowQueryUnload(t.editor));
    EXPECT_FALSE(t.editor.state.Documents[1].DocumentOpen);
    EXPECT_TRUE(t.editor.state.Documents[2].DocumentOpen);
    // Both closing flags are reset after the cancel, and the settings file is not written.
    EXPECT_FALSE(t.editor.state.ClosingAll);
    EXPECT_FALSE(t.editor.state.CloseCancelled);
    EXPECT_FALSE(std::filesystem::exists(t.editor.settingsFile));

    // With only slot 2 left, one No lets the exit finish and the settings are written.
    t.dialogs.answers = {Answer::No};
    EXPECT_TRUE(MainWindowQueryUnload(t.editor));
    EXPECT_TRUE(std::filesystem::exists(t.editor.settingsFile));
}

TEST(Closing, TheQuestionBringsItsDocumentToTheFrontAndCancelLeavesItActive) {
    TestEditor t;
    MainWindowLoad(t.editor);
    for (int i = 0; i < 3; ++i)
        NewDocument(t.editor);
    // Only slot 2 is changed, and it is minimised while slot 3 is active.
    t.editor.state.Documents[2].DocumentModified = true;
    t.documents.minimised.insert(2);
    ASSERT_EQ(t.editor.state.ActiveDocument, 3);
    t.dialogs.answers = {Answer::Cancel};
    int activeWhileAsked = 0;
    // Records which slot was active when the question was shown.
    t.dialogs.onMessage = [&](const auto&) { activeWhileAsked = t.editor.state.ActiveDocument; };
    EXPECT_FALSE(MainWindowQueryUnload(t.editor));
    EXPECT_EQ(activeWhileAsked, 2);
    // Slot 1 closed without a question; slot 2 was shown, restored, before its question.
    EXPECT_EQ(t.documents.activated, std::vector<int>{2});
    EXPECT_EQ(t.documents.minimised.count(2), 0u);
    // Cancel leaves slot 2 active rather than going back to slot 3.
    EXPECT_EQ(t.editor.state.ActiveDocument, 2);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text, "Save changes to:\r[untitled 2]\r");
}

TEST(Closing, CapturesTheMarksAndPlacementButNotAMinimisedPlacement) {
    TestEditor t;
    MainWindowLoad(t.editor);
    OptionsCommand(t.editor, 0);  // grid off
    GridTypeCommand(t.editor, 1);
    BrushCommand(t.editor, 5);
    // State 1 is written, but the minimised placement's top of 10 is not: the top stays at 150.
    t.mainWindow.placement = {10, 20, 3000, 4000, 1};
    UpdateRecentFiles(t.editor, RecentMode::Add, "/icons/a.ico");
    EXPECT_TRUE(MainWindowQueryUnload(t.editor));
    const auto profile = settings::LoadProfile(t.editor.settingsFile);
    EXPECT_EQ(profile.GetInt("DRVN", "Main_Grid", -1), 0);
    EXPECT_EQ(profile.GetInt("DRVN", "Main_GridType", -1), 1);
    EXPECT_EQ(profile.GetInt("DRVN", "Main_BrushSize", -1), 5);
    EXPECT_EQ(profile.GetInt("DRVN", "Main_WindowState", -1), 1);
    EXPECT_EQ(profile.GetInt("DRVN", "Main_WindowTop", -1), 150);
    EXPECT_EQ(profile.GetString("DRVN", "Recent_1", "", 201), "/icons/a.ico");

    // The next start restores the placement, then minimises.
    TestEditor next;
    std::filesystem::copy_file(t.editor.settingsFile, next.editor.settingsFile);
    SplashLoad(next.editor);
    MainWindowLoad(next.editor);
    EXPECT_EQ(next.mainWindow.placement.top, 150);
    EXPECT_EQ(next.mainWindow.placement.state, 1);
    EXPECT_TRUE(next.mainWindow.ItemChecked(item::BrushLarge));
    EXPECT_FALSE(next.mainWindow.ItemChecked(item::BrushSmall));
    // The recent entry shows as the caption of the first recent-file item.
    EXPECT_EQ((next.mainWindow.captions[item::FileRecent(1)]), "/icons/a.ico");
}

TEST(Commands, BrushAndGridMarksFollowTheirMenus) {
    TestEditor t;
    MainWindowLoad(t.editor);
    BrushCommand(t.editor, 2);
    BrushCommand(t.editor, 2);  // choosing the checked brush keeps it checked
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::BrushMedium));
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::BrushSmall));
    EXPECT_EQ(t.editor.state.BrushSize, 2);
    BrushCommand(t.editor, 3);  // names no item
    EXPECT_EQ(t.editor.state.BrushSize, 2);

    // Index 0 switches the grid off; grid type 1 is the dotted one.
    OptionsCommand(t.editor, 0);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::OptionsGrid));
    EXPECT_FALSE(t.editor.state.GridOn);
    GridTypeCommand(t.editor, 1);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::GridDotted));
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::GridLine));
    EXPECT_EQ(t.editor.state.GridType, 1);
    // Every busy mark these commands set was cleared again.
    EXPECT_EQ(t.mainWindow.busyDepth, 0);
}

TEST(Commands, HelpAndToolbarButtonsRunTheirCommands) {
    TestEditor t;
    MainWindowLoad(t.editor);
    HelpCommand(t.editor, 0);
    HelpCommand(t.editor, 2);
    ToolBarCommand(t.editor, "Help");
    // Help items 0 and 2 plus the Help button give two quick helps and one about box, so the
    // button opens quick help.
    EXPECT_EQ(t.dialogs.quickHelp, 2);
    EXPECT_EQ(t.dialogs.about, 1);
    ToolBarCommand(t.editor, "New");
    EXPECT_TRUE(t.editor.state.Documents[1].DocumentOpen);
    // File item 7 asks the main window to close, once.
    FileCommand(t.editor, 7);
    EXPECT_EQ(t.mainWindow.closeRequests, 1);
}

TEST(Launching, StartsTheCompanionsFromTheirFoldersOrExplains) {
    TestEditor t;
    // A converter folder that already ends in a backslash.
    WriteFile(t.editor.settingsFile.string(), "[QRVL]\nMPpath=C:\\Quorvell\\\n");
    // File item 5 starts Morphell and Options item 3 starts QVsetup; while processes.starts is
    // false neither starts, and each failure gets its own message.
    FileCommand(t.editor, 5);
    OptionsCommand(t.editor, 3);
    ASSERT_EQ(t.processes.commands.size(), 2u);
    // A backslash and the file name are added to the folder as stored, hence the doubled
    // backslash.
    EXPECT_EQ(t.processes.commands[0], "C:\\Quorvell\\\\Morphell.exe");
    // With no setup folder set, the default text is used as the folder.
    EXPECT_EQ(t.processes.commands[1], "(None)\\QVsetup.exe");
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Shell Error");
    EXPECT_EQ(t.dialogs.messages[0].text,
              "WARNING!!!\rYou did not correctly configured the path of Morphell in the Quorvell "
              "Setup program.");
    EXPECT_EQ(t.dialogs.messages[1].text,
              "WARNING!!!\rYou first have to configure the path of the setup program in the "
              "Quorvell Setup program (QVSETUP.EXE) before running it from Drawvane <Set "
              "Options...> menu.");
    t.processes.starts = true;
    FileCommand(t.editor, 5);
    EXPECT_EQ(t.dialogs.messages.size(), 2u);

    // Folders QVsetup records while the editor runs count at the next start of a companion.
    WriteFile(t.editor.settingsFile.string(), "[QRVL]\nMPpath=/opt/q\nQVsetuppath=/opt/s\n");
    FileCommand(t.editor, 5);
    OptionsCommand(t.editor, 3);
    // Commands 3 and 4 follow the successful launch at 2 and use the new folders, joined with a
    // backslash.
    EXPECT_EQ(t.processes.commands[3], "/opt/q\\Morphell.exe");
    EXPECT_EQ(t.processes.commands[4], "/opt/s\\QVsetup.exe");
}

}  // namespace
}  // namespace qv::editor
