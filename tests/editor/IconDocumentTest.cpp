/*
 * Treats one opened icon or cursor as a document of several entries. The tests check which entry
 * opens current and whether the document opens classic, how saves keep unchanged entries' bytes,
 * how page keys, undo and selection move between entries, and how fill, cut, rotate and paste
 * handle alpha on modern entries. Each test opens a fixture, or bytes written into the scratch
 * folder, and acts through canvas mouse and key events or edit and menu commands. It then checks
 * the window image, the document's entries, or the bytes that SaveAs writes and ReadIconFile
 * parses back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/picture/IconFile.h"
#include "common/picture/PngEntry.h"
#include "editor/canvas/Canvas.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/Entries.h"
#include "editor/shell/Commands.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/ToolSelection.h"
#include "tests/common/Files.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

namespace fs = std::filesystem;
using picture::IconFile;
using raster::MakeRgba;

const fs::path kIcons = testing::FixtureIcons();
// Indices passed to EditCommand, where 0 and 1 undo and redo; kPaste + 1 is the opaque paste used
// in the paste test.
constexpr int kCut = 3, kCopy = 4, kPaste = 5, kDelete = 7, kSelectAll = 8;

using IconDocumentTest = testing::IconFixture;

TEST_F(IconDocumentTest, OnlyOne32By32BitmapThatTheClassicRulesKeepWholeOpensClassic) {
    const std::string png = t.folder + "/favicon.ico";  // a PNG file named as an icon
    qv::testing::WriteFile(png, picture::EncodePng(raster::RgbaImage(16, 16, 0x80ff0000u)));
    const struct {
        fs::path file;
        bool classic;
        int current;
    } cases[] = {
        {kIcons / "bmp1.ico", false, 0},  // opaque white
        {kIcons / "bmp4.ico", true, 0},
        {kIcons / "bmp8.ico", true, 0},
        {kIcons / "bmp24.ico", true, 0},
        {kIcons / "png-rgba.ico", false, 0},
        {kIcons / "bmp32-alpha.ico", false, 0},
        {kIcons / "hotspots.cur", false, 0},
        // The 32 x 32 entry of greatest depth; else the first that can be edited.
        {kIcons / "every-kind.ico", false, 5},
        {kIcons / "entries.ico", false, 2},
        {kIcons / "no-32-by-32.ico", false, 0},
        {kIcons / "whole" / "damaged-entries.ico", false, 2},
        {png, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Files are opened one at a time, and none may raise a message; on failure the assertion
        // prints the first one.
        Open(c.file);
        ASSERT_TRUE(t.dialogs.messages.empty()) << t.dialogs.messages[0].text;
        EXPECT_EQ(document().classic, c.classic);
        EXPECT_EQ(document().current, c.current);
        // The window shows the entry at its own size; a modern one lists its entries.
        EXPECT_EQ(window().EditIcon.Width(), window().ImageWidth() * window().CellSize);
        EXPECT_EQ(window().EditIcon.Height(), window().ImageHeight() * window().CellSize);
        // A modern document must be the last one listed in the entries view; a classic one must
        // not be listed.
        EXPECT_EQ(!t.documents.entriesShown.empty() &&
                      t.documents.entriesShown.back() == state().ActiveDocument,
                  !c.classic);
        // Cleared so that the next case's check sees only its own listing.
        t.documents.entriesShown.clear();
        t.documents.Close(state().ActiveDocument);
    }
}

TEST_F(IconDocumentTest, EveryFixtureOpensAndSavesWhatItCanOrIsRefusedWithLoadError) {
    // All three fixture folders are walked and bare .png files are skipped. A file refused on open
    // must say Load Error and is not saved.
    for (const fs::path& folder : {kIcons, kIcons / "whole", kIcons / "bad"}) {
        for (const auto& file : fs::directory_iterator(folder)) {
            if (!file.is_regular_file() || file.path().extension() == ".png") continue;
            SCOPED_TRACE(file.path());
            const std::size_t messages = t.dialogs.messages.size();
            Open(file.path());
            if (t.dialogs.messages.size() > messages) {
                EXPECT_EQ(t.dialogs.messages.back().title, "Load Error");
                continue;
            }
            // Every entry that can be edited takes a dot; the file written reads back whole.
            for (int i = 0; i < static_cast<int>(document().file.entries.size()); ++i) {
                // An entry that ShowEntry cannot show, such as a damaged one, gets no dot unless
                // it is already current.
                if (ShowEntry(t.editor, i) || i == document().current) Dot(0, 0);
            }
            const auto saved =
                picture::ReadIconFile(SaveAs("again" + file.path().extension().string()));
            ASSERT_TRUE(saved);
            // Written and read back, the file must still have as many entries as the document.
            EXPECT_EQ(saved->entries.size(), document().file.entries.size());
            t.documents.Close(state().ActiveDocument);
        }
    }
}

TEST_F(IconDocumentTest, SavedWithoutAChangeOrWithChangesUndoneItIsTheSameFile) {
    for (const fs::path& file : {kIcons / "every-kind.ico", kIcons / "lying-directory.ico",
                                 kIcons / "whole" / "damaged-entries.ico", kIcons / "hotspots.cur",
                                 kIcons / "png-rgba.ico"}) {
        SCOPED_TRACE(file);
        const std::string original = qv::testing::ReadFile(file);
        Open(file);
        // Untouched, the save must give back the exact bytes read, even for a lying directory or
        // damaged entries.
        EXPECT_EQ(SaveAs("same"), original);

        // One dot on the current entry and one on the next, then two undos take both back.
        Dot(0, 0);
        Key(CanvasKeyCode::NextEntry);
        Dot(1, 1);
        EditCommand(t.editor, 0);
        EditCommand(t.editor, 0);
        EXPECT_EQ(SaveAs("undone"), original);
        // Saved changed, then undone: each entry as it was read, in the file last written.
        Dot(0, 0);
        const std::string changed = SaveAs("changed");
        EXPECT_NE(changed, original);
        EditCommand(t.editor, 0);
        // After a save with changes the document's entries come from the new file, yet undoing the
        // dot must still give every entry's payload as first read.
        const IconFile undone = *picture::ReadIconFile(SaveAs("undone-after-save"));
        const IconFile read = *picture::ReadIconFile(original);
        for (std::size_t i = 0; i < read.entries.size(); ++i)
            EXPECT_EQ(undone.entries[i].kept->payload, read.entries[i].kept->payload) << i;
        t.documents.Close(state().ActiveDocument);
    }
}

TEST_F(IconDocumentTest, AChangedEntryIsWrittenAfreshAndEveryOtherAsItWasRead) {
    const std::string original = qv::testing::ReadFile(kIcons / "every-kind.ico");
    const IconFile before = *picture::ReadIconFile(original);
    Open(kIcons / "every-kind.ico");
    Dot(3, 4);
    const raster::Bitmap drawn = window().Image();
    // Entry 5, the current 32 x 32 one, takes the dot in black.
    EXPECT_EQ(drawn.At(3, 4), raster::kBlack);

    const IconFile after = *picture::ReadIconFile(SaveAs("one-dot.ico"));
    ASSERT_EQ(after.entries.size(), before.entries.size());
    // Only entry 5 is rewritten, as a 32-bit bitmap of exactly the drawn pixels. Every other entry
    // keeps its payload and the first 8 bytes of its 16-byte directory record, which come before
    // the size and offset fields.
    for (std::size_t i = 0; i < before.entries.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 5) {
            EXPECT_NE(after.entries[i].kept->payload, before.entries[i].kept->payload);
            EXPECT_EQ(after.entries[i].bits, 32);
            EXPECT_TRUE(after.entries[i].pixels.Words() == drawn);
        } else {
            EXPECT_EQ(after.entries[i].kept->payload, before.entries[i].kept->payload);
            EXPECT_EQ(after.entries[i].kept->directory.substr(0, 8),
                      before.entries[i].kept->directory.substr(0, 8));
        }
    }
    // Saved, the entries come from the new file: saving again writes it as it is.
    EXPECT_EQ(document().file.original, qv::testing::ReadFile(t.folder + "/one-dot.ico"));
    EXPECT_EQ(SaveAs("again.ico"), document().file.original);
}

TEST_F(IconDocumentTest, PageKeysWalkTheEntriesThatCanBeEditedAndKeepTheCursorInside) {
    Open(kIcons / "whole" / "damaged-entries.ico");  // 16, damaged, 32, damaged
    ASSERT_EQ(document().current, 2);
    // 31 steps right and down take the key cursor to (31, 31), the far corner of the 32 x 32
    // entry.
    for (int i = 0; i < 31; ++i) {
        Key(CanvasKeyCode::Right);
        Key(CanvasKeyCode::Down);
    }
    EXPECT_EQ(slot().KeyCursorX, 31);
    // NextEntry is taken and returns true, but no later entry can be edited, so entry 2 stays
    // current.
    EXPECT_TRUE(Key(CanvasKeyCode::NextEntry));
    EXPECT_EQ(document().current, 2);  // nothing after it can be edited
    // PreviousEntry skips damaged entry 1 and lands on the 16 x 16, pulling the key cursor in to
    // (15, 15) and shrinking the surface.
    EXPECT_TRUE(Key(CanvasKeyCode::PreviousEntry));
    EXPECT_EQ(document().current, 0);
    EXPECT_EQ(slot().KeyCursorX, 15);
    EXPECT_EQ(slot().KeyCursorY, 15);
    EXPECT_EQ(window().EditIcon.Width(), 16 * window().CellSize);
    // At the new edge, Right keeps x at 15.
    Key(CanvasKeyCode::Right);
    EXPECT_EQ(slot().KeyCursorX, 15);
    EXPECT_FALSE(ShowEntry(t.editor, 1));  // damaged
    // Index 9 lies past the four entries, and ShowEntry refuses it as it refuses the damaged one.
    EXPECT_FALSE(ShowEntry(t.editor, 9));
    EXPECT_EQ(document().current, 0);
}

TEST_F(IconDocumentTest, SwitchingEntriesPutsTheSelectionDown) {
    Open(kIcons / "every-kind.ico");
    // NextEntry must put the selection down, neither active nor floating, before it shows entry 6.
    EditCommand(t.editor, kSelectAll);
    ASSERT_TRUE(slot().SelectionActive);
    Key(CanvasKeyCode::NextEntry);
    EXPECT_FALSE(slot().SelectionActive);
    EXPECT_FALSE(slot().SelectionFloating);
    EXPECT_EQ(document().current, 6);
}

TEST_F(IconDocumentTest, UndoBringsBackTheEntryOfEachStepAndMakesItCurrent) {
    Open(kIcons / "every-kind.ico");
    // Entries 5 and 6 are copied before either is drawn on, so each undo can be compared with the
    // state its step began from.
    const raster::Bitmap first = document().file.entries[5].pixels.Words();
    const raster::Bitmap second = document().file.entries[6].pixels.Words();
    Dot(0, 0);
    const raster::Bitmap firstDrawn = window().Image();
    Key(CanvasKeyCode::NextEntry);
    Dot(2, 2);
    const raster::Bitmap secondDrawn = window().Image();

    // Each undo switches to the entry its step drew on: first 6, then 5. At the end entry 6 is
    // also restored and the file is Unchanged.
    EditCommand(t.editor, 0);
    EXPECT_EQ(document().current, 6);
    EXPECT_TRUE(window().Image() == second);
    EditCommand(t.editor, 0);
    EXPECT_EQ(document().current, 5);
    EXPECT_TRUE(window().Image() == first);
    EXPECT_TRUE(document().file.entries[6].pixels.Words() == second);
    EXPECT_TRUE(document().file.Unchanged());

    // Redo replays the steps in order, making each step's entry current again.
    EditCommand(t.editor, 1);
    EXPECT_EQ(document().current, 5);
    EXPECT_TRUE(window().Image() == firstDrawn);
    EditCommand(t.editor, 1);
    EXPECT_EQ(document().current, 6);
    EXPECT_TRUE(window().Image() == secondDrawn);
}

TEST_F(IconDocumentTest, ModernEntriesAreCutToTransparencyAndFilledByColourAndAlpha) {
    Open(kIcons / "bmp32-alpha.ico");
    raster::Bitmap& image = window().Document.Image();
    // see has a colour but alpha 0, and half has alpha 128. The top 12 rows are half and the rest
    // are see.
    const raster::Pixel see = MakeRgba(10, 20, 30, 0), half = MakeRgba(10, 20, 30, 128);
    raster::FillRect(image, image.Bounds(), see);
    raster::FillRect(image, {0, 0, 24, 12}, half);

    // The fill spreads over the pixels of the seed's colour and alpha only.
    state().CurrentTool = Tool::Fill;
    // The press at (4, 4) is in cell (0, 0). The fill turns the half pixels black and stops at
    // see, which has the same colour but not the same alpha.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 4, 4});
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 4, 4});
    EXPECT_EQ(image.At(0, 0), raster::kBlack);
    EXPECT_EQ(image.At(23, 11), raster::kBlack);
    EXPECT_EQ(image.At(0, 12), see);

    // Copy offers the alpha; Cut and Delete leave transparent black.
    EditCommand(t.editor, kSelectAll);
    EditCommand(t.editor, kCopy);
    // Copy keeps alpha, so a see pixel reaches the clipboard with its colour and alpha 0.
    EXPECT_EQ(t.clipboard.putAlpha, raster::ClipboardAlpha::Kept);
    EXPECT_EQ(t.clipboard.picture->At(0, 12), see);
    // Cut and Delete clear to 0, transparent black, and the undo between them restores the picture
    // for the Delete.
    EditCommand(t.editor, kCut);
    EXPECT_EQ(image.At(0, 0), 0u);
    EXPECT_EQ(image.At(20, 20), 0u);
    EditCommand(t.editor, 0);
    EditCommand(t.editor, kSelectAll);
    EditCommand(t.editor, kDelete);
    EXPECT_EQ(image.At(5, 5), 0u);
}

TEST_F(IconDocumentTest, RotatingPastTheEntrysEdgeLeavesTransparencyNotWhiteAndMovesBackIn) {
    Open(kIcons / "bmp32-alpha.ico");  // 24 x 24
    raster::Bitmap& image = window().Document.Image();
    const raster::Pixel grey = MakeRgba(9, 9, 9, 255),
                        rows[4] = {MakeRgba(255, 0, 0, 255), MakeRgba(0, 255, 0, 255),
                                   MakeRgba(0, 0, 255, 255), MakeRgba(255, 255, 255, 200)};
    // A grey entry whose rows 20 to 23 hold red, green, blue and a white of alpha 200, in that
    // order.
    raster::FillRect(image, image.Bounds(), grey);
    for (int i = 0; i < 4; ++i)
        raster::FillRect(image, {0, 20 + i, 24, 21 + i}, rows[i]);
    RenderWholeCanvas(t.editor);
    // The bottom 4 rows turn into 4 columns standing 24 high at their corner, mostly below the
    // entry; the rows they leave are transparent.
    state().CurrentTool = Tool::Selector;
    // Dragging from (0, 160) to (192, 192) in canvas pixels selects the 24 x 4 band of rows 20 to
    // 23.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 0, 20 * 8});
    CanvasMouseMove(t.editor, 1, {kLeftButton, 0, 24 * 8, 24 * 8});
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 24 * 8, 24 * 8});
    MenuCommand(t.editor, item::RotateRight);
    EXPECT_EQ(image.At(0, 20), 0u);
    EXPECT_EQ(image.At(23, 23), 0u);
    EXPECT_TRUE(CanvasCurrent());
    // Dragged up by 20 at once, back inside the entry: a move towards the inside is taken.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 12, 21 * 8 + 4});
    CanvasMouseMove(t.editor, 1, {kLeftButton, 0, 12, 1 * 8 + 4});
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 12, 1 * 8 + 4});
    EXPECT_EQ(slot().SelectionRect.Y1, 0);
    EditCommand(t.editor, kSelectAll);  // puts it down
    // A right turn puts the band's bottom row at the left: column x holds rows[3 - x], so the
    // white of alpha 200 is in column 0 and red in column 3, down all 24 rows.
    for (int y : {0, 19, 23}) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.At(x, y), rows[3 - x]) << x << "," << y;
    }
    // Above the lifted band the grey is untouched; in the band, outside the turned columns,
    // transparency remains.
    EXPECT_EQ(image.At(4, 19), grey);
    EXPECT_EQ(image.At(4, 20), 0u);
}

TEST_F(IconDocumentTest, RotatingAModernSelectionRightThenLeftGivesItsPictureBack) {
    // A 30 x 32 entry of distinct pixels, no two alike.
    picture::IconFileEntry entry;
    entry.width = 30;
    entry.height = 32;
    entry.bits = 32;
    entry.pixels = raster::RgbaImage(30, 32, 0);
    for (int y = 0; y < 32; ++y) {
        // Red follows x, green follows y and alpha falls with x, so no two pixels match and any
        // wrong turn or flip would show.
        for (int x = 0; x < 30; ++x)
            entry.pixels.Row(y)[x] = MakeRgba(x * 8, y * 8, 100, 255 - x);
    }
    IconFile file;
    file.entries.push_back(entry);
    const std::string path = t.folder + "/tall.ico";
    qv::testing::WriteFile(path, picture::EncodeIconFile(file));
    Open(path);
    ASSERT_FALSE(document().classic);
    const raster::Bitmap original = window().Image();
    ASSERT_EQ(original.Width(), 30);
    // Turned right and clipped to the entry: the rows it no longer covers are transparent.
    raster::Bitmap turnedRight(30, 32, 0);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x)
            turnedRight.At(x, y) = original.At(y, 31 - x);
    }
    // The undo index and zoom are read now, since the selection rectangle is in zoomed canvas
    // units.
    const int steps = window().Undo.UndoIndex(), z = slot().ZoomFactor;

    EditCommand(t.editor, kSelectAll);
    MenuCommand(t.editor, item::RotateRight);
    EXPECT_EQ(SelectionStateOf(state(), slot()), SelectionState::Floating);
    const CanvasRect& r = slot().SelectionRect;
    // The floating rectangle is 32 by 30 cells at the corner, wider than the 30-pixel entry.
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{0, 0, 32 * z, 30 * z}));
    EXPECT_TRUE(window().Image() == raster::Bitmap(30, 32, 0));  // lifted
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::RotateLeft));
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::EditCut));
    EXPECT_TRUE(CanvasCurrent());
    MenuCommand(t.editor, item::RotateLeft);
    EXPECT_EQ((std::vector<int>{r.X1, r.Y1, r.X2, r.Y2}), (std::vector<int>{0, 0, 30 * z, 32 * z}));
    EXPECT_TRUE(CanvasCurrent());
    // The two turns are two undo steps, and turning back gives the full 30 x 32 picture, so the
    // columns past the entry were kept while it floated.
    EXPECT_EQ(window().Undo.UndoIndex(), steps + 2);
    EditCommand(t.editor, kSelectAll);  // puts it down
    EXPECT_TRUE(window().Image() == original);

    // Each turn is one step: the first undo shows what the canvas showed before the left turn.
    EditCommand(t.editor, 0);
    EXPECT_TRUE(window().Image() == turnedRight);
    EditCommand(t.editor, 0);
    EXPECT_TRUE(window().Image() == original);

    EditCommand(t.editor, kSelectAll);
    MenuCommand(t.editor, item::RotateRight);
    // Clicking a tool puts the turned selection down, clipped to match turnedRight, and with no
    // selection left Rotate Right turns off.
    ToolButtonClick(t.editor, "Pencil");  // puts it down, and the selection ends
    EXPECT_TRUE(window().Image() == turnedRight);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::RotateRight));
    EXPECT_TRUE(CanvasCurrent());
}

TEST_F(IconDocumentTest, PasteKeepsTheEntryUnderTransparentPixelsAndPasteOpaqueReplacesIt) {
    Open(kIcons / "bmp32-alpha.ico");  // 24 x 24
    raster::Bitmap picture(2, 1);
    picture.At(0, 0) = MakeRgba(255, 0, 0, 255);
    picture.At(1, 0) = MakeRgba(0, 255, 0, 0);
    t.clipboard.picture = picture;
    // The picture is opaque red, then green at alpha 0. under is the entry's pixel at (1, 0),
    // where the transparent half will land.
    const raster::Pixel under = window().Image().At(1, 0);

    EditCommand(t.editor, kPaste);
    // Put down at the corner, the red replaces (0, 0) and the entry keeps its own pixel at (1, 0).
    EditCommand(t.editor, kSelectAll);  // puts it down
    EXPECT_EQ(window().Image().At(0, 0), MakeRgba(255, 0, 0, 255));
    EXPECT_EQ(window().Image().At(1, 0), under);

    // The opaque paste lets the alpha-0 green replace the entry's pixel.
    EditCommand(t.editor, kPaste + 1);
    EditCommand(t.editor, kSelectAll);
    EXPECT_EQ(window().Image().At(1, 0), MakeRgba(0, 255, 0, 0));

    // Up to the entry's size, not 32.
    t.clipboard.picture = raster::Bitmap(25, 2);
    EditCommand(t.editor, kPaste);
    EXPECT_EQ(t.dialogs.messages.back().title, "Paste Error");
    EXPECT_EQ(t.dialogs.messages.back().text,
              "ClipBoard image is too large:  25 x 2\rImage not pasted");
}

TEST_F(IconDocumentTest, PasteLaysPartlyTransparentPixelsOverTheEntryAsTheCanvasShowedThem) {
    Open(kIcons / "bmp32-alpha.ico");  // 24 x 24
    const raster::Pixel blue = MakeRgba(0, 0, 255, 255), halfRed = MakeRgba(255, 0, 0, 128);
    // Each pasted pixel over the entry's pixel under it: source over, straight alpha in and out.
    const struct {
        raster::Pixel pasted, under, landed;
    } cases[] = {
        {halfRed, blue, MakeRgba(128, 0, 127, 255)},
        {halfRed, MakeRgba(0, 0, 255, 128), MakeRgba(170, 0, 85, 192)},
        {halfRed, MakeRgba(0, 255, 0, 0), halfRed},
        {MakeRgba(10, 200, 30, 77), MakeRgba(250, 3, 90, 201), MakeRgba(165, 73, 69, 217)},
        {MakeRgba(0, 255, 0, 0), blue, blue},
        {MakeRgba(255, 0, 0, 255), MakeRgba(0, 0, 255, 128), MakeRgba(255, 0, 0, 255)},
    };
    // Straight-alpha source over: alpha out = a + b(1 - a), and colour = (cs a + cb b(1 - a)) /
    // alpha out. Half red, a = 128/255, over opaque blue gives red 128, blue 127 and alpha 255.
    // Over blue at alpha 128, alpha out is 0.502 + 0.502 x 0.498 = 0.752, that is 192, with red
    // 0.502 / 0.752 x 255 = 170 and blue 85.
    const int count = static_cast<int>(std::size(cases));
    raster::Bitmap picture(count, 1);
    for (int i = 0; i < count; ++i) {
        picture.At(i, 0) = cases[i].pasted;
        // Each case's under pixel goes in row 2 from column 3, where the paste will be moved.
        window().Document.Image().At(3 + i, 2) = cases[i].under;
    }
    RenderWholeCanvas(t.editor);
    t.clipboard.picture = picture;
    EditCommand(t.editor, kPaste);
    // Moved from the corner by (3, 2) onto the pixels under it.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 4, 4});
    CanvasMouseMove(t.editor, 1, {kLeftButton, 0, 3 * 8 + 4, 2 * 8 + 4});
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 3 * 8 + 4, 2 * 8 + 4});
    const int cell = window().CellSize;
    // Reads the canvas at the middle of cell (x, y): the colour shown, not the entry's pixel.
    const auto centre = [&](int x, int y) {
        return window().EditIcon.At(x * cell + cell / 2, y * cell + cell / 2);
    };
    EXPECT_EQ(centre(3, 2), MakeRgba(128, 0, 127, 255));  // opaque: shown as it is
    std::vector<raster::Pixel> floating;
    for (int i = 0; i < count; ++i)
        floating.push_back(centre(3 + i, 2));

    EditCommand(t.editor, kSelectAll);  // puts it down
    // Once put down, each pixel holds the source-over result, and the canvas shows the same colour
    // as while it floated.
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window().Image().At(3 + i, 2), cases[i].landed);
        EXPECT_EQ(centre(3 + i, 2), floating[static_cast<std::size_t>(i)]);
    }

    // Moved with the right button, the paste floats and lands in XOR mode.
    EditCommand(t.editor, kPaste);
    // After a right-button drag, the landed red channel is 128 ^ 255 = 127 where source over gave
    // 128, yet the canvas still shows what it showed while floating.
    CanvasMouseDown(t.editor, 1, {kRightButton, 0, 4, 4});
    CanvasMouseMove(t.editor, 1, {kRightButton, 0, 3 * 8 + 4, 2 * 8 + 4});
    CanvasMouseUp(t.editor, 1, {kRightButton, 0, 3 * 8 + 4, 2 * 8 + 4});
    const raster::Pixel shown = centre(3, 2);
    EditCommand(t.editor, kSelectAll);
    EXPECT_EQ(window().Image().At(3, 2), MakeRgba(128 ^ 255, 0, 127, 255));
    EXPECT_EQ(centre(3, 2), shown);
}

TEST_F(IconDocumentTest, AFloatingPasteTurnsOnAModernEntryOnlyAndStillLiesOverTheEntry) {
    Open(kIcons / "bmp32-alpha.ico");
    const raster::Pixel blue = MakeRgba(0, 0, 255, 255), red = MakeRgba(255, 0, 0, 255);
    // The entry's top-left 2 x 2 is opaque blue.
    raster::FillRect(window().Document.Image(), {0, 0, 2, 2}, blue);
    raster::Bitmap picture(2, 1);
    picture.At(0, 0) = red;
    picture.At(1, 0) = MakeRgba(255, 0, 0, 128);
    t.clipboard.picture = picture;
    EditCommand(t.editor, kPaste);
    // On a modern entry the floating paste can be turned but not flipped.
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::RotateRight));
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::FlipHorizontal));
    // A classic document's floating paste does not turn; back in the modern one it does.
    NewDocument(t.editor);
    EditCommand(t.editor, kPaste);
    EXPECT_FALSE(t.mainWindow.ItemEnabled(item::RotateRight));
    DocumentActivate(t.editor, 1);
    EXPECT_TRUE(t.mainWindow.ItemEnabled(item::RotateRight));

    MenuCommand(t.editor, item::RotateRight);  // 2 x 1 becomes 1 x 2 at the corner
    EditCommand(t.editor, kSelectAll);         // puts it down
    // Turned right, the red stays at the corner and the half red moves to (0, 1), landing over
    // blue as in the paste test, while (1, 0) keeps its blue.
    EXPECT_EQ(window().Image().At(0, 0), red);
    EXPECT_EQ(window().Image().At(0, 1), MakeRgba(128, 0, 127, 255));
    EXPECT_EQ(window().Image().At(1, 0), blue);
}

TEST_F(IconDocumentTest, ACursorIsSavedAsACursorWithItsHotspots) {
    Open(kIcons / "hotspots.cur");
    Dot(1, 1);
    const IconFile saved = *picture::ReadIconFile(SaveAs("pointer.cur"));
    // A cursor's dialog lists the cursor filter first and ends in CUR, where an icon's ends in
    // ICO.
    EXPECT_EQ(t.dialogs.fileDialogs.back(),
              "save " + (kIcons / "hotspots.cur").string() +
                  " Cursor Files (*.cur)|*.cur|Icon Files (*.ico)|*.ico CUR");
    EXPECT_EQ(saved.kind, picture::IconKind::Cursor);
    ASSERT_EQ(saved.entries.size(), 2u);
    // Both entries keep their hotspots, including the 48's at (40, 2).
    EXPECT_EQ(saved.entries[0].hotspotX, 5);
    EXPECT_EQ(saved.entries[0].hotspotY, 7);
    EXPECT_EQ(saved.entries[1].hotspotX, 40);
    EXPECT_EQ(saved.entries[1].hotspotY, 2);
}

TEST_F(IconDocumentTest, APngFileNamedAsAnIconStaysOneUntilItChanges) {
    const std::string path = t.folder + "/favicon.ico";
    const std::string png = picture::EncodePng(raster::RgbaImage(16, 16, MakeRgba(1, 2, 3, 200)));
    qv::testing::WriteFile(path, png);
    Open(path);
    // Unchanged, the save under the .ico name writes the PNG bytes back as read.
    SaveDocument(t.editor, SaveMode::Save);
    EXPECT_EQ(qv::testing::ReadFile(path), png);
    Dot(0, 0);
    // Once changed, the .ico name gets a real icon file holding one PNG entry, whereas in the
    // files-kept test a .png name stays a PNG file.
    SaveDocument(t.editor, SaveMode::Save);
    const IconFile icon = *picture::ReadIconFile(qv::testing::ReadFile(path));
    EXPECT_FALSE(icon.pngFile);
    ASSERT_EQ(icon.entries.size(), 1u);
    EXPECT_TRUE(icon.entries[0].png);
    EXPECT_EQ(icon.entries[0].pixels.At(0, 0), raster::kBlack);
    EXPECT_EQ(icon.entries[0].pixels.At(5, 5), MakeRgba(1, 2, 3, 200));
}

}  // namespace
}  // namespace qv::editor
