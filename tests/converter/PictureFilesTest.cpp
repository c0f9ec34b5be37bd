// Opening bitmaps and icons into the picture window, and saving the preview.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/picture/IcoReader.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"
#include "converter/AreaSelection.h"
#include "converter/Commands.h"
#include "converter/PictureFiles.h"
#include "converter/Startup.h"
#include "tests/common/Files.h"
#include "tests/common/picture/RgbaPictures.h"
#include "tests/converter/FakePorts.h"

namespace qv::converter {
namespace {

using qv::testing::ReadFile;
using qv::testing::WriteFile;

namespace fs = std::filesystem;
using raster::Bitmap;
using testing::Gradient;
using testing::kWindowBackground;
using testing::TestConverter;

// Root of the fixture files, taken from the QV_FIXTURES macro; the cases below join its bmp, ico
// and icns subfolders onto it.
const fs::path kFixtures = QV_FIXTURES;

// A black 1-bit bitmap of the given size, made here.
std::string OneBitBitmap(std::uint32_t width, std::uint32_t height) {
    // Each 1-bit row is padded to a whole number of 32-bit words: width 70 gives (70 + 31) / 32 =
    // 3 words, so 12 bytes. The pixels start after the 14-byte file header, the 40-byte info
    // header and two 4-byte palette entries, so at byte 62.
    const std::uint32_t row = (width + 31) / 32 * 4, pixels = row * height, offset = 14 + 40 + 8;
    std::string bytes;
    // Appends value little-endian, lowest byte first, in size bytes, as the bitmap headers
    // require.
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    // File header: signature, total file size, four reserved zero bytes, then the offset of the
    // pixel bytes.
    bytes += "BM";
    put(offset + pixels, 4);
    put(0, 4);
    put(offset, 4);
    // The 40-byte info header; a positive height stores the rows bottom up.
    put(40, 4);
    put(width, 4);
    put(height, 4);
    put(1, 2);  // planes
    put(1, 2);  // bits per pixel
    put(0, 4);  // no compression
    put(pixels, 4);
    for (int i = 0; i < 4; ++i)
        put(0, 4);     // resolution and colour counts
    // Palette index 0 is black. The pixel bytes appended below are all zero, so every pixel takes
    // index 0 and the bitmap is wholly black.
    put(0, 4);         // black
    put(0xffffff, 4);  // white
    bytes.append(pixels, '\0');
    return bytes;
}

// Reads a saved file back as the converter would open it; for an icon, LargestEntryFirst picks its
// biggest entry.
Bitmap Reload(const fs::path& file) {
    return picture::LoadPicture(file, picture::LargestEntryFirst).image;
}

// A picture open with the square dragged to (12, 8).
void OpenAndSelect(TestConverter& t, const Bitmap& picture) {
    // Leaves picture.bmp as the only file in the test's folder; the cancel test counts on that
    // when it checks that no save wrote anything.
    t.dialogs.Choose(t.BitmapFile("picture.bmp", picture));
    LoadBMP(t.converter);
    SelectArea(t.converter);
    // Dragging from (1, 1) to (12, 8) moves the square so that AreaX becomes 12, which the
    // second-picture test checks.
    PictureMouseDown(t.converter, {kLeftButton, 0, 1, 1});
    PictureMouseMove(t.converter, {kLeftButton, 0, 12, 8});
    PictureMouseUp(t.converter, {kLeftButton, 0, 12, 8});
}

// The picture window is sized at 15 units per pixel on each side: 70 x 40 pixels gives 1050 x 600.
TEST(Open, ABitmapOpensIntoAPictureWindowOfItsSizeAndAnIconAtItsLargestEntry) {
    TestConverter t;
    const Bitmap picture = Gradient(70, 40);
    t.dialogs.Choose(t.BitmapFile("picture.bmp", picture));
    LoadBMP(t.converter);
    ASSERT_EQ(t.dialogs.fileDialogs.size(), 1u);
    // Only the first 25 characters are compared, so the rest of the filter list is not pinned by
    // this test.
    EXPECT_EQ(t.dialogs.fileDialogs[0].substr(0, 25), "open  Pictures (*.bmp *.p");
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(t.converter.state.PictureLoaded, kTrue);
    EXPECT_EQ(t.converter.state.SelectMode, kFalse);
    EXPECT_TRUE(t.converter.state.Pic_Sel == picture);
    EXPECT_EQ(t.pictureWindow.creates, 1);
    EXPECT_TRUE(t.pictureWindow.shown);
    EXPECT_EQ(t.pictureWindow.size, std::make_pair(70 * 15, 40 * 15));
    // A depth of 0 means every SetBusy(true) was matched by a SetBusy(false).
    EXPECT_EQ(t.mainWindow.busyDepth, 0);

    t.dialogs.Choose((kFixtures / "ico" / "entries.ico").string());
    // No entry choice is queued, so the fake list answers with the selected line, index 0, which
    // is the largest entry: 64 pixels wide.
    LoadICO(t.converter);
    EXPECT_EQ(t.dialogs.fileDialogs[1], "open *.ico Icon Files (*.ico *.cur)|*.ico;*.cur ICO");
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_EQ(t.converter.state.Pic_Sel.Width(), 64);
    EXPECT_EQ(t.pictureWindow.size, std::make_pair(64 * 15, 64 * 15));
}

TEST(Open, ASecondPictureReplacesTheFirstAndEndsTheSquare) {
    TestConverter t;
    OpenAndSelect(t, Gradient(60, 60));
    const Bitmap second = Gradient(20, 90);
    t.dialogs.Choose(t.BitmapFile("second.bmp", second));
    LoadBMP(t.converter);
    const ConverterState& s = t.converter.state;
    // The old picture window is closed before a new one is created for the second picture.
    EXPECT_EQ(t.pictureWindow.closes, 1);
    EXPECT_EQ(t.pictureWindow.creates, 2);
    EXPECT_EQ(s.SelectMode, kFalse);
    EXPECT_TRUE(s.Pic_Sel == second);
    // The preview was cleared with the old window: its empty background.
    EXPECT_TRUE(s.Pic_Prev == Bitmap(32, 32, kWindowBackground));
    EXPECT_TRUE(s.PreviewScreen == s.Pic_Prev);
    EXPECT_EQ(s.AreaX, 12);  // kept until the next Select Area
    SelectArea(t.converter);
    EXPECT_EQ(s.AreaX, 0);
}

TEST(Open, WrongKindDamagedOrHugeFilesGiveLoadErrorWithTheReasonAndKeepThePicture) {
    const fs::path bmp = kFixtures / "bmp";
    const fs::path ico = kFixtures / "ico";
    const std::string bitmapBytes = ReadFile(bmp / "pal8.bmp");
    // A width of 16777216 gives rows of 2097152 bytes; with height 1 the file stays small but is
    // wider than any window.
    const std::string tooWide = OneBitBitmap(16777216, 1);  // wider than any window
    std::string hugePng = picture::EncodePng(raster::RgbaImage(20, 10, 0xff000000));
    // In a PNG, the IHDR width and height start at byte 16, after the 8-byte signature and the
    // chunk's 4-byte length and 4-byte type. They are big-endian, so these bytes give 65536 x
    // 65537.
    hugePng.replace(16, 8, std::string("\0\1\0\0\0\1\0\1", 8));  // 65536 x 65537
    using picture::Refusal;
    // Each case pairs a command with a file that it must refuse. text is the command's own
    // warning, and reason is the line NotLoaded appends to it.
    const struct {
        const char* what;
        void (*command)(Converter&);
        fs::path file;         // a fixture, or
        std::string contents;  // one made here
        const std::string& text;
        Refusal reason;  // NotAPicture: the command's text alone
    } cases[] = {
        {"an icon for Open Bitmap", LoadBMP, ico / "bmp4.ico", "", messages::kNotBitmap,
         Refusal::AnIcon},
        {"a PNG file named .ico that is cut short", LoadICO, "",
         picture::EncodePng(raster::RgbaImage(20, 10, 0xff000000)).substr(0, 40),
         messages::kNotIcon, Refusal::Damaged},
        {"a bitmap for Open Icon", LoadICO, bmp / "pal8.bmp", "", messages::kNotIcon,
         Refusal::NotAPicture},
        {"a bitmap named .ico for Open Icon", LoadICO, "", bitmapBytes, messages::kNotIcon,
         Refusal::NotAPicture},
        {"a truncated bitmap", LoadBMP, "", bitmapBytes.substr(0, 500), messages::kNotBitmap,
         Refusal::Damaged},
        {"a bitmap claiming 3000000 x 2000000", LoadBMP,
         bmp / "bad" / "claims-3000000-by-2000000.bmp", "", messages::kNotBitmap,
         Refusal::TooManyPixels},
        {"a PNG claiming 65536 x 65537", LoadBMP, "", hugePng, messages::kNotBitmap,
         Refusal::TooManyPixels},
        {"a JPEG inside a bitmap", LoadBMP, bmp / "bad" / "jpeg-inside.bmp", "",
         messages::kNotBitmap, Refusal::Damaged},
        {"a bitmap wider than a window can be", LoadBMP, "", tooWide, messages::kNotBitmap,
         Refusal::TooWide},
        {"an icon bomb", LoadICO, ico / "bad" / "png-claiming-100000-by-100000.ico", "",
         messages::kNotIcon, Refusal::Damaged},
        {"a text file", LoadBMP, "", "BM is how this text starts", messages::kNotBitmap,
         Refusal::Damaged},
        {"an empty file", LoadICO, "", "", messages::kNotIcon, Refusal::NotAPicture},
        {"a file that is not there", LoadBMP, "/nonexistent/picture.bmp", "", messages::kNotBitmap,
         Refusal::NotAPicture},
    };
    const Bitmap picture = Gradient(64, 64);
    for (const auto& c : cases) {
        TestConverter t;
        OpenAndSelect(t, picture);
        // The state is copied before the failing command, so every field can be compared after it.
        const ConverterState before = t.converter.state;
        fs::path file = c.file;
        // When a case names no fixture, its contents are written to made.ico in the test folder.
        // Empty contents give the empty-file case; the missing-file case has a path, so nothing is
        // written for it.
        if (file.empty()) {
            file = fs::path(t.folder) / "made.ico";
            WriteFile(file, c.contents);
        }
        t.dialogs.Choose(file.string());
        c.command(t.converter);
        // Exactly one Load Error is shown, and the open picture, its square, the preview and the
        // window stay as they were.
        ASSERT_EQ(t.dialogs.messages.size(), 1u) << c.what;
        EXPECT_EQ(t.dialogs.messages[0].title, "Load Error") << c.what;
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation) << c.what;
        EXPECT_EQ(t.dialogs.messages[0].text, messages::NotLoaded(c.text, c.reason)) << c.what;
        const ConverterState& s = t.converter.state;
        EXPECT_EQ(s.PictureLoaded, kTrue) << c.what;
        EXPECT_EQ(s.SelectMode, kTrue) << c.what;
        EXPECT_EQ(s.AreaX, before.AreaX) << c.what;
        EXPECT_TRUE(s.Pic_Sel == before.Pic_Sel) << c.what;
        EXPECT_TRUE(s.Pic_Prev == before.Pic_Prev) << c.what;
        // One create and no close: a refused file never replaces the picture window.
        EXPECT_EQ(t.pictureWindow.creates, 1) << c.what;
        EXPECT_EQ(t.pictureWindow.closes, 0) << c.what;
        EXPECT_EQ(t.mainWindow.busyDepth, 0) << c.what;
    }
    // The reason comes as a line of its own after the command's text.
    EXPECT_EQ(messages::NotLoaded(messages::kNotBitmap, Refusal::TooManyPixels),
              "WARNING!\rThis file is not a Windows compatible bitmap.\rThe picture has more "
              "pixels than can be opened (268435456).");
    EXPECT_EQ(messages::NotLoaded(messages::kNotBitmap, Refusal::AnIcon),
              "WARNING!\rThis file is not a Windows compatible bitmap.\rIt is an icon: open it "
              "with Open Icon.");
    EXPECT_EQ(messages::NotLoaded(messages::kNotBitmap, Refusal::UnknownFormat),
              "WARNING!\rThis file is not a Windows compatible bitmap.\rIt is not a picture the "
              "converter can read.");
}

// A picture with every kind of pixel: opaque, partly and wholly transparent.
raster::RgbaImage Translucent(int width, int height) {
    // Alpha runs through (37x + 11y) mod 256: (0, 0) is fully transparent and (1, 0) has alpha 37.
    // At the sizes used here, 4x and 3y stay below 256, so the colour channels do not wrap.
    raster::RgbaImage image(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = raster::MakeRgba(4 * x, 3 * y, 200, (x * 37 + y * 11) % 256);
    }
    return image;
}

// The converter reads PNG files and alpha bitmaps itself, by their content whatever the name says,
// so logo.jpg is read as a PNG. Only other content reaches the fake platform reader, which is
// keyed by path; photo.png holds GIF bytes and is sent there.
TEST(Open, OpenBitmapTellsPngFilesAndOtherFormatsByTheirContentAndKeepsTheirAlpha) {
    const raster::RgbaImage translucent = Translucent(40, 30);
    const raster::RgbaImage opaque(Gradient(20, 10));
    const struct {
        const char* what;
        std::string name;
        std::string contents;
        const raster::RgbaImage* platformPicture;  // what the platform's readers give
        const raster::RgbaImage* expected;
        bool platformAsked;
    } cases[] = {
        {"a PNG with alpha named .jpg", "logo.jpg", picture::EncodePng(translucent), nullptr,
         &translucent, false},
        {"an opaque PNG named .bmp", "logo.bmp", picture::EncodePng(opaque), nullptr, &opaque,
         false},
        {"a bitmap with an alpha mask", "logo.bmp", picture::testing::AlphaBitmapFile(translucent),
         nullptr, &translucent, false},
        {"another format the platform reads", "photo.png", "GIF89a and the rest", &translucent,
         &translucent, true},
        {"an opaque picture the platform reads", "photo.webp", "RIFF....WEBP", &opaque, &opaque,
         true},
        {"an Apple icon of the formats before PNG entries", "old.icns",
         ReadFile(kFixtures / "icns" / "old-16.icns"), &translucent, &translucent, true},
    };
    for (const auto& c : cases) {
        TestConverter t;
        const std::string path = t.folder + "/" + c.name;
        WriteFile(path, c.contents);
        // Queues the picture that the fake reader returns for this path. Without it, the fake
        // would refuse with NotAPicture.
        if (c.platformPicture != nullptr) t.pictureReader.pictures[path] = *c.platformPicture;
        t.dialogs.Choose(path);
        LoadBMP(t.converter);
        const ConverterState& s = t.converter.state;
        EXPECT_TRUE(t.dialogs.messages.empty()) << c.what;
        // The count of reads tells whether the converter went to the platform reader.
        EXPECT_EQ(t.pictureReader.reads.size(), c.platformAsked ? 1u : 0u) << c.what;
        ASSERT_EQ(s.PictureLoaded, kTrue) << c.what;
        // Shown over white; the transparency kept apart only where there is some.
        EXPECT_TRUE(s.Pic_Sel == picture::OverWhite(*c.expected)) << c.what;
        // An opaque picture leaves Pic_Alpha empty. A picture with transparency keeps its full
        // RGBA there, next to the copy shown over white.
        if (c.expected == &opaque) {
            EXPECT_EQ(s.Pic_Alpha.Count(), 0u) << c.what;
        } else {
            EXPECT_TRUE(s.Pic_Alpha == *c.expected) << c.what;
        }
        // The window follows the picture's size at 15 units per pixel, whichever reader produced
        // the picture.
        EXPECT_EQ(t.pictureWindow.size,
                  std::make_pair(c.expected->Width() * 15, c.expected->Height() * 15))
            << c.what;
    }
}

// Each case is written as picture.png and opened with Open Bitmap. Icons, cursors and damaged PNGs
// are refused by the converter itself; the other cases reach the platform reader, which refuses
// with the case's reason.
TEST(Open, OpenBitmapRefusesIconsDamagedPngFilesAndWhatThePlatformCannotReadSayingWhy) {
    const std::string png = picture::EncodePng(Translucent(16, 16));
    const std::string oldIcns = ReadFile(kFixtures / "icns" / "old-16.icns");
    using picture::Refusal;
    const struct {
        const char* what;
        std::string contents;
        bool platformAsked;
        Refusal reason;  // the platform's, when it is asked
    } cases[] = {
        {"an icon named .png", ReadFile(kFixtures / "ico" / "png-rgba.ico"), false,
         Refusal::AnIcon},
        {"a cursor", ReadFile(kFixtures / "ico" / "pointer.cur"), false, Refusal::AnIcon},
        {"a PNG cut short", png.substr(0, png.size() / 2), false, Refusal::Damaged},
        {"a PNG whose data is overwritten",
         png.substr(0, 60) + std::string(40, 'x') + png.substr(100), false, Refusal::Damaged},
        {"a file no reader takes", "neither picture nor icon", true, Refusal::NotAPicture},
        {"an SVG document referring to other files", "<svg/>", true, Refusal::RefersOutside},
        {"an SVG document of no width", "<svg/>", true, Refusal::NoSize},
        {"a compressed SVG document inflating beyond the limit", "\x1f\x8b", true,
         Refusal::SvgTooLarge},
        // Only a file whose blocks walk whole reaches the platform.
        {"an Apple icon of older formats cut short", oldIcns.substr(0, oldIcns.size() - 1), false,
         Refusal::Damaged},
        {"an Apple icon of older formats the platform cannot draw", oldIcns, true,
         Refusal::Damaged},
    };
    for (const auto& c : cases) {
        TestConverter t;
        const std::string path = t.folder + "/picture.png";
        WriteFile(path, c.contents);
        // A refusal is queued only where the platform is expected to be asked. An unexpected read
        // would otherwise show up through the reads count below.
        if (c.platformAsked) t.pictureReader.refusals[path] = c.reason;
        t.dialogs.Choose(path);
        LoadBMP(t.converter);
        ASSERT_EQ(t.dialogs.messages.size(), 1u) << c.what;
        EXPECT_EQ(t.dialogs.messages[0].title, "Load Error") << c.what;
        // A file of no format the platform reads is none the converter reads.
        const Refusal said = c.reason == Refusal::NotAPicture ? Refusal::UnknownFormat : c.reason;
        EXPECT_EQ(t.dialogs.messages[0].text, messages::NotLoaded(messages::kNotBitmap, said))
            << c.what;
        // An Apple icon file cut short is refused before the platform sees it; the whole file is
        // passed on and then refused by the platform.
        EXPECT_EQ(t.pictureReader.reads.size(), c.platformAsked ? 1u : 0u) << c.what;
        EXPECT_EQ(t.converter.state.PictureLoaded, kFalse) << c.what;
        EXPECT_EQ(t.mainWindow.busyDepth, 0) << c.what;
    }
}

// Open Icon accepts PNG content when the name ends in .ico, in any case, but refuses it under a
// .png name. One converter serves all three names, so messages accumulate. favicon.png has to come
// last, or the empty-messages check for the later names would fail.
TEST(Open, OpenIconTakesAPngFileNamedAsAnIconAsFaviconsAre) {
    TestConverter t;
    const raster::RgbaImage pixels = Translucent(24, 20);
    for (const char* name : {"favicon.ico", "FAVICON.ICO", "favicon.png"}) {
        const std::string path = t.folder + "/" + name;
        WriteFile(path, picture::EncodePng(pixels));
        t.dialogs.Choose(path);
        LoadICO(t.converter);
        const bool taken = std::string(name) != "favicon.png";
        EXPECT_EQ(t.dialogs.messages.empty(), taken) << name;
        if (taken) {
            EXPECT_TRUE(t.converter.state.Pic_Alpha == pixels) << name;
            EXPECT_TRUE(t.converter.state.Pic_Sel == picture::OverWhite(pixels)) << name;
        } else {
            // A refusal whose reason is NotAPicture shows the command's warning alone, with no
            // reason line.
            EXPECT_EQ(t.dialogs.messages.back().text, messages::kNotIcon) << name;
        }
    }
}

TEST(Open, AnIconOfSeveralEntriesListsThemLargestFirstAndOpensTheOneChosen) {
    const fs::path entries = kFixtures / "ico" / "entries.ico";
    // The list the user sees: largest first, and at equal size the 32-bit PNG entry before the
    // 8-bit one.
    const std::vector<std::string> lines = {"64 x 64, 32 bits (PNG)", "64 x 64, 8 bits",
                                            "48 x 48, 8 bits",        "32 x 32, 24 bits",
                                            "32 x 32, 4 bits",        "16 x 16, 8 bits"};
    const struct {
        std::optional<std::size_t> choice;
        int width;  // of the picture that opens; 0: the old one stays
    } cases[] = {{0, 64}, {2, 48}, {5, 16}, {std::nullopt, 0}};
    for (const auto& c : cases) {
        TestConverter t;
        OpenAndSelect(t, Gradient(50, 50));
        t.mainWindow.entryChoices.push_back(c.choice);
        t.dialogs.Choose(entries.string());
        LoadICO(t.converter);
        ASSERT_EQ(t.mainWindow.entryLists.size(), 1u);
        EXPECT_EQ(t.mainWindow.entryLists[0].entries, lines);
        EXPECT_EQ(t.mainWindow.entryLists[0].selected, 0u);
        EXPECT_TRUE(t.dialogs.messages.empty());
        EXPECT_EQ(t.mainWindow.busyDepth, 0);
        const ConverterState& s = t.converter.state;
        if (c.width == 0) {  // cancelled: the picture and its square stay
            EXPECT_EQ(s.Pic_Sel.Width(), 50);
            EXPECT_EQ(s.SelectMode, kTrue);
            continue;
        }
        EXPECT_EQ(s.Pic_Sel.Width(), c.width);
        const picture::FileSource source(entries);
        // Ranking with LargestEntryFirst gives the same order as the listed lines, so
        // ranked[choice] is the entry the chosen line describes.
        const auto ranked =
            picture::RankEntries(picture::ReadIconEntries(source), picture::LargestEntryFirst);
        const auto pixels = picture::DecodeIconEntryRgba(source, ranked[*c.choice]);
        // The picture that opens is the chosen entry's pixels over white, compared pixel for
        // pixel.
        EXPECT_TRUE(s.Pic_Sel == picture::EntryOverWhite(*pixels, ranked[*c.choice])) << c.width;
    }

    // One entry: no list.
    TestConverter t;
    // An icon with a single entry opens directly, without asking the main window for a choice.
    t.dialogs.Choose((kFixtures / "ico" / "png-rgba.ico").string());
    LoadICO(t.converter);
    EXPECT_TRUE(t.mainWindow.entryLists.empty());
    EXPECT_EQ(t.converter.state.Pic_Sel.Width(), 32);
    EXPECT_GT(t.converter.state.Pic_Alpha.Count(), 0u);  // its alpha kept for icon sets
}

TEST(Open, CancelInAnyDialogEndsTheCommandSilently) {
    // Cancel is tested in the open and save dialogs alike. Every command must leave the picture,
    // the preview, the square mode and the window untouched.
    for (void (*command)(Converter&) : {LoadBMP, LoadICO, SaveBMP, SaveICO}) {
        TestConverter t;
        OpenAndSelect(t, Gradient(40, 40));
        const ConverterState before = t.converter.state;
        t.dialogs.Cancel();
        command(t.converter);
        EXPECT_TRUE(t.dialogs.messages.empty());
        EXPECT_TRUE(t.converter.state.Pic_Sel == before.Pic_Sel);
        EXPECT_TRUE(t.converter.state.Pic_Prev == before.Pic_Prev);
        EXPECT_EQ(t.converter.state.SelectMode, kTrue);
        EXPECT_EQ(t.pictureWindow.creates, 1);
        // The directory's first entry is only meaningful together with the count below:
        // picture.bmp is the sole file, so no save wrote anything.
        EXPECT_EQ(fs::directory_iterator(t.folder)->path().filename(), "picture.bmp");
        EXPECT_EQ(std::distance(fs::directory_iterator(t.folder), fs::directory_iterator()), 1);
    }
}

TEST(Save, TheBitmapHoldsThePreviewAndTheIconMakesExactWhiteTransparent) {
    TestConverter t;
    Bitmap picture = Gradient(64, 64);
    // Row 8 from x = 12 to 43 is the top row of the 32 x 32 square at (12, 8). Below it, (12, 9)
    // is a pixel with 254 red, just short of white.
    for (int x = 12; x < 44; ++x)
        picture.At(x, 8) = raster::kWhite;  // the preview's top row
    picture.At(12, 9) = raster::MakePixel(254, 255, 255);
    OpenAndSelect(t, picture);
    const Bitmap preview = picture::CutArea(picture, 12, 8);
    ASSERT_TRUE(t.converter.state.Pic_Prev == preview);

    const std::string bitmap = t.folder + "/out.bmp";
    t.dialogs.Choose(bitmap);
    // Index 2 is Save Bitmap; index 3 below is Save Icon.
    ConverterFileCommand(t.converter, 2);
    EXPECT_EQ(t.dialogs.fileDialogs.back(), "save *.bmp Bitmaps Files (*.bmp)|*.bmp BMP");
    EXPECT_TRUE(Reload(bitmap) == preview);

    const std::string icon = t.folder + "/out.ico";
    t.dialogs.Choose(icon);
    ConverterFileCommand(t.converter, 3);
    EXPECT_EQ(t.dialogs.fileDialogs.back(), "save *.ico Icon Files (*.ico)|*.ico ICO");
    EXPECT_TRUE(t.dialogs.messages.empty());
    const picture::Picture saved = picture::LoadPicture(icon, picture::LargestEntryFirst);
    ASSERT_EQ(saved.kind, picture::PictureKind::Icon);
    EXPECT_TRUE(saved.image == preview);  // over white, the icon is the preview
    // The icon's mask: the white row is transparent, the nearly white pixel below it is not.
    const std::string bytes = ReadFile(icon);
    const auto maskBit = [&](int x, int y) {
        // The icon's 1-bit mask is its last 32 rows of 4 bytes, stored bottom up. Pixel (5, 20) is
        // bit 7 - 5 = 2 of byte maskRows + (31 - 20) * 4 + 0, with the most significant bit first.
        // A mask bit of 1 marks a transparent pixel.
        const std::size_t maskRows = bytes.size() - 32 * 4;  // 1-bit rows of 4 bytes, bottom up
        return (static_cast<unsigned char>(bytes[maskRows + (31 - y) * 4 + x / 8]) >> (7 - x % 8)) &
               1;
    };
    // The preview's top row is exact white and is masked. (0, 1) is the 254-red pixel and (5, 20)
    // is a gradient colour, so neither is masked.
    EXPECT_EQ(maskBit(0, 0), 1);
    EXPECT_EQ(maskBit(31, 0), 1);
    EXPECT_EQ(maskBit(0, 1), 0);
    EXPECT_EQ(maskBit(5, 20), 0);
    EXPECT_TRUE(t.converter.state.PreviewScreen == preview);  // the icon as saved
}

TEST(Save, BeforeAnAreaIsSelectedOrThePictureFittedTheSavesSayWhatToDoFirst) {
    // Each save is tried without a picture, then with a picture but nothing chosen to convert,
    // then after each way of choosing.
    for (const int index : {2, 3, 8}) {  // Save Bitmap, Save Icon, Save Icon Set
        TestConverter t;
        MainWindowLoad(t.converter);
        // No picture: nothing at all.
        ConverterFileCommand(t.converter, index);
        // With no picture open, the save does nothing and shows no message.
        EXPECT_TRUE(t.dialogs.messages.empty()) << index;

        t.dialogs.Choose(t.BitmapFile("picture.bmp", Gradient(50, 50)));
        LoadBMP(t.converter);
        t.dialogs.Choose(t.folder + "/out");
        ConverterFileCommand(t.converter, index);
        ASSERT_EQ(t.dialogs.messages.size(), 1u) << index;
        EXPECT_EQ(t.dialogs.messages[0].title, "Nothing Selected") << index;
        EXPECT_EQ(t.dialogs.messages[0].icon, MessageIcon::Exclamation) << index;
        EXPECT_EQ(t.dialogs.messages[0].text, messages::kNothingSelected) << index;
        // The Nothing Selected message appears before any save dialog, so only Open's dialog was
        // shown.
        EXPECT_EQ(t.dialogs.fileDialogs.size(), 1u) << index << ": only Open's dialog";
        EXPECT_FALSE(fs::exists(t.folder + "/out")) << index;

        // Either way of choosing what to convert lets the save go on.
        for (void (*choose)(Converter&) : {SelectArea, FitWholePicture}) {
            choose(t.converter);
            // The chosen path has no extension, and the file is expected at exactly that path. It
            // is removed after each try, so the next exists check is meaningful.
            t.dialogs.Choose(t.folder + "/out");
            ConverterFileCommand(t.converter, index);
            EXPECT_EQ(t.dialogs.messages.size(), 1u) << index;
            EXPECT_TRUE(fs::exists(t.folder + "/out")) << index;
            fs::remove(t.folder + "/out");
        }
    }
}

TEST(Save, AFailedWriteNamesTheFileAndLeavesNoPartialFile) {
    const struct {
        void (*command)(Converter&);
        const char* name;
        const char* what;
    } cases[] = {{SaveBMP, "out.bmp", "bitmap"}, {SaveICO, "out.ico", "icon"}};
    for (const auto& c : cases) {
        TestConverter t;
        OpenAndSelect(t, Gradient(40, 40));
        // A folder stands where the file should go, and a file where a folder should.
        const fs::path taken = fs::path(t.folder) / c.name;
        fs::create_directory(taken);
        const std::string underFile = t.folder + "/picture.bmp/" + c.name;
        for (const std::string& path : {taken.string(), underFile}) {
            t.dialogs.Choose(path);
            c.command(t.converter);
            ASSERT_FALSE(t.dialogs.messages.empty()) << path;
            EXPECT_EQ(t.dialogs.messages.back().title, "Save Error");
            EXPECT_EQ(t.dialogs.messages.back().icon, MessageIcon::Exclamation);
            EXPECT_EQ(t.dialogs.messages.back().text,
                      std::string("WARNING!\rThe ") + c.what + " could not be saved to:\r" + path);
        }
        EXPECT_TRUE(fs::is_directory(taken));
        // Afterwards the folder still holds only picture.bmp and the directory, and the directory
        // is empty: no partial or temporary file is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(t.folder), fs::directory_iterator()), 2);
        EXPECT_TRUE(fs::is_empty(taken));
    }
}

TEST(Closing, TheMainWindowsUnloadClosesThePictureWindow) {
    TestConverter t;
    OpenAndSelect(t, Gradient(40, 40));
    // Unloading the main window closes the picture window and clears both the loaded flag and the
    // square mode.
    MainWindowUnload(t.converter);
    EXPECT_EQ(t.pictureWindow.closes, 1);
    EXPECT_FALSE(t.pictureWindow.exists);
    EXPECT_EQ(t.converter.state.PictureLoaded, kFalse);
    EXPECT_EQ(t.converter.state.SelectMode, kFalse);
}

}  // namespace
}  // namespace qv::converter
