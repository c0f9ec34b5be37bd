/*
 * Drives the Icon menu commands through the shared icon fixture. Each test first queues the
 * answers that the fake main window or dialogs will give (sizes, formats, Yes/No/Cancel), and a
 * menu command then takes them in order. Results are read from the active document's entries and
 * current index, the window's image, the messages shown, and files written with SaveAs and parsed
 * back by ReadIconFile. Edit commands 0 and 1 undo and redo, so most tests also check that a
 * command is exactly one undo step. CheckerboardIcon supplies a 256, 32, 16 icon whose remade
 * sizes come out a known grey.
 */
#include "editor/edit/IconCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/picture/ColourReduction.h"
#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/Entries.h"
#include "editor/shell/Commands.h"
#include "tests/common/Files.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

namespace fs = std::filesystem;
using picture::IconFile;
using raster::MakeRgba;

const fs::path kIcons = testing::FixtureIcons();

// An icon whose 256 x 256 entry is a checkerboard of black and white pixels, with 16 and 32.
std::string CheckerboardIcon() {
    // Black and white alternate pixel by pixel, so a downscale that averages in linear light gives
    // the same grey everywhere: half of full light is 188 per channel in sRGB. The 32 and 16
    // entries start as transparent black.
    raster::RgbaImage board(256, 256, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x)
            board.Row(y)[x] =
                (x + y) % 2 == 0 ? MakeRgba(0, 0, 0, 255) : MakeRgba(255, 255, 255, 255);
    }
    const std::vector<raster::RgbaImage> entries = {board, raster::RgbaImage(32, 32, 0),
                                                    raster::RgbaImage(16, 16, 0)};
    // Entries are written in the order given, largest first, and Add Size later inserts according
    // to that order.
    return picture::EncodeIconSet(entries);
}

class IconCommandsTest : public testing::IconFixture {
  protected:
    void Menu(MenuItem item) { MenuCommand(t.editor, item); }
    bool Enabled(MenuItem item) { return t.mainWindow.ItemEnabled(item); }
};

TEST_F(IconCommandsTest, TheIconMenuFollowsTheKindAndEntriesOfTheActiveDocument) {
    EXPECT_FALSE(Enabled(item::IconMakeModern));
    EXPECT_FALSE(Enabled(item::IconRemakeOtherSizes));
    // The new document is classic, so Make Modern turns on, but it has nothing to remake or
    // delete.
    NewDocument(t.editor);
    EXPECT_TRUE(Enabled(item::IconMakeModern));
    EXPECT_FALSE(Enabled(item::IconRemakeOtherSizes));
    EXPECT_FALSE(Enabled(item::IconDeleteEntry));
    OpenIconPath(t.editor, (kIcons / "every-kind.ico").string());
    EXPECT_FALSE(Enabled(item::IconMakeModern));
    EXPECT_TRUE(Enabled(item::IconRemakeOtherSizes));
    EXPECT_TRUE(Enabled(item::IconDeleteEntry));
    // Document 1 is the classic new one and 2 is the opened every-kind.ico, so the menu follows
    // whichever is active and turns off once neither is open.
    DocumentActivate(t.editor, 1);
    EXPECT_TRUE(Enabled(item::IconMakeModern));
    t.documents.Close(1);
    t.documents.Close(2);
    EXPECT_FALSE(Enabled(item::IconMakeModern));
    EXPECT_FALSE(Enabled(item::IconDeleteEntry));
}

TEST_F(IconCommandsTest, NewIconSetMakesTransparentEntriesLargestFirstOrSaysWhyNot) {
    // Sizes may be split by commas, spaces or both, and they come back sorted largest first
    // whatever order was typed.
    t.mainWindow.iconSets.push_back({"16, 32 48,256", false});
    Menu(item::IconNewSet);
    ASSERT_TRUE(state().ActiveOpen());
    EXPECT_EQ(window().Caption, "[untitled 1]");
    EXPECT_FALSE(document().classic);
    EXPECT_FALSE(state().Active().DocumentModified);
    std::vector<int> sides;
    for (const picture::IconFileEntry& entry : document().file.entries)
        sides.push_back(entry.width);
    EXPECT_EQ(sides, (std::vector<int>{256, 48, 32, 16}));
    EXPECT_EQ(document().current, 0);
    // New entries are transparent black, 0 in every word, here at (100, 100) of the 256 entry.
    EXPECT_EQ(window().Image().At(100, 100), 0u);
    const IconFile saved = *picture::ReadIconFile(SaveAs("set.ico"));
    ASSERT_EQ(saved.entries.size(), 4u);
    // Saved, the 256 entry is written as a PNG and the 48 as a 32-bit bitmap.
    EXPECT_TRUE(saved.entries[0].png);
    EXPECT_EQ(saved.entries[1].bits, 32);

    // The true in the queued choice makes a cursor set, numbered untitled 2.
    t.mainWindow.iconSets.push_back({"64, 48, 32", true});
    Menu(item::IconNewSet);
    EXPECT_TRUE(document().Cursor());
    EXPECT_EQ(window().Caption, "[untitled 2]");

    // Zero, over 256, a duplicate, empty, a trailing non-number and 1000 are each refused with the
    // input echoed back, and document 2 stays active.
    for (const char* wrong : {"0, 16", "16, 300", "32, 32", "", "16 x", "1000"}) {
        const std::size_t messages = t.dialogs.messages.size();
        t.mainWindow.iconSets.push_back({wrong, false});
        Menu(item::IconNewSet);
        ASSERT_EQ(t.dialogs.messages.size(), messages + 1) << wrong;
        EXPECT_EQ(t.dialogs.messages.back().title, "New Icon Set");
        EXPECT_EQ(
            t.dialogs.messages.back().text,
            std::string("WARNING!\rSizes are whole numbers from 1 to 256, each once:\r") + wrong);
        EXPECT_EQ(state().ActiveDocument, 2);
    }
    // Nothing is queued, so the dialog counts as cancelled and document slot 3 stays closed.
    Menu(item::IconNewSet);  // cancelled
    EXPECT_FALSE(state().Documents[3].DocumentOpen);
}

TEST_F(IconCommandsTest, MakeModernKeepsWhatTheClassicSaveWritesAndUndoesToClassic) {
    NewDocument(t.editor);
    // The dot lands in the classic document before the classic save, so the classic bytes include
    // it.
    Dot(3, 3);
    const raster::Bitmap drawn = window().Image();
    const std::string classic = SaveAs("classic.ico");
    Menu(item::IconMakeModern);
    ASSERT_FALSE(document().classic);
    EXPECT_EQ(window().Image().At(0, 0), 0u);  // white became transparent, black under it
    EXPECT_EQ(window().Image().At(3, 3), raster::kBlack);
    EXPECT_TRUE(state().Active().DocumentModified);
    // Making the document modern changes how it shows, not what is written: the modern save equals
    // the classic one byte for byte.
    EXPECT_EQ(SaveAs("modern.ico"), classic);

    // Undo brings back the classic document and its exact bitmap, and redo makes it modern again.
    EditCommand(t.editor, 0);
    EXPECT_TRUE(document().classic);
    EXPECT_TRUE(window().Image() == drawn);
    EXPECT_EQ(EntryLabel(document().Current()), "32 x 32");
    EditCommand(t.editor, 1);
    EXPECT_FALSE(document().classic);
}

TEST_F(IconCommandsTest, AddSizePlacesTheNewEntryInTheFilesOrderOfSizesBlankOrRemade) {
    const std::string path = t.folder + "/board.ico";
    qv::testing::WriteFile(path, CheckerboardIcon());  // 256, 32, 16
    OpenIconPath(t.editor, path);
    // The 256 entry is made current first, so the remade 48 holds the checkerboard's grey of 188.
    ShowEntry(t.editor, 0);
    t.mainWindow.addSizes.push_back({"48", true});
    Menu(item::IconAddSize);
    ASSERT_EQ(document().file.entries.size(), 4u);
    // In this falling order 48 fits between 256 and 32, so it becomes index 1 and is shown.
    EXPECT_EQ(document().current, 1);
    EXPECT_EQ(window().ImageWidth(), 48);
    EXPECT_EQ(window().Image().At(7, 9), MakeRgba(188, 188, 188, 255));
    t.mainWindow.addSizes.push_back({"20", false});
    Menu(item::IconAddSize);
    // 20 goes between 32 and 16, at index 3 of 256, 48, 32, 20, 16. The false in the choice leaves
    // it transparent.
    EXPECT_EQ(document().current, 3);
    EXPECT_EQ(window().Image().At(7, 9), 0u);
    // 32 already exists, 0 and 257 are out of range, and a list or a word is not one number. Each
    // is refused and adds no entry, as the count of 5 below shows.
    for (const char* wrong : {"32", "0", "257", "16, 24", "x"}) {
        t.mainWindow.addSizes.push_back({wrong, true});
        Menu(item::IconAddSize);
        EXPECT_EQ(t.dialogs.messages.back().title, "Add Size") << wrong;
        EXPECT_EQ(t.dialogs.messages.back().text,
                  std::string("WARNING!\rA size is a whole number from 1 to 256 that the icon has "
                              "not yet:\r") +
                      wrong);
    }
    EXPECT_EQ(document().file.entries.size(), 5u);
    // One undo removes only the last entry added, the 20.
    EditCommand(t.editor, 0);
    EXPECT_EQ(document().file.entries.size(), 4u);

    // A file of its sizes going up keeps that order.
    const std::vector<raster::RgbaImage> upwards = {
        raster::RgbaImage(16, 16, 0), raster::RgbaImage(32, 32, 0), raster::RgbaImage(64, 64, 0)};
    qv::testing::WriteFile(t.folder + "/upwards.ico", picture::EncodeIconSet(upwards));
    OpenIconPath(t.editor, t.folder + "/upwards.ico");
    t.mainWindow.addSizes.push_back({"48", false});
    // In a file of rising sizes, 48 goes between 32 and 64.
    Menu(item::IconAddSize);
    std::vector<int> sides;
    for (const auto& entry : document().file.entries)
        sides.push_back(entry.width);
    EXPECT_EQ(sides, (std::vector<int>{16, 32, 48, 64}));
}

TEST_F(IconCommandsTest, EntryFormatSaysWhatIsLostBesideBothPicturesAndReducesToTheBestPalette) {
    OpenIconPath(t.editor, (kIcons / "bmp32-alpha.ico").string());  // 24 x 24, soft alpha
    raster::Bitmap& image = window().Document.Image();
    // 20 colours in two clusters, and one pixel of half alpha.
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const int shade = (x + y) % 10;
            image.At(x, y) =
                x < 12 ? MakeRgba(200 + shade, 10, 10, 255) : MakeRgba(10, 10, 200 + shade, 255);
        }
    }
    // (0, 0) alone has alpha 100, the one pixel that can lose partial transparency.
    image.At(0, 0) = MakeRgba(1, 2, 3, 100);
    const raster::RgbaImage before = document().Current().pixels;

    t.mainWindow.formats.push_back(32);  // holds them all: no question
    Menu(item::IconEntryFormat);
    // The message count is kept to show that the format question goes to the main window, not to
    // the dialogs.
    const std::size_t asked = t.dialogs.messages.size();
    EXPECT_EQ(document().Current().bits, 32);

    EXPECT_TRUE(t.mainWindow.formatQuestions.empty());

    // The question says what is lost beside the entry as it is and as it would be.
    t.mainWindow.formats.push_back(4);
    t.mainWindow.formatAnswers.push_back(false);
    Menu(item::IconEntryFormat);
    ASSERT_EQ(t.mainWindow.formatQuestions.size(), 1u);
    // The expected text is built from the same reduction and counts, so the check covers the
    // wording and that the numbers agree, not a fixed colour count.
    const raster::RgbaImage four = picture::InBitmapFormat(before, 4);
    const picture::PixelChanges changes = picture::ChangedPixels(before, four);
    EXPECT_GT(changes.colours, 0u);
    EXPECT_EQ(changes.partialAlpha, 1u);
    EXPECT_EQ(t.mainWindow.formatQuestions[0].text,
              std::to_string(changes.Total()) + " pixels change in this format:\r" +
                  std::to_string(changes.colours) +
                  " take another colour\r1 lose their partial transparency\rChange the format?");
    EXPECT_TRUE(t.mainWindow.formatQuestions[0].before == before.Words());
    EXPECT_TRUE(t.mainWindow.formatQuestions[0].after == four.Words());
    EXPECT_TRUE(document().Current().pixels == before);
    EXPECT_EQ(t.dialogs.messages.size(), asked);

    t.mainWindow.formats.push_back(4);
    t.mainWindow.formatAnswers.push_back(true);
    Menu(item::IconEntryFormat);
    // 15 colours from both clusters, black for the transparent pixel, no partial alpha.
    const raster::Bitmap& reduced = window().Image();
    EXPECT_EQ(raster::Alpha(reduced.At(0, 0)), 0);
    EXPECT_GT(raster::Red(reduced.At(5, 5)), 190);
    EXPECT_GT(raster::Blue(reduced.At(20, 5)), 190);
    // The saved 4-bit entry reads back as the very pixels the editor shows, so saving adds no
    // second reduction.
    const IconFile saved = *picture::ReadIconFile(SaveAs("sixteen.ico"));
    EXPECT_EQ(saved.entries[0].bits, 4);
    EXPECT_TRUE(saved.entries[0].pixels == document().Current().pixels);
    // One undo brings back the pixels from before the 4-bit reduction.
    EditCommand(t.editor, 0);
    EXPECT_TRUE(document().Current().pixels == before);
}

TEST_F(IconCommandsTest, DeleteEntryAsksAndTheLastEntryIsRefused) {
    OpenIconPath(t.editor, (kIcons / "every-kind.ico").string());
    const std::size_t count = document().file.entries.size();
    // Answered No, the delete leaves the count as it was. The question names the current entry by
    // size and depth.
    t.dialogs.answers.push_back(Answer::No);
    Menu(item::IconDeleteEntry);
    EXPECT_EQ(document().file.entries.size(), count);
    EXPECT_EQ(t.dialogs.messages.back().title, "Delete Entry");
    EXPECT_EQ(t.dialogs.messages.back().text, "Delete the entry 32 x 32 · 32-bit?");

    t.dialogs.answers.push_back(Answer::Yes);
    Menu(item::IconDeleteEntry);
    EXPECT_EQ(document().file.entries.size(), count - 1);
    EXPECT_EQ(document().current, 5);  // the 20 x 20 entry took its place
    EXPECT_EQ(window().ImageWidth(), 20);
    const IconFile saved = *picture::ReadIconFile(SaveAs("fewer.ico"));
    EXPECT_EQ(saved.entries.size(), count - 1);
    // Undo puts the deleted entry back and shows it again at 32 wide.
    EditCommand(t.editor, 0);
    EXPECT_EQ(document().file.entries.size(), count);
    EXPECT_EQ(window().ImageWidth(), 32);

    OpenIconPath(t.editor, (kIcons / "bmp32-alpha.ico").string());
    const std::size_t asked = t.dialogs.messages.size();
    // A file of one entry gets no Yes/No question: exactly one message is added, the warning.
    Menu(item::IconDeleteEntry);
    ASSERT_EQ(t.dialogs.messages.size(), asked + 1);
    EXPECT_EQ(t.dialogs.messages.back().text, "WARNING!\rAn icon keeps at least one entry.");
    EXPECT_EQ(document().file.entries.size(), 1u);
}

TEST_F(IconCommandsTest, RemadeSizesAverageInLinearLightAndAskBeforeReplacingHandWork) {
    const std::string path = t.folder + "/board.ico";
    qv::testing::WriteFile(path, CheckerboardIcon());
    OpenIconPath(t.editor, path);
    // Reads an entry's pixels straight from the document rather than from the window.
    const auto entry = [this](int i) -> const raster::RgbaImage& {
        return document().file.entries[static_cast<std::size_t>(i)].pixels;
    };
    ASSERT_EQ(document().current, 1);  // the 32 x 32 entry
    // The dot marks the 32 x 32 entry as hand work, and the 256 entry is then shown as the source
    // of the remakes.
    Dot(0, 0);                         // by hand
    ShowEntry(t.editor, 0);

    // Cancel leaves every entry as it was, so the 16 x 16 pixel stays transparent.
    t.dialogs.answers.push_back(Answer::Cancel);
    Menu(item::IconRemakeOtherSizes);
    EXPECT_EQ(t.dialogs.messages.back().text,
              "These entries were changed by hand:\r32 x 32 · 32-bit\rRemake them too?");
    EXPECT_EQ(entry(2).At(5, 5), 0u);

    // No remakes only the entries not drawn on by hand: the 16 turns grey while the dotted 32
    // keeps its black.
    t.dialogs.answers.push_back(Answer::No);
    Menu(item::IconRemakeOtherSizes);
    EXPECT_EQ(entry(2).At(5, 5), MakeRgba(188, 188, 188, 255));
    EXPECT_EQ(entry(1).At(0, 0), raster::kBlack);

    const std::size_t asked = t.dialogs.messages.size();
    // Yes also remakes the hand-changed 32, so its dot is gone and both corners are grey.
    t.dialogs.answers.push_back(Answer::Yes);
    Menu(item::IconRemakeOtherSizes);
    EXPECT_EQ(entry(1).At(0, 0), MakeRgba(188, 188, 188, 255));
    EXPECT_EQ(entry(1).At(31, 31), MakeRgba(188, 188, 188, 255));
    // Remade, no entry is hand work any more: no question.
    Menu(item::IconRemakeOtherSizes);
    EXPECT_EQ(t.dialogs.messages.size(), asked + 1);

    // Each remake is one step back.
    EditCommand(t.editor, 0);
    EditCommand(t.editor, 0);
    EXPECT_EQ(entry(1).At(0, 0), raster::kBlack);
    EXPECT_EQ(entry(2).At(5, 5), MakeRgba(188, 188, 188, 255));
}

TEST_F(IconCommandsTest, PickColourTakesTheNextPressAndTheKeyITheCursorsPixel) {
    OpenIconPath(t.editor, (kIcons / "every-kind.ico").string());
    // under is (10, 12), the cell the right click hits. keyed is (0, 0), where the key cursor will
    // sit.
    const raster::Pixel under = window().Image().At(10, 12);
    const raster::Pixel keyed = window().Image().At(0, 0);
    Menu(item::IconPickColour);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::IconPickColour));
    const raster::Bitmap before = window().Image();
    // The right button picks into the background colour, and the pick ends after that one press
    // without drawing.
    CanvasMouseDown(t.editor, 1, {kRightButton, 0, 10 * 8 + 4, 12 * 8 + 4});
    CanvasMouseUp(t.editor, 1, {kRightButton, 0, 10 * 8 + 4, 12 * 8 + 4});
    EXPECT_EQ(t.palette.background, ColourOfPixel(under));
    EXPECT_FALSE(t.mainWindow.ItemChecked(item::IconPickColour));
    EXPECT_EQ(state().Pick, CanvasPick::None);
    EXPECT_TRUE(window().Image() == before);  // nothing drawn
    // Without the key cursor, I chooses the pick as the menu item does; with it, I takes the
    // pixel under it.
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::PickColour});
    EXPECT_EQ(state().Pick, CanvasPick::Colour);
    EXPECT_TRUE(t.mainWindow.ItemChecked(item::IconPickColour));
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::PickColour});
    EXPECT_EQ(state().Pick, CanvasPick::None);
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::Right});
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::Left});
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::PickColour});
    EXPECT_EQ(t.palette.foreground, ColourOfPixel(keyed));
    EXPECT_EQ(state().Pick, CanvasPick::None);
}

TEST_F(IconCommandsTest, AHotspotIsSetWhereTheCursorIsClickedAndSavedWithTheEntry) {
    OpenIconPath(t.editor, (kIcons / "every-kind.ico").string());
    EXPECT_FALSE(Enabled(item::IconHotspot));
    CanvasKeyPress(t.editor, 1, {CanvasKeyCode::Hotspot});  // an icon: nothing
    EXPECT_FALSE(state().Active().DocumentModified);

    OpenIconPath(t.editor, (kIcons / "hotspots.cur").string());
    EXPECT_TRUE(Enabled(item::IconHotspot));
    Menu(item::IconHotspot);
    // Mouse coordinates are canvas pixels at 8 a cell, plus 4 for the middle of a cell: column 9,
    // row 3. The press alone sets the hotspot.
    CanvasMouseDown(t.editor, 2, {kLeftButton, 0, 9 * 8 + 4, 3 * 8 + 4});
    const picture::IconFileEntry& entry = document().Current();
    EXPECT_EQ(entry.hotspotX, 9);
    EXPECT_EQ(entry.hotspotY, 3);
    // The key cursor starts at (0, 0), so four Right presses put it at (4, 0) before the Hotspot
    // key.
    for (int i = 0; i < 4; ++i)
        CanvasKeyPress(t.editor, 2, {CanvasKeyCode::Right});
    CanvasKeyPress(t.editor, 2, {CanvasKeyCode::Hotspot});
    EXPECT_EQ(document().Current().hotspotX, 4);
    EXPECT_EQ(document().Current().hotspotY, 0);
    const IconFile saved = *picture::ReadIconFile(SaveAs("moved.cur"));
    EXPECT_EQ(saved.entries[0].hotspotX, 4);
    EXPECT_EQ(saved.entries[1].hotspotX, 40);  // the other entry as it was
    // Undo takes back only the hotspot set by key, which returns it to the clicked 9.
    EditCommand(t.editor, 0);
    EXPECT_EQ(document().Current().hotspotX, 9);
}

TEST_F(IconCommandsTest, ARemadeCursorEntryTakesTheHotspotScaled) {
    OpenIconPath(t.editor, (kIcons / "hotspots.cur").string());  // 32 (5, 7) and 48 (40, 2)
    ShowEntry(t.editor, 1);
    Menu(item::IconRemakeOtherSizes);
    const picture::IconFileEntry& small = document().file.entries[0];
    EXPECT_EQ(small.hotspotX, 26);  // floor(40 x 32 / 48)
    // Y scales the same way: 2 x 32 / 48 is 1.33, floored to 1.
    EXPECT_EQ(small.hotspotY, 1);
    const IconFile saved = *picture::ReadIconFile(SaveAs("pointer.cur"));
    EXPECT_EQ(saved.kind, picture::IconKind::Cursor);
    EXPECT_EQ(saved.entries[0].hotspotX, 26);
    // The 48 entry, the source of the remake, keeps its own hotspot.
    EXPECT_EQ(saved.entries[1].hotspotX, 40);
}

}  // namespace
}  // namespace qv::editor
