// Fit Whole Picture and Save Icon Set: the whole picture or the square, with its alpha.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/picture/Fit.h"
#include "common/picture/IcoReader.h"
#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"
#include "converter/AreaSelection.h"
#include "converter/Commands.h"
#include "converter/PictureFiles.h"
#include "tests/common/Files.h"
#include "tests/common/picture/RgbaPictures.h"
#include "tests/converter/FakePorts.h"

namespace qv::converter {
namespace {

namespace fs = std::filesystem;
using raster::Bitmap;
using raster::MakeRgba;
using raster::RgbaImage;
using testing::Gradient;
using testing::TestConverter;

// The files that keep a picture's alpha: PNG, and a 32-bit bitmap with an alpha mask.
constexpr const char* kAlphaFiles[] = {"picture.png", "picture.bmp"};

// Opens a picture with alpha through a file of that name and shows the square at (x, y).
void OpenWithSquare(TestConverter& t, const RgbaImage& picture, int x, int y,
                    const std::string& name = "picture.png") {
    const std::string path = t.folder + "/" + name;
    qv::testing::WriteFile(path, name.ends_with(".bmp") ? picture::testing::AlphaBitmapFile(picture)
                                                        : picture::EncodePng(picture));
    t.dialogs.Choose(path);
    LoadBMP(t.converter);
    SelectArea(t.converter);
    PictureMouseDown(t.converter, {kLeftButton, 0, 1, 1});
    PictureMouseMove(t.converter, {kLeftButton, 0, static_cast<double>(x), static_cast<double>(y)});
    PictureMouseUp(t.converter, {kLeftButton, 0, static_cast<double>(x), static_cast<double>(y)});
}

// A 64 x 40 picture: a transparent left half, an opaque right half of colours by position, a
// half-transparent top row.
RgbaImage Logo() {
    RgbaImage logo(64, 40, 0);
    for (int y = 0; y < 40; ++y) {
        for (int x = 32; x < 64; ++x)
            logo.Row(y)[x] = MakeRgba(3 * x, 5 * y, 90, y == 0 ? 128 : 255);
    }
    return logo;
}

// The entries of an icon file at their sizes, with their alpha.
std::vector<RgbaImage> Entries(const std::string& file) {
    const picture::FileSource source(file);
    std::vector<RgbaImage> entries;
    for (const auto& entry : picture::ReadIconEntries(source))
        entries.push_back(*picture::DecodeIconEntryRgba(source, entry));
    return entries;
}

TEST(FitWholePicture, ThePreviewShowsTheWholePictureCentredAndTheSquareGoes) {
    TestConverter t;
    const RgbaImage logo = Logo();
    OpenWithSquare(t, logo, 12, 4);
    const Bitmap shown = t.converter.state.Pic_Sel;  // with the square's frame
    ConverterActionCommand(t.converter, 1);
    const ConverterState& s = t.converter.state;
    EXPECT_EQ(s.FitMode, kTrue);
    EXPECT_EQ(s.SelectMode, kFalse);
    EXPECT_TRUE(s.Pic_Sel == picture::OverWhite(logo)) << "the frame is erased";
    EXPECT_FALSE(s.Pic_Sel == shown);
    // 64 x 40 into 32 x 20, six transparent (white) rows above and below.
    const int size[] = {32};
    const Bitmap expected =
        picture::OverWhite(picture::FitCentred(picture::RgbaView::Of(logo), size)[0]);
    EXPECT_TRUE(s.Pic_Prev == expected);
    EXPECT_TRUE(s.PreviewScreen == expected);
    EXPECT_EQ(s.Pic_Prev.At(20, 5), raster::kWhite);
    EXPECT_NE(s.Pic_Prev.At(20, 6), raster::kWhite);

    // The mouse no longer moves anything; Select Area brings the square back and ends the mode.
    PictureMouseDown(t.converter, {kLeftButton, 0, 2, 2});
    PictureMouseUp(t.converter, {kLeftButton, 0, 2, 2});
    EXPECT_TRUE(s.Pic_Prev == expected);
    ConverterActionCommand(t.converter, 0);
    EXPECT_EQ(s.FitMode, kFalse);
    EXPECT_EQ(s.SelectMode, kTrue);
    EXPECT_EQ(s.AreaX, 0);
    EXPECT_TRUE(s.Pic_Prev == picture::CutArea(picture::OverWhite(logo), 0, 0));
}

TEST(FitWholePicture, SaveIconAndSaveBitmapWriteTheFittedPicture) {
    TestConverter t;
    OpenWithSquare(t, Logo(), 0, 0);
    FitWholePicture(t.converter);
    const Bitmap preview = t.converter.state.Pic_Prev;
    const std::string bitmap = t.folder + "/fitted.bmp", icon = t.folder + "/fitted.ico";
    t.dialogs.Choose(bitmap);
    ConverterFileCommand(t.converter, 2);
    t.dialogs.Choose(icon);
    ConverterFileCommand(t.converter, 3);
    EXPECT_TRUE(t.dialogs.messages.empty());
    EXPECT_TRUE(picture::LoadPicture(bitmap, picture::LargestEntryFirst).image == preview);
    // White, as in the margins, is transparent in the icon.
    const RgbaImage saved = Entries(icon).at(0);
    EXPECT_EQ(raster::Alpha(saved.At(0, 0)), 0);
    EXPECT_EQ(raster::Alpha(saved.At(20, 10)), 255);
}

TEST(SaveIconSet, FitModeWritesEveryStandardSizeOfTheWholePictureWithItsAlpha) {
    const struct {
        int width, height;
        std::vector<int> sizes;
    } cases[] = {
        {64, 40, {16, 24, 32, 48, 64}}, {300, 20, {16, 24, 32, 48, 64, 128, 256}}, {10, 7, {16}}};
    for (const auto& c : cases) {
        for (const char* name : kAlphaFiles) {
            TestConverter t;
            RgbaImage picture(c.width, c.height, MakeRgba(10, 200, 30, 255));
            picture.Row(0)[0] = MakeRgba(1, 2, 3, 0);
            picture.Row(c.height - 1)[c.width - 1] = MakeRgba(200, 100, 50, 77);
            OpenWithSquare(t, picture, 0, 0, name);
            FitWholePicture(t.converter);
            const std::string icon = t.folder + "/set.ico";
            t.dialogs.Choose(icon);
            ConverterFileCommand(t.converter, 8);
            EXPECT_EQ(t.dialogs.fileDialogs.back(), "save *.ico Icon Files (*.ico)|*.ico ICO");
            EXPECT_TRUE(t.dialogs.messages.empty());
            const auto expected = picture::FitCentred(picture::RgbaView::Of(picture), c.sizes);
            const auto entries = Entries(icon);
            ASSERT_EQ(entries.size(), c.sizes.size()) << c.width << " " << name;
            for (std::size_t i = 0; i < entries.size(); ++i)
                EXPECT_TRUE(entries[i] == expected[i])
                    << c.width << " at " << c.sizes[i] << " " << name;
            EXPECT_EQ(t.mainWindow.busyDepth, 0);
        }
    }
}

TEST(SaveIconSet, OtherwiseTheSquareIn16_24And32TransparentBeyondThePicture) {
    TestConverter t;
    const RgbaImage logo = Logo();
    OpenWithSquare(t, logo, 40, 20);  // reaching 8 columns and 12 rows beyond the picture
    const Bitmap framed = t.converter.state.Pic_Sel;
    const std::string icon = t.folder + "/square.ico";
    t.dialogs.Choose(icon);
    ConverterFileCommand(t.converter, 8);
    const auto entries = Entries(icon);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Width(), 16);
    EXPECT_EQ(entries[1].Width(), 24);
    const RgbaImage& square = entries[2];
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inside = 40 + x < 64 && 20 + y < 40;
            ASSERT_EQ(square.At(x, y), inside ? logo.At(40 + x, 20 + y) : 0u) << x << "," << y;
        }
    }
    // The frame is back where it was.
    EXPECT_TRUE(t.converter.state.Pic_Sel == framed);
    EXPECT_EQ(t.converter.state.SelectMode, kTrue);
}

TEST(SaveIconSet, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    TestConverter t;
    t.dialogs.Choose(t.BitmapFile("picture.bmp", Gradient(40, 40)));
    LoadBMP(t.converter);
    SelectArea(t.converter);
    const std::string icon = t.folder + "/missing/set.ico";
    t.dialogs.Choose(icon);
    ConverterFileCommand(t.converter, 8);
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Save Error");
    EXPECT_EQ(t.dialogs.messages[0].text, messages::NotSaved("icon", icon));
    EXPECT_FALSE(std::filesystem::exists(icon));
}

TEST(SaveAppIcons, EveryPlatformsFilesOfTheWholePictureWhateverTheSquareShows) {
    TestConverter t;
    SaveAppIcons(t.converter);  // nothing open yet: it says what to do first
    ASSERT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_EQ(t.dialogs.messages[0].title, "Nothing Open");
    EXPECT_TRUE(t.dialogs.fileDialogs.empty());

    const RgbaImage picture = picture::testing::Noise(40, 30, false, 5);
    OpenWithSquare(t, picture, 3, 4);
    const Bitmap shown = t.converter.state.Pic_Sel;
    fs::create_directory(t.folder + "/icons");
    t.dialogs.Choose(t.folder + "/icons/myapp");
    SaveAppIcons(t.converter);
    EXPECT_EQ(t.dialogs.messages.size(), 1u);
    EXPECT_TRUE(t.converter.state.Pic_Sel == shown);  // the frame drawn again
    // The whole picture, not the square: the 32 x 32 entry is the picture fitted.
    const auto icon = picture::ReadIconFile(qv::testing::ReadFile(t.folder + "/icons/myapp.ico"));
    ASSERT_TRUE(icon);
    const int size[] = {32};
    bool fitted = false;
    for (const auto& entry : icon->entries) {
        if (entry.width != 32) continue;
        fitted = entry.pixels == picture::FitCentred(picture::RgbaView::Of(picture), size)[0];
    }
    EXPECT_TRUE(fitted);
    for (const char* file : {"myapp.icns", "web/favicon.ico", "web/manifest.webmanifest",
                             "hicolor/512x512/apps/myapp.png"}) {
        EXPECT_TRUE(fs::is_regular_file(t.folder + "/icons/" + file)) << file;
    }
    EXPECT_FALSE(fs::exists(t.folder + "/icons/web/icon.svg"));  // no drawing

    // Again: the files there are replaced only when the user says so.
    qv::testing::WriteFile(t.folder + "/icons/myapp.ico", "mine");
    t.dialogs.Choose(t.folder + "/icons/myapp");
    t.dialogs.answers.push_back(Answer::No);
    SaveAppIcons(t.converter);
    ASSERT_EQ(t.dialogs.messages.size(), 2u);
    EXPECT_EQ(t.dialogs.messages[1].title, "Save Icons");
    EXPECT_EQ(t.dialogs.messages[1].text.substr(0, 30), "These files are there already:");
    EXPECT_EQ(qv::testing::ReadFile(t.folder + "/icons/myapp.ico"), "mine");
    t.dialogs.Choose(t.folder + "/icons/myapp");
    t.dialogs.answers.push_back(Answer::Yes);
    SaveAppIcons(t.converter);
    EXPECT_NE(qv::testing::ReadFile(t.folder + "/icons/myapp.ico"), "mine");
}

}  // namespace
}  // namespace qv::converter
