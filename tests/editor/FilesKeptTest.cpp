// Icons made elsewhere, opened and saved: nothing altered that was not drawn, and each file
// written as the kind its name says.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "common/picture/PngEntry.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/IconCommands.h"
#include "tests/common/Files.h"
#include "tests/editor/IconFixture.h"

namespace qv::editor {
namespace {

using picture::IconFile;
using raster::MakeRgba;
using raster::RgbaImage;

// Index of the edit command that undoes; these tests use 0 for undo and 1 for redo.
constexpr int kUndo = 0;

// An icon file of one bitmap entry, as another program may write it.
std::string OneEntryIcon(const RgbaImage& pixels, int bits,
                         std::span<const raster::Pixel> palette = {}) {
    const std::string data = picture::EncodeBitmapEntry(pixels, bits, palette);
    std::string out;
    picture::PutIconDirectory(out, 1);
    // The 6-byte directory header and this one 16-byte directory entry come before the data, so
    // the data starts at 6 + 16 = 22, the last argument.
    picture::PutDirectoryEntry(out, pixels.Width(), pixels.Height(),
                               picture::DirectoryColours(bits), 1, bits,
                               static_cast<std::uint32_t>(data.size()), 6 + 16);
    return out + data;
}

// Black at the left, then transparency, with one more pixel at (20, 3).
RgbaImage HalfBlack(raster::RgbaPixel extra) {
    // A 32 x 32 image of transparent black with columns 0 to 15 opaque black. Only the pixel at
    // (20, 3) differs between cases, so each case turns on what that pixel becomes in the chosen
    // format.
    RgbaImage pixels(32, 32, MakeRgba(0, 0, 0, 0));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels.Row(y)[x] = MakeRgba(0, 0, 0, 255);
    }
    pixels.Row(3)[20] = extra;
    return pixels;
}

// Adds two helpers to the icon fixture: one writes test bytes into the scratch folder, the other
// saves under the document's current name.
class FilesKeptTest : public testing::IconFixture {
  protected:
    std::string Made(const std::string& name, const std::string& bytes) {
        const std::string path = t.folder + "/" + name;
        qv::testing::WriteFile(path, bytes);
        return path;
    }
    // SaveMode::Save keeps the current name; a file dialog appears only when that name cannot take
    // the document.
    void Save() { SaveDocument(t.editor, SaveMode::Save); }
};

TEST_F(FilesKeptTest, AnIconOpensClassicOnlyWhenTheClassicRulesKeepEveryPixel) {
    const raster::Pixel blackAndWhite[] = {raster::kBlack, raster::kWhite,
                                           raster::MakePixel(200, 0, 0)};
    const struct {
        const char* what;
        std::string bytes;
        bool classic;
    } cases[] = {
        {"4 bits, opaque white",
         OneEntryIcon(HalfBlack(MakeRgba(255, 255, 255, 255)), 4, blackAndWhite), false},
        {"4 bits, a pixel inverting the screen",
         OneEntryIcon(HalfBlack(MakeRgba(200, 0, 0, 0)), 4, blackAndWhite), false},
        // Its save takes 4 bits, which keep every pixel.
        {"1 bit, black on transparency",
         OneEntryIcon(HalfBlack(MakeRgba(0, 0, 0, 0)), 1, std::span(blackAndWhite, 2)), true},
        {"24 bits, red on transparency", OneEntryIcon(HalfBlack(MakeRgba(200, 0, 0, 255)), 24),
         true},
    };
    // Each case opens its file, runs every check and closes it at the end, so no case leans on
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(Made("made.ico", c.bytes));
        ASSERT_TRUE(t.dialogs.messages.empty());
        EXPECT_EQ(document().classic, c.classic);
        // Saved untouched, or with every change undone, it is the file as read.
        EXPECT_EQ(SaveAs("same.ico"), c.bytes);
        // A dot in the black half and then kUndo must leave the save byte-identical to the file
        // read.
        Dot(1, 1);
        EditCommand(t.editor, kUndo);
        EXPECT_EQ(SaveAs("undone.ico"), c.bytes);
        // Drawn on, every pixel not drawn keeps what it was.
        Dot(30, 30);
        // (30, 30) lies in the transparent half and is the only pixel drawn, so it alone is
        // skipped. The comparison includes (20, 3), whose value decides whether the classic rules
        // could keep it.
        const IconFile drawn = *picture::ReadIconFile(SaveAs("drawn.ico"));
        const IconFile read = *picture::ReadIconFile(c.bytes);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if (x == 30 && y == 30) continue;
                ASSERT_EQ(drawn.entries[0].pixels.At(x, y), read.entries[0].pixels.At(x, y))
                    << x << "," << y;
            }
        }
        t.documents.Close(state().ActiveDocument);
    }
}

TEST_F(FilesKeptTest, APngFileSavesAsAPngFileUnderItsNameUntilItHoldsMoreThanOnePicture) {
    const std::string path =
        Made("logo.png", picture::EncodePng(RgbaImage(16, 16, MakeRgba(1, 2, 3, 200))));
    Open(path);
    Dot(0, 0);
    // The name already fits one picture, so no dialog is expected.
    Save();
    EXPECT_TRUE(t.dialogs.fileDialogs.empty());
    const std::string saved = qv::testing::ReadFile(path);
    // Bytes 1 to 3 of any PNG file are the letters of its signature.
    EXPECT_EQ(saved.substr(1, 3), "PNG");
    EXPECT_EQ(saved.substr(24, 2), std::string("\x08\x06", 2));  // 8-bit RGBA
    const IconFile png = *picture::ReadIconFile(saved);
    EXPECT_TRUE(png.pngFile);
    EXPECT_EQ(png.entries[0].pixels.At(0, 0), raster::kBlack);
    EXPECT_EQ(png.entries[0].pixels.At(5, 5), MakeRgba(1, 2, 3, 200));

    // Save As offers an icon first, then a cursor and a PNG file.
    SaveAs("again.png");
    EXPECT_EQ(t.dialogs.fileDialogs.back(),
              "save " + path +
                  " Icon Files (*.ico)|*.ico|Cursor Files (*.cur)|*.cur|PNG Files (*.png)|*.png "
                  "ICO");
    // With a second size it is no longer one picture: Save asks for another name, and a PNG
    // name is refused.
    t.mainWindow.addSizes.push_back({"8", false});
    // A blank 8 x 8 entry: false means not remade, as in the Add Size test.
    IconCommand(t.editor, item::IconAddSize.index);
    const std::string again = t.folder + "/again.png";
    const std::string before = qv::testing::ReadFile(again);
    // The dialog takes this queued choice, again.png once more, and the save refuses it because a
    // PNG holds one picture.
    t.dialogs.files.push_back(FileChoice{again, "again.png"});
    Save();
    EXPECT_EQ(t.dialogs.fileDialogs.back().substr(0, 5 + again.size()), "save " + again);
    EXPECT_EQ(t.dialogs.messages.back().title, "Save Error");
    // The refused save leaves the earlier file byte for byte and the document still marked
    // modified.
    EXPECT_EQ(qv::testing::ReadFile(again), before);
    EXPECT_TRUE(slot().DocumentModified);
    const IconFile icon = *picture::ReadIconFile(SaveAs("two.ico"));
    EXPECT_FALSE(icon.pngFile);
    EXPECT_EQ(icon.entries.size(), 2u);
}

TEST_F(FilesKeptTest, ASixteenBitPngIsSaidToBecomeEightBitsBeforeTheFirstSaveThatChangesIt) {
    // The 16-bit picture is the kept payload of a fixture icon's first entry, used here as a whole
    // PNG file.
    const std::string deep =
        picture::ReadIconFile(qv::testing::ReadFile(testing::FixtureIcons() / "png16-rgb.ico"))
            ->entries[0]
            .kept->payload;
    const std::string path = Made("deep.png", deep);
    Open(path);
    // Nothing has changed, so the bytes read are written back as they were and no depth question
    // is asked.
    Save();
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(qv::testing::ReadFile(path), deep);

    Dot(0, 0);
    // The queued No answers the depth question, and the save is dropped: the file is untouched and
    // the document stays modified.
    t.dialogs.answers.push_back(Answer::No);
    Save();
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].text,
              "The picture has 16 bits a sample: it will be saved with 8.\rSave it?");
    EXPECT_EQ(qv::testing::ReadFile(path), deep);
    EXPECT_TRUE(slot().DocumentModified);
    t.dialogs.answers.push_back(Answer::Yes);
    Save();
    // The offset checked in the PNG test above now holds 8.
    EXPECT_EQ(qv::testing::ReadFile(path).substr(24, 1), "\x08");
    EXPECT_FALSE(slot().DocumentModified);
    Dot(1, 1);
    Save();  // already 8 bits: nothing to say
    EXPECT_EQ(t.dialogs.messages.size(), 2u);
}

TEST_F(FilesKeptTest, TheTypedNameDecidesWhetherAnIconOrACursorIsWritten) {
    const std::string icon = qv::testing::ReadFile(testing::FixtureIcons() / "entries.ico");
    Open(testing::FixtureIcons() / "entries.ico");
    const IconFile cursor = *picture::ReadIconFile(SaveAs("pointer.cur"));
    EXPECT_EQ(cursor.kind, picture::IconKind::Cursor);
    for (const auto& entry : cursor.entries)
        EXPECT_EQ(std::pair(entry.hotspotX, entry.hotspotY), std::pair(0, 0));
    EXPECT_TRUE(document().Cursor());
    EXPECT_EQ(t.documents.captions[state().ActiveDocument], "pointer.cur");

    // Back to an icon: the hotspots would be lost, so the user is asked first.
    t.dialogs.answers.push_back(Answer::No);
    EXPECT_EQ(SaveAs("back.ico"), "");
    EXPECT_EQ(t.dialogs.messages.back().text, "The hotspots will be dropped.\rSave it as an icon?");
    t.dialogs.answers.push_back(Answer::Yes);
    // Answered Yes, the bytes equal the original icon: dropping the (0, 0) hotspots gives back
    // exactly what was read.
    EXPECT_EQ(SaveAs("back.ico"), icon);
    EXPECT_FALSE(document().Cursor());

    // A PNG file holds one picture.
    EXPECT_EQ(SaveAs("many.png"), "");
    EXPECT_EQ(t.dialogs.messages.back().title, "Save Error");
    EXPECT_EQ(t.documents.captions[state().ActiveDocument], "back.ico");
}

TEST_F(FilesKeptTest, AHotspotOutsideItsEntryIsToldWhenReadAndKeptUntilTheEntryIsWrittenAnew) {
    std::string bytes = qv::testing::ReadFile(testing::FixtureIcons() / "hotspots.cur");
    // Offset 6 skips the directory header, and 4 more reach the first entry's hotspot X, set to
    // 40, past the entry's 32-pixel width.
    bytes[6 + 4] = 40;  // the 32 x 32 entry's hotspot at (40, 7)
    Open(Made("outside.cur", bytes));
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Hotspot");
    EXPECT_EQ(t.dialogs.messages[0].text,
              "These hotspots lie outside their entries; each is kept as it is until "
              "its entry changes:\r32 x 32 at 40, 7");
    // Unchanged, the hotspot outside the entry is written back as read, so the bytes match.
    EXPECT_EQ(SaveAs("same.cur"), bytes);
    // One set outside is refused.
    IconCommand(t.editor, item::IconHotspot.index);
    // With the hotspot tool, a click in the middle of column 40 (8 canvas pixels a cell) falls
    // outside the 32 x 32 entry. The hotspot keeps its 40 and the document stays unmodified.
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 40 * 8 + 4, 4});
    CanvasMouseUp(t.editor, 1, {kLeftButton, 0, 40 * 8 + 4, 4});
    EXPECT_EQ(document().Current().hotspotX, 40);
    EXPECT_FALSE(slot().DocumentModified);

    // Drawing changes the 32 x 32 entry, so its hotspot moves to the nearest pixel, x 31. The
    // untouched 48 x 48 entry keeps (40, 2).
    Dot(3, 3);
    const IconFile saved = *picture::ReadIconFile(SaveAs("drawn.cur"));
    EXPECT_EQ(t.dialogs.messages.back().text,
              "These hotspots lie outside their entries, which changed: each is saved "
              "on the entry's nearest pixel.\r32 x 32 at 40, 7");
    EXPECT_EQ(std::pair(saved.entries[0].hotspotX, saved.entries[0].hotspotY), std::pair(31, 7));
    EXPECT_EQ(std::pair(saved.entries[1].hotspotX, saved.entries[1].hotspotY), std::pair(40, 2));
}

}  // namespace
}  // namespace qv::editor
