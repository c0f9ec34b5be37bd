// Our readers against the fixtures, small files of every layout written by our own code with
// the pixels each must show, and against bytes made here where a rule needs a case of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"
#include "tests/common/picture/Checks.h"
#include "tests/common/picture/PngFile.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

namespace fs = std::filesystem;
using testing::ExpectIconEntryTaken;
using testing::ExpectNothingOrSanePicture;
using testing::FilesIn;
using testing::LargestDifference;
using testing::ReadPngFile;

const fs::path kFixtures = QV_FIXTURES;

TEST(BitmapFixtures, EveryLayoutDecodesToThePixelsItHolds) {
    // Depths 1 to 32, run-length data, top-down rows, every header size, bit fields in every
    // place, alpha channels, short and long palettes, a gap before the pixels, and harmless
    // damage to the file size and density fields.
    const auto files = FilesIn(kFixtures / "bmp", ".bmp");
    ASSERT_GE(files.size(), 25u);
    for (const fs::path& file : files) {
        const Picture picture = LoadPicture(file, LargestEntryFirst);
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << file;
        const auto expected = ReadPngFile(fs::path(file).replace_extension(".png").string());
        ASSERT_TRUE(expected) << file;
        EXPECT_EQ(LargestDifference(picture.image, *expected), 0) << file;
    }
}

TEST(BitmapFixtures, DamagedFilesGiveNothing) {
    // Sizes beyond the limits, cut files, unknown depths, header sizes and compressions (JPEG,
    // PNG), widths of 0 and below, top-down run-length data, bit fields that are not one run.
    const auto files = FilesIn(kFixtures / "bmp" / "bad");
    ASSERT_GE(files.size(), 10u);
    for (const fs::path& file : files) {
        EXPECT_EQ(LoadPicture(file, LargestEntryFirst).kind, PictureKind::None) << file;
    }
}

// The pixels entry n of a fixture icon must show.
std::optional<raster::Bitmap> EntryPixels(const fs::path& file, int entry) {
    return ReadPngFile(file.string() + ".entry" + std::to_string(entry) + ".png");
}

TEST(IconFixtures, EveryEntryDecodesToItsPixelsOverWhite) {
    // Bitmap entries of 1 to 32 bits with their masks (32 bits with alpha, or with alpha left
    // all zero and the mask telling), PNG entries of every colour type, cursors, and a wrong
    // byte count in the directory.
    std::vector<fs::path> files = FilesIn(kFixtures / "ico");
    std::erase_if(files, [](const fs::path& file) { return file.extension() == ".png"; });
    const int checked = testing::ExpectEveryEntryAsExpected(files, EntryPixels);
    EXPECT_GE(checked, 20);
}

TEST(PngFiles, SamplesOf16BitsAreRoundedTo8AndGammaChunksChangeNoPixel) {
    // The PNG entries of the fixtures with 16-bit samples or a gAMA chunk, read as PNG files
    // are (the converter's pictures and icon sets) and as icon entries.
    int checked = 0;
    for (const fs::path& file : FilesIn(kFixtures / "ico", ".ico")) {
        const std::string name = file.filename().string();
        if (!name.starts_with("png16-") && !name.ends_with("-gamma.ico")) continue;
        const std::vector<std::uint8_t> icon = FileSource(file).ReadVector(0, fs::file_size(file));
        const std::span<const std::uint8_t> png = std::span(icon).subspan(6 + 16);
        const auto picture = LoadRgbaPicture(MemorySource(png), LargestEntryFirst);
        const auto expected = EntryPixels(file, 0);
        ASSERT_TRUE(picture && expected) << file;
        EXPECT_EQ(LargestDifference(OverWhite(picture->pixels), *expected), 0) << file;
        EXPECT_EQ(LargestDifference(LoadPicture(file, LargestEntryFirst).image, *expected), 0)
            << file;
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

TEST(IconFixtures, EachProgramTakesTheEntryItsRulePicks) {
    const struct {
        const char* file;
        EntryRule rule;
        int width, height;
        int entry;
    } cases[] = {
        {"entries.ico", editor::EditorEntryFirst, 32, 32, 2},  // the 32 x 32 one with most colours
        {"entries.ico", LargestEntryFirst, 64, 64, 5},         // the largest with most colours
        {"no-32-by-32.ico", editor::EditorEntryFirst, 48, 48, 0},  // no 32 x 32: the first
        {"no-32-by-32.ico", LargestEntryFirst, 48, 48, 0},
        {"pointer.cur", editor::EditorEntryFirst, 32, 32, 0},  // cursors read as icons
    };
    for (const auto& c : cases) {
        const fs::path file = kFixtures / "ico" / c.file;
        ExpectIconEntryTaken(file, c.rule, c.width, c.height, EntryPixels(file, c.entry));
    }
}

TEST(IconFixtures, DamagedFilesGiveNothing) {
    // No entries, a cut directory, an entry beyond the end, entry headers of an unknown size or
    // no width, a PNG entry claiming 100,000 pixels a side and one cut in its data.
    const auto files = FilesIn(kFixtures / "ico" / "bad");
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& file : files) {
        for (EntryRule rule : {editor::EditorEntryFirst, LargestEntryFirst})
            EXPECT_EQ(LoadPicture(file, rule).kind, PictureKind::None) << file;
    }
}

// Little-endian fields appended to a file being made.
void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

Picture Load(const std::vector<std::uint8_t>& bytes, EntryRule rule = LargestEntryFirst) {
    return LoadPicture(MemorySource(std::span(bytes.data(), bytes.size())), rule);
}

struct Rgba {
    int r, g, b, a;
};

// A one-row bitmap of the pixels with an alpha bit field.
std::vector<std::uint8_t> AlphaBitmapFile(const std::vector<Rgba>& row) {
    raster::RgbaImage picture(static_cast<int>(row.size()), 1, 0);
    for (std::size_t x = 0; x < row.size(); ++x) {
        const Rgba& p = row[x];
        picture.Row(0)[x] = raster::MakeRgba(p.r, p.g, p.b, p.a);
    }
    const std::string file = testing::AlphaBitmapFile(picture);
    return {file.begin(), file.end()};
}

TEST(BmpAlpha, ARealAlphaChannelIsKeptForTheFitAndShownOverWhiteAndOtherBytesStayAsTheyAre) {
    const raster::Pixel white = raster::kWhite;
    const struct {
        const char* what;
        std::vector<Rgba> row;
        std::vector<raster::Pixel> shown;
        bool real;  // the fit and icon sets take the alpha; else the shown colours, opaque
    } cases[] = {
        {"transparent black, as ImageMagick writes a clear corner",
         {{0, 0, 0, 0}, {200, 10, 10, 255}},
         {white, raster::MakePixel(200, 10, 10)},
         true},
        {"partly transparent",
         {{0, 0, 255, 128}, {90, 60, 30, 64}},
         {raster::MakePixel(127, 127, 255), raster::MakePixel(214, 206, 199)},
         true},
        {"an alpha left all zero means none",
         {{0, 0, 0, 0}, {0, 0, 255, 0}},
         {raster::kBlack, raster::MakePixel(0, 0, 255)},
         false},
        {"an alpha all 255 is opaque",
         {{5, 6, 7, 255}, {0, 0, 255, 255}},
         {raster::MakePixel(5, 6, 7), raster::MakePixel(0, 0, 255)},
         false},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> file = AlphaBitmapFile(c.row);
        const Picture picture = Load(file);
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << c.what;
        const auto rgba = LoadRgbaPicture(MemorySource(file), LargestEntryFirst);
        ASSERT_TRUE(rgba) << c.what;
        EXPECT_EQ(rgba->opaque, !c.real) << c.what;
        for (std::size_t x = 0; x < c.shown.size(); ++x) {
            const int at = static_cast<int>(x);
            const Rgba& p = c.row[x];
            EXPECT_EQ(picture.image.At(at, 0), c.shown[x]) << c.what << " " << x;
            EXPECT_EQ(rgba->pixels.At(at, 0),
                      c.real ? raster::MakeRgba(p.r, p.g, p.b, p.a) : c.shown[x])
                << c.what << " " << x;
        }
    }
}

// A bitmap entry of an icon: 4-bit colours, a 16-colour palette, then the data as given.
std::vector<std::uint8_t> FourBitEntry(std::uint32_t width, std::uint32_t height,
                                       std::uint32_t compression,
                                       const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, width);
    Put32(out, 2 * height);  // colour and mask rows
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, compression);
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    for (int i = 0; i < 16; ++i)
        Put32(out, static_cast<std::uint32_t>(i * 0x101010));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// An uncompressed entry: colour 1 everywhere, every pixel opaque.
std::vector<std::uint8_t> PlainEntry(std::uint32_t width, std::uint32_t height) {
    const std::size_t colourRow = (width * 4 + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
    std::vector<std::uint8_t> data(colourRow * height, 0x11);
    data.resize(data.size() + maskRow * height, 0);
    return FourBitEntry(width, height, 0, data);
}

// A run-length entry claiming a huge picture, with enough data that the readers' check of the
// data's size against the claimed pixels lets it through.
std::vector<std::uint8_t> HugeRunLengthEntry(std::uint32_t width, std::size_t bytes) {
    std::vector<std::uint8_t> data;
    while (data.size() + 4 < bytes) {
        data.push_back(0xff);  // 255 pixels of colours 1 and 2
        data.push_back(0x12);
    }
    data.push_back(0);  // end of the picture
    data.push_back(1);
    return FourBitEntry(width, 32, 2, data);
}

std::vector<std::uint8_t> PngEntryOf(int width) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const std::vector<std::uint8_t> pixels(3 * static_cast<std::size_t>(width), 0x40);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<std::uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// An icon file holding the entries in this order.
std::vector<std::uint8_t> IconFile(const std::vector<std::vector<std::uint8_t>>& entries) {
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(entries.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const auto& entry : entries) {
        for (int i = 0; i < 4; ++i)
            out.push_back(0);  // sizes and colours of the directory are not used
        Put16(out, 1);
        Put16(out, 4);
        Put32(out, static_cast<std::uint32_t>(entry.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.size());
    }
    for (const auto& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

TEST(IconFiles, AnEntryClaimingMoreThan4096PixelsASideIsDamaged) {
    const auto huge = HugeRunLengthEntry(2'000'000, 16'000);
    const struct {
        const char* what;
        std::vector<std::vector<std::uint8_t>> entries;
        PictureKind kind;
        int width;
    } cases[] = {
        {"a small file claiming 2,000,000 x 32 pixels", {huge}, PictureKind::None, 0},
        {"the largest entry is damaged: the next one is taken",
         {huge, PlainEntry(16, 16)},
         PictureKind::Icon,
         16},
        {"bitmap entry, 4096 wide", {PlainEntry(4096, 1)}, PictureKind::Icon, 4096},
        {"bitmap entry, 4097 wide", {PlainEntry(4097, 1)}, PictureKind::None, 0},
        {"bitmap entry, 4097 high", {PlainEntry(1, 4097)}, PictureKind::None, 0},
        {"PNG entry, 4096 wide", {PngEntryOf(4096)}, PictureKind::Icon, 4096},
        {"PNG entry, 4097 wide", {PngEntryOf(4097), PlainEntry(8, 8)}, PictureKind::Icon, 8},
    };
    for (const auto& c : cases) {
        for (EntryRule rule : {editor::EditorEntryFirst, LargestEntryFirst}) {
            const Picture picture = Load(IconFile(c.entries), rule);
            EXPECT_EQ(picture.kind, c.kind) << c.what;
            EXPECT_EQ(picture.image.Width(), c.width) << c.what;
        }
    }
}

TEST(Truncation, EveryPrefixOfAFileGivesNothingOrASanePicture) {
    for (const char* name :
         {"bmp/pal8.bmp", "bmp/pal4-rle.bmp", "ico/bmp4.ico", "ico/png-rgba.ico"})
        testing::ExpectEveryPrefixNothingOrSane(kFixtures / name);
    // An uncompressed bitmap may lack the padding of its last row, but not a pixel of it.
    const std::string pal8 = qv::testing::ReadFile(kFixtures / "bmp" / "pal8.bmp");
    const Picture whole = LoadPicture(kFixtures / "bmp" / "pal8.bmp", editor::EditorEntryFirst);
    const std::size_t padding = (4 - whole.image.Width() % 4) % 4;
    ASSERT_GT(padding, 0u);
    const auto* data = reinterpret_cast<const std::uint8_t*>(pal8.data());
    const MemorySource unpadded(std::span(data, pal8.size() - padding));
    EXPECT_EQ(LoadPicture(unpadded, editor::EditorEntryFirst).kind, PictureKind::Bitmap);
    const MemorySource cut(std::span(data, pal8.size() - padding - 1));
    EXPECT_EQ(LoadPicture(cut, editor::EditorEntryFirst).kind, PictureKind::None);
}

TEST(KindTest, TellsTheKindFromTheContentNotTheName) {
    const fs::path folder = fs::temp_directory_path() / "qv-kind-test";
    fs::create_directories(folder);
    fs::copy_file(kFixtures / "bmp" / "pal8.bmp", folder / "bitmap.ico",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(kFixtures / "ico" / "bmp4.ico", folder / "icon.bmp",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadPicture(folder / "bitmap.ico", editor::EditorEntryFirst).kind,
              PictureKind::Bitmap);
    EXPECT_EQ(LoadPicture(folder / "icon.bmp", editor::EditorEntryFirst).kind, PictureKind::Icon);
    EXPECT_EQ(LoadPicture(folder / "missing.ico", editor::EditorEntryFirst).kind,
              PictureKind::None);
    EXPECT_EQ(LoadPicture(folder, editor::EditorEntryFirst).kind, PictureKind::None);  // a folder
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qv::picture
