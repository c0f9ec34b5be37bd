/*
 * Tests for the editor's tool windows: the palette, the tool selection, the preview and All Sizes.
 * They run against a TestEditor whose windows are fakes that record what the core asks of them.
 * Most cases use the fixture, which gives the fake main window a fixed placement and then runs
 * MainWindowLoad with no stored settings, so every tool window opens at a default place computed
 * from that size. The core is driven through its command functions, and results are read back from
 * the fakes, the editor state and the settings file written at exit. Restart cases copy that file
 * into a second TestEditor and load it again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/settings/ProfileFile.h"
#include "editor/documents/Documents.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Commands.h"
#include "editor/shell/Startup.h"
#include "editor/toolwindows/Arrangement.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/ToolSelection.h"
#include "editor/toolwindows/ViewMenu.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

using testing::TestEditor;

// Each test gets a fresh TestEditor. The fake main window's placement must be set before
// MainWindowLoad, because the default tool-window places below are computed from its width 7095
// and height 6585.
class ToolWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.mainWindow.placement = {150, 1335, 7095, 6585, 0};
        MainWindowLoad(t.editor);
    }
    // Gives tests direct access to the core's state, so they can set up cases that would otherwise
    // need user actions.
    EditorState& state() { return t.editor.state; }
    TestEditor t;
};

// Checks the swatch table by content: 48 distinct indexes and 48 distinct row/column cells, then a
// sample looked up by index. The samples show that the index is not the layout order. For example,
// index 45 sits at row 1, column 5, and indexes 9 and 25 share one colour in rows 1 and 2.
TEST(Swatches, FortyEightColoursInTheirPlacesWhichAreNotTheirIndexes) {
    std::set<int> indexes;
    std::set<std::pair<int, int>> places;
    for (const Swatch& s : Swatches()) {
        indexes.insert(s.index);
        places.insert({s.row, s.column});
    }
    EXPECT_EQ(indexes.size(), 48u);
    EXPECT_EQ(places.size(), 48u);
    const struct {
        int index, row, column;
        ColourNumber colour;
    } spots[] = {
        {0, 1, 1, RgbColour(255, 255, 255)}, {45, 1, 5, RgbColour(255, 255, 192)},
        {46, 2, 16, RgbColour(128, 0, 128)}, {47, 3, 16, RgbColour(64, 0, 64)},
        {31, 3, 2, RgbColour(0, 0, 0)},      {9, 1, 11, RgbColour(128, 64, 0)},
        {25, 2, 11, RgbColour(128, 64, 0)},  {42, 3, 13, RgbColour(0, 64, 0)},
    };
    // Each sample is searched for by index rather than by position, and found makes a missing
    // index fail instead of passing silently.
    for (const auto& spot : spots) {
        bool found = false;
        for (const Swatch& s : Swatches()) {
            if (s.index != spot.index) continue;
            found = true;
            EXPECT_EQ(s.row, spot.row) << spot.index;
            EXPECT_EQ(s.column, spot.column) << spot.index;
            EXPECT_EQ(s.colour, spot.colour) << spot.index;
        }
        EXPECT_TRUE(found) << spot.index;
    }
}

TEST_F(ToolWindowsTest, AFirstStartOpensEveryToolWindowAtItsDefaultPlace) {
    // At first start the palette and the tool boxes announce themselves in the status bar, the
    // tool-box message twice, and the final empty text clears it.
    EXPECT_EQ(t.mainWindow.statuses,
              (std::vector<std::string>{"Loading Palette...", "Loading ToolBoxes...",
                                        "Loading ToolBoxes...", ""}));
    EXPECT_TRUE(t.palette.shown);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::ViewPalette));
    // Traced from the fixture's main window, left is 7095 - 4830 = 2265 and top is 6585 - 345 -
    // 1985 = 4255.
    EXPECT_EQ(t.palette.place.left, 7095 - (4650 + 180));
    EXPECT_EQ(t.palette.place.top, 6585 - 345 - (735 + 1250));
    EXPECT_EQ(t.palette.foreground, 0);
    // The default background is the number 0x80000005. It is kept as a number here and becomes
    // decimal text only when the window closes.
    EXPECT_EQ(t.palette.background, static_cast<ColourNumber>(0x80000005u));
    EXPECT_TRUE(t.toolSelection.shown);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::ViewToolSelection));
    EXPECT_EQ(t.toolSelection.width, 630);
    EXPECT_EQ(t.toolSelection.place.top, 0);
    EXPECT_EQ(t.toolSelection.place.left, 0);
    // pressed counts buttons from one, so the default tool Line shows as button ToolNumber(Line) +
    // 1.
    EXPECT_EQ(t.toolSelection.pressed, ToolNumber(Tool::Line) + 1);
    EXPECT_TRUE(t.preview.shown);
    EXPECT_EQ(t.preview.width, 855);
    EXPECT_EQ(t.preview.height, 2865);
    EXPECT_EQ(t.preview.place.top, 0);
    // The preview sits at the right edge: 7095 - 1035 = 6060. Its three panels are stacked 840
    // apart.
    EXPECT_EQ(t.preview.place.left, 7095 - (855 + 180));
    EXPECT_EQ(t.preview.tops,
              (std::map<PreviewPanel, int>{
                  {PreviewPanel::Icon, 0}, {PreviewPanel::Undo, 840}, {PreviewPanel::Zoom, 1680}}));
    EXPECT_EQ(t.preview.border, 1);
    for (MenuItem panel : {item::ViewIconPreview, item::ViewUndoWindow, item::ViewZoomControl})
        EXPECT_TRUE(t.mainWindow.ItemChecked(panel));
}

TEST_F(ToolWindowsTest, WithoutTheBarThePaletteStandsHigherInTheClientArea) {
    ViewCommand(t.editor, item::ViewToolbar.index);
    EXPECT_FALSE(t.mainWindow.barShown);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::ViewToolbar));
    // A stored place of -1 makes the next opening fall back to a computed place.
    state().PaletteTop = state().PaletteLeft = -1;
    ViewCommand(t.editor, item::ViewPalette.index);  // close
    // Closing writes the window's current place back into the state, so the top has to be cleared
    // again before reopening.
    state().PaletteTop = -1;
    ViewCommand(t.editor, item::ViewPalette.index);  // reopen, never placed
    // Without the bar, top is 6585 - 1835 = 4750, which is 495 twips above the 4255 of the layout
    // with the bar.
    EXPECT_EQ(t.palette.place.top, 6585 - (735 + 1100));
    EXPECT_EQ(t.palette.place.top - (6585 - 345 - (735 + 1250)), 495);
}

TEST_F(ToolWindowsTest, SwatchClicksSetTheBoxesAndSurviveClosingAndReopening) {
    // Per the swatch table, index 31 is black and index 0 is white; the last argument picks the
    // mouse button.
    PaletteSwatchClick(t.editor, 31, 2);  // right: background black
    PaletteSwatchClick(t.editor, 0, 1);   // left: foreground white
    PaletteSwatchClick(t.editor, 32, 4);  // middle: nothing
    EXPECT_EQ(t.palette.foreground, RgbColour(255, 255, 255));
    EXPECT_EQ(t.palette.background, 0);
    EXPECT_EQ(state().PaletteForeColor, "&H00000000&");  // texts follow only at closing

    t.palette.place = {1200, 300};  // the user moved it
    ViewCommand(t.editor, item::ViewPalette.index);
    EXPECT_FALSE(t.palette.shown);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::ViewPalette));
    EXPECT_FALSE(state().PaletteShown);
    // Closing writes the colours as decimal texts, so white, RgbColour(255, 255, 255), becomes
    // 16777215.
    EXPECT_EQ(state().PaletteForeColor, "16777215");
    EXPECT_EQ(state().PaletteBackColor, "0");
    EXPECT_EQ(ForegroundColour(t.editor), RgbColour(255, 255, 255));

    // Clearing the fake's place proves that the reopened window takes top 1200 and left 300 from
    // the stored state, not from the fake.
    t.palette.place = {};
    ViewCommand(t.editor, item::ViewPalette.index);
    EXPECT_EQ(t.palette.place.top, 1200);
    EXPECT_EQ(t.palette.place.left, 300);
    EXPECT_EQ(t.palette.foreground, RgbColour(255, 255, 255));
}

TEST_F(ToolWindowsTest, ClosingWithoutPickingKeepsTheDefaultColoursAsDecimalTexts) {
    t.palette.Close();
    // With nothing picked, 0x80000005 is written as its signed 32-bit decimal: 2147483653 -
    // 4294967296 = -2147483643.
    EXPECT_EQ(state().PaletteForeColor, "0");
    EXPECT_EQ(state().PaletteBackColor, "-2147483643");
}

TEST_F(ToolWindowsTest, ToolButtonsChooseTheToolByKey) {
    const struct {
        const char* key;
        Tool tool;
    } keys[] = {{"Selector", Tool::Selector}, {"Pencil", Tool::Pencil},  {"Fill", Tool::Fill},
                {"Line", Tool::Line},         {"Box", Tool::Box},        {"BoxF", Tool::BoxF},
                {"Circle", Tool::Circle},     {"CircleF", Tool::CircleF}};
    for (const auto& k : keys) {
        ToolButtonClick(t.editor, k.key);
        EXPECT_EQ(state().CurrentTool, k.tool) << k.key;
    }
    // Both keys are unknown, one differing only in case, so the last tool set by the loop,
    // CircleF, stays current.
    ToolButtonClick(t.editor, "circlef");  // keys compare exactly
    ToolButtonClick(t.editor, "Eraser");
    EXPECT_EQ(state().CurrentTool, Tool::CircleF);
    // ToolKeys is indexed by tool number and also carries each button's tooltip.
    EXPECT_EQ(std::string(ToolKeys()[ToolNumber(Tool::BoxF)].tooltip), "Filled Box");
}

TEST_F(ToolWindowsTest, TheToolWindowReopensWithTheCurrentToolPressedWhereItWas) {
    t.toolSelection.place = {450, 75};
    t.toolSelection.width = 1560;
    ViewCommand(t.editor, item::ViewToolSelection.index);
    EXPECT_FALSE(t.toolSelection.shown);
    EXPECT_FALSE(state().ToolBoxShown);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::ViewToolSelection));
    state().CurrentTool = Tool::Fill;  // changed while closed
    // Clearing the fake's place checks that the reopened window takes 450 and 75 from the stored
    // state.
    t.toolSelection.place = {};
    ViewCommand(t.editor, item::ViewToolSelection.index);
    EXPECT_EQ(t.toolSelection.pressed, ToolNumber(Tool::Fill) + 1);
    EXPECT_EQ(t.toolSelection.place.top, 450);
    EXPECT_EQ(t.toolSelection.place.left, 75);
    // The width is not kept: the window reopens at 630 whatever width it had when it closed.
    EXPECT_EQ(t.toolSelection.width, 630);
}

TEST_F(ToolWindowsTest, ActivatingADocumentWithASelectionPressesTheSelector) {
    // NewDocument fills slot 1. Activating a document with an active selection switches the
    // current tool to Selector and presses its button.
    NewDocument(t.editor);
    state().Documents[1].SelectionActive = true;
    DocumentActivate(t.editor, 1);
    EXPECT_EQ(state().CurrentTool, Tool::Selector);
    EXPECT_EQ(t.toolSelection.pressed, ToolNumber(Tool::Selector) + 1);
}

TEST_F(ToolWindowsTest, ClosingWritesPlacesColoursAndToolThenClosesTheWindows) {
    PaletteSwatchClick(t.editor, 32, 1);
    t.palette.place = {3000, 900};
    t.toolSelection.place = {15, 30};
    ToolButtonClick(t.editor, "BoxF");
    // A true result means exit goes on. By then the settings are written and both tool windows are
    // closed.
    ASSERT_TRUE(MainWindowQueryUnload(t.editor));
    EXPECT_FALSE(t.palette.shown);
    EXPECT_FALSE(t.toolSelection.shown);
    const auto profile = settings::LoadProfile(t.editor.settingsFile);
    // Reads from section DRVN with "?" as the default, so a missing key shows as "?" rather than
    // an empty text.
    auto get = [&](const char* key) { return profile.GetString("DRVN", key, "?", 201); };
    EXPECT_EQ(get("Palette"), "1");  // written while the window was open
    EXPECT_EQ(get("Palette_WindowTop"), "3000");
    EXPECT_EQ(get("Palette_WindowLeft"), "900");
    // Swatch 32 picked with button 1 gives foreground number 255, written as decimal text. The
    // background was never picked and keeps its default.
    EXPECT_EQ(get("Palette_ForeColor"), "255");
    EXPECT_EQ(get("Palette_BackColor"), "-2147483643");
    EXPECT_EQ(get("ToolBox"), "1");
    EXPECT_EQ(get("ToolBox_WindowTop"), "15");
    EXPECT_EQ(get("ToolBox_WindowLeft"), "30");
    EXPECT_EQ(get("ToolBox_CurrentTool"), "5");

    // The next start shows the same windows in the same places with the same colours.
    TestEditor next;
    // The fresh editor reads the copied file through the same SplashLoad then MainWindowLoad
    // sequence as a real start.
    std::filesystem::copy_file(t.editor.settingsFile, next.editor.settingsFile);
    SplashLoad(next.editor);
    MainWindowLoad(next.editor);
    EXPECT_EQ(next.palette.place.top, 3000);
    EXPECT_EQ(next.palette.foreground, 255);
    EXPECT_EQ(next.toolSelection.pressed, ToolNumber(Tool::BoxF) + 1);
}

TEST_F(ToolWindowsTest, WindowsClosedAtExitStayClosedAtTheNextStart) {
    t.palette.Close();
    t.toolSelection.Close();
    t.preview.Close();
    ASSERT_TRUE(MainWindowQueryUnload(t.editor));
    TestEditor next;
    std::filesystem::copy_file(t.editor.settingsFile, next.editor.settingsFile);
    SplashLoad(next.editor);
    MainWindowLoad(next.editor);
    EXPECT_EQ(next.palette.opens, 0);
    EXPECT_EQ(next.toolSelection.opens, 0);
    EXPECT_EQ(next.preview.opens, 0);
    // With every window closed at exit, the next start opens none of them, so only the final empty
    // status text appears.
    EXPECT_EQ(next.mainWindow.statuses, (std::vector<std::string>{""}));
}

TEST_F(ToolWindowsTest, AllSizesFollowsTheActiveModernDocumentAndEveryStroke) {
    EXPECT_FALSE(t.allSizes.shown);  // closed at each start
    ViewCommand(t.editor, item::ViewAllSizes.index);
    EXPECT_TRUE(t.allSizes.shown);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::ViewAllSizes));
    EXPECT_EQ(t.allSizes.place.top, 0);
    // All Sizes opens at the top, 180 past the tool selection's width.
    EXPECT_EQ(t.allSizes.place.left, kToolSelectionWidth + 180);
    EXPECT_EQ(t.allSizes.document, nullptr);

    NewDocument(t.editor);
    EXPECT_EQ(t.allSizes.document, nullptr);  // a classic document has one size
    NewDocument(t.editor);
    ShowDocument(t.editor, NewIconSetDocument({48, 16}, false));
    const IconDocument* modern = &state().Documents[2].Window->Document;
    EXPECT_EQ(t.allSizes.document, modern);
    // Baselines for the checks below: shows rises with each stroke step, while wholeShows rises
    // only when the set of sizes changes.
    const int shows = t.allSizes.shows, wholeShows = t.allSizes.wholeShows;
    state().CurrentTool = Tool::Pencil;
    CanvasMouseDown(t.editor, 2, {kLeftButton, 0, 4, 4});
    CanvasMouseMove(t.editor, 2, {kLeftButton, 0, 20, 4});
    CanvasMouseUp(t.editor, 2, {kLeftButton, 0, 20, 4});
    EXPECT_GE(t.allSizes.shows, shows + 2);        // the press and the move
    EXPECT_EQ(t.allSizes.wholeShows, wholeShows);  // a stroke changes the current entry alone
    // Queues the answer the fake main window gives to the Add Size question, with size "24".
    t.mainWindow.addSizes.push_back({"24", true});
    MenuCommand(t.editor, item::IconAddSize);
    EXPECT_GT(t.allSizes.wholeShows, wholeShows);
    DocumentActivate(t.editor, 1);
    EXPECT_EQ(t.allSizes.document, nullptr);
    DocumentActivate(t.editor, 2);
    EXPECT_EQ(t.allSizes.document, modern);
    // Answers the save question for the modified document, so the close goes ahead without saving.
    t.dialogs.answers.push_back(Answer::No);  // not saved
    t.documents.Close(2);
    EXPECT_FALSE(state().Documents[2].DocumentOpen);
    EXPECT_EQ(t.allSizes.document, nullptr);

    // Closed, it keeps its place; Arrange leaves it closed, Show All and Hide All take it too.
    t.allSizes.place = {300, 2000};
    // Toggling closes the window, and the place set just before is stored as it closes.
    ViewCommand(t.editor, item::ViewAllSizes.index);
    EXPECT_FALSE(t.allSizes.shown);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::ViewAllSizes));
    ViewCommand(t.editor, item::ViewArrange.index);
    EXPECT_FALSE(t.allSizes.shown);
    // Clearing the fake's place shows that Show All restores 300 and 2000 from the stored state.
    t.allSizes.place = {};
    ViewCommand(t.editor, item::ViewShowAll.index);
    EXPECT_TRUE(t.allSizes.shown);
    EXPECT_EQ(t.allSizes.place.top, 300);
    EXPECT_EQ(t.allSizes.place.left, 2000);
    // Arrange moves an open All Sizes back to its default place beside the tool selection.
    ViewCommand(t.editor, item::ViewArrange.index);
    EXPECT_EQ(t.allSizes.place.left, kToolSelectionWidth + 180);
    ViewCommand(t.editor, item::ViewHideAll.index);
    EXPECT_FALSE(t.allSizes.shown);
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::ViewAllSizes));
}

}  // namespace
}  // namespace qv::editor
