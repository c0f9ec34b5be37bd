// Our readers against files made by other people and the oracles of their pixels, and against
// small files made here where a reader's rule needs a case no such file holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "common/picture/Picture.h"
#include "tests/common/picture/PngFile.h"

namespace qv::picture {
namespace {

namespace fs = std::filesystem;
using testing::LargestDifference;
using testing::ReadPngFile;

const fs::path kData = QV_TESTDATA;

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension = "") {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.find(".reference") == std::string::npos &&
            (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A readable result: nothing at all, or a picture of a sane size.
void ExpectNothingOrSanePicture(const Picture& picture, const fs::path& file) {
    if (picture.kind == PictureKind::None) return;
    EXPECT_GT(picture.image.Width(), 0) << file;
    EXPECT_GT(picture.image.Height(), 0) << file;
}

TEST(BmpSuite, EveryGoodFileDecodesToItsOracle) {
    const fs::path suite = kData / "bmpsuite";
    // Files the two oracle readers disagree on: the suite's own renderings, within one level
    // (the 16-bit files widen 5-bit channels by rounding, as the renderings do).
    const std::map<std::string, std::string> renderings = {
        {"pal4rle", "pal4"},        {"rgb32bf", "rgb24"},          {"rgb16", "rgb16"},
        {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
    };
    const auto files = FilesIn(suite / "g", ".bmp");
    ASSERT_EQ(files.size(), 23u);
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const Picture picture = LoadPicture(file, EntryRule::Converter);
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << name;
        const auto rendering = renderings.find(name);
        if (rendering == renderings.end()) {
            const auto oracle = ReadPngFile((suite / "oracle" / (name + ".png")).string());
            ASSERT_TRUE(oracle) << name;
            EXPECT_EQ(LargestDifference(picture.image, *oracle), 0) << name;
        } else {
            const auto reference =
                ReadPngFile((suite / "html" / (rendering->second + ".png")).string());
            ASSERT_TRUE(reference) << name;
            const int difference = LargestDifference(picture.image, *reference);
            EXPECT_TRUE(difference == 0 || difference == 1) << name << ": " << difference;
        }
    }
}

TEST(BmpSuite, BadFilesGiveNothingOrASanePicture) {
    for (const fs::path& file : FilesIn(kData / "bmpsuite" / "b")) {
        ExpectNothingOrSanePicture(LoadPicture(file, EntryRule::Converter), file);
    }
    // Damage that leaves no picture.
    for (const char* name : {"reallybig.bmp", "shortfile.bmp", "badbitcount.bmp", "badwidth.bmp"}) {
        EXPECT_EQ(LoadPicture(kData / "bmpsuite" / "b" / name, EntryRule::Converter).kind,
                  PictureKind::None)
            << name;
    }
    // Harmless damage: wrong file size and density fields.
    for (const char* name : {"badfilesize.bmp", "baddens1.bmp", "baddens2.bmp"}) {
        EXPECT_EQ(LoadPicture(kData / "bmpsuite" / "b" / name, EntryRule::Converter).kind,
                  PictureKind::Bitmap)
            << name;
    }
}

TEST(BmpSuite, QuestionableFilesDecodeOrGiveNothing) {
    int decoded = 0;
    for (const fs::path& file : FilesIn(kData / "bmpsuite" / "q")) {
        const Picture picture = LoadPicture(file, EntryRule::Converter);
        ExpectNothingOrSanePicture(picture, file);
        decoded += picture.kind == PictureKind::Bitmap;
    }
    // All but the JPEG and PNG compressed ones are ordinary enough to read.
    EXPECT_GE(decoded, 21);
    const auto oracle = ReadPngFile((kData / "bmpsuite" / "oracle" / "pal8.png").string());
    for (const char* name :
         {"pal8offs.bmp", "pal8oversizepal.bmp", "pal8os2v2.bmp", "pal8os2sp.bmp"}) {
        const Picture picture = LoadPicture(kData / "bmpsuite" / "q" / name, EntryRule::Converter);
        EXPECT_EQ(LargestDifference(picture.image, *oracle), 0) << name;
    }
}

// The oracle of entry n of an icon file.
std::optional<raster::Bitmap> EntryOracle(const fs::path& file, int entry) {
    const fs::path folder = kData / "ico" / "oracle" / file.parent_path().filename();
    const std::string name = file.filename().string();
    for (const std::string& candidate : {name + ".entry" + std::to_string(entry) + ".png",
                                         name + ".xor-over-white.png", name + ".png"}) {
        if (fs::exists(folder / candidate)) return ReadPngFile((folder / candidate).string());
    }
    return std::nullopt;
}

TEST(IconFiles, EveryEntryDecodesToItsOracleOverWhite) {
    int checked = 0;
    for (const char* set : {"pillow", "image-rs", "rust-ico"}) {
        for (const fs::path& file : FilesIn(kData / "ico" / set)) {
            const FileSource source(file);
            const auto entries = ReadIconEntries(source);
            ASSERT_FALSE(entries.empty()) << file;
            for (const IconEntry& entry : entries) {
                const auto decoded = DecodeIconEntry(source, entry);
                ASSERT_TRUE(decoded) << file << " #" << entry.index;
                const auto oracle = EntryOracle(file, entry.index);
                ASSERT_TRUE(oracle) << file << " #" << entry.index;
                EXPECT_EQ(LargestDifference(*decoded, *oracle), 0) << file << " #" << entry.index;
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 55);
}

TEST(IconFiles, EachProgramTakesTheEntryItsRulePicks) {
    const struct {
        const char* file;
        EntryRule rule;
        int width, height;
        int entry;
    } cases[] = {
        {"image-rs/multiple_entries_with_different_bit_depth.ico", EntryRule::Editor, 32, 32, 6},
        {"image-rs/multiple_entries_with_different_bit_depth.ico", EntryRule::Converter, 48, 48, 5},
        {"pillow/pillow.ico", EntryRule::Editor, 32, 32, 2},
        {"pillow/pillow.ico", EntryRule::Converter, 256, 256, 0},
        {"rust-ico/litexl.ico", EntryRule::Converter, 512, 512, 0},
        {"image-rs/smile.ico", EntryRule::Editor, 32, 32, 0},
        {"image-rs/two-entry-order-test.ico", EntryRule::Editor, 48, 48, 0},  // no 32 x 32: first
        {"pillow/hopper.ico", EntryRule::Editor, 16, 16, 0},
    };
    for (const auto& c : cases) {
        const fs::path file = kData / "ico" / c.file;
        const Picture picture = LoadPicture(file, c.rule);
        ASSERT_EQ(picture.kind, PictureKind::Icon) << c.file;
        EXPECT_EQ(picture.image.Width(), c.width) << c.file;
        EXPECT_EQ(picture.image.Height(), c.height) << c.file;
        EXPECT_EQ(LargestDifference(picture.image, *EntryOracle(file, c.entry)), 0) << c.file;
    }
}

TEST(IconFiles, CursorsReadAsIcons) {
    EXPECT_EQ(LoadPicture(kData / "ico" / "pillow" / "deerstalker.cur", EntryRule::Editor).kind,
              PictureKind::Icon);
}

TEST(IconFiles, BrokenFilesGiveNothingOrASanePicture) {
    for (const fs::path& file : FilesIn(kData / "ico" / "bad")) {
        for (EntryRule rule : {EntryRule::Editor, EntryRule::Converter}) {
            ExpectNothingOrSanePicture(LoadPicture(file, rule), file);
        }
    }
    for (const char* name : {"pillow-decompression_bomb.ico", "pillow-no_cursors.cur",
                             "image-rs-oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico"}) {
        EXPECT_EQ(LoadPicture(kData / "ico" / "bad" / name, EntryRule::Editor).kind,
                  PictureKind::None)
            << name;
    }
    // A wrong byte count in the directory is harmless: the entry is read from its header.
    const auto smile = LoadPicture(
        kData / "ico" / "bad" / "image-rs-Bad_smile-incorrect-image-length.ico", EntryRule::Editor);
    ASSERT_EQ(smile.kind, PictureKind::Icon);
    EXPECT_EQ(
        LargestDifference(smile.image, *EntryOracle(kData / "ico" / "image-rs" / "smile.ico", 0)),
        0);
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

Picture Load(const std::vector<std::uint8_t>& bytes, EntryRule rule = EntryRule::Converter) {
    return LoadPicture(MemorySource(std::span(bytes.data(), bytes.size())), rule);
}

struct Rgba {
    int r, g, b, a;
};

// A one-row 32-bit bitmap with a version 5 header and red, green, blue and alpha bit fields:
// what GIMP and ImageMagick write for a picture "with alpha".
std::vector<std::uint8_t> AlphaBitmapFile(const std::vector<Rgba>& row) {
    const auto width = static_cast<std::uint32_t>(row.size());
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 14 + 124 + 4 * width);
    Put32(out, 0);
    Put32(out, 14 + 124);
    Put32(out, 124);
    Put32(out, width);
    Put32(out, 1);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 3);  // bit fields
    for (int i = 0; i < 5; ++i)
        Put32(out, 0);
    for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        Put32(out, mask);
    out.resize(14 + 124, 0);
    for (const Rgba& p : row) {
        for (int channel : {p.b, p.g, p.r, p.a})
            out.push_back(static_cast<std::uint8_t>(channel));
    }
    return out;
}

TEST(BmpAlpha, ARealAlphaChannelIsCompositedOverWhiteAndOtherBytesStayAsTheyAre) {
    const raster::Pixel white = raster::kWhite;
    const struct {
        const char* what;
        std::vector<Rgba> row;
        std::vector<raster::Pixel> shown;
    } cases[] = {
        {"transparent black, as ImageMagick writes a clear corner",
         {{0, 0, 0, 0}, {200, 10, 10, 255}},
         {white, raster::MakePixel(200, 10, 10)}},
        {"partly transparent",
         {{0, 0, 255, 128}, {90, 60, 30, 64}},
         {raster::MakePixel(127, 127, 255), raster::MakePixel(214, 206, 199)}},
        {"an alpha left all zero means none",
         {{0, 0, 0, 0}, {0, 0, 255, 0}},
         {raster::kBlack, raster::MakePixel(0, 0, 255)}},
    };
    for (const auto& c : cases) {
        const Picture picture = Load(AlphaBitmapFile(c.row));
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << c.what;
        for (std::size_t x = 0; x < c.shown.size(); ++x)
            EXPECT_EQ(picture.image.At(static_cast<int>(x), 0), c.shown[x]) << c.what << " " << x;
    }

    // The suite's alpha files in every header that declares alpha, against its renderings.
    const fs::path suite = kData / "bmpsuite";
    const struct {
        const char* file;
        const char* rendering;
        bool overWhite;
    } files[] = {
        {"q/rgba32.bmp", "rgba32", true},     // version 5 header
        {"q/rgba32h56.bmp", "rgba32", true},  // 56-byte header
        {"q/rgba32abf.bmp", "rgba32", true},  // alpha bit-field compression
        {"q/rgba16-4444.bmp", "rgba16-4444", true},
        {"q/rgb32fakealpha.bmp", "rgb24", false},  // a fourth byte without a mask is unused
    };
    for (const auto& f : files) {
        const Picture picture = LoadPicture(suite / f.file, EntryRule::Converter);
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << f.file;
        const auto rendering = ReadPngFile(
            (suite / "html" / (std::string(f.rendering) + ".png")).string(), f.overWhite);
        ASSERT_TRUE(rendering) << f.rendering;
        const int difference = LargestDifference(picture.image, *rendering);
        EXPECT_TRUE(difference == 0 || difference == 1) << f.file << ": " << difference;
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
        for (EntryRule rule : {EntryRule::Editor, EntryRule::Converter}) {
            const Picture picture = Load(IconFile(c.entries), rule);
            EXPECT_EQ(picture.kind, c.kind) << c.what;
            EXPECT_EQ(picture.image.Width(), c.width) << c.what;
        }
    }
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Truncation, EveryPrefixOfAFileGivesNothingOrASanePicture) {
    for (const fs::path& file :
         {kData / "bmpsuite" / "g" / "pal8.bmp", kData / "bmpsuite" / "g" / "pal4rle.bmp",
          kData / "ico" / "image-rs" / "smile.ico",
          kData / "ico" / "image-rs" / "png-32bpp-alpha.ico"}) {
        const auto bytes = ReadBytes(file);
        ASSERT_FALSE(bytes.empty()) << file;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const MemorySource source(std::span(bytes.data(), length));
            ExpectNothingOrSanePicture(LoadPicture(source, EntryRule::Editor), file);
        }
    }
    // An uncompressed bitmap may lack the padding of its last row (127 pixels, 1 byte of
    // padding), but not a pixel of it.
    const auto pal8 = ReadBytes(kData / "bmpsuite" / "g" / "pal8.bmp");
    const MemorySource unpadded(std::span(pal8.data(), pal8.size() - 1));
    EXPECT_EQ(LoadPicture(unpadded, EntryRule::Editor).kind, PictureKind::Bitmap);
    const MemorySource cut(std::span(pal8.data(), pal8.size() - 2));
    EXPECT_EQ(LoadPicture(cut, EntryRule::Editor).kind, PictureKind::None);
}

TEST(KindTest, TellsTheKindFromTheContentNotTheName) {
    const fs::path folder = fs::temp_directory_path() / "qv-kind-test";
    fs::create_directories(folder);
    fs::copy_file(kData / "bmpsuite" / "g" / "pal8.bmp", folder / "bitmap.ico",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(kData / "ico" / "image-rs" / "smile.ico", folder / "icon.bmp",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(LoadPicture(folder / "bitmap.ico", EntryRule::Editor).kind, PictureKind::Bitmap);
    EXPECT_EQ(LoadPicture(folder / "icon.bmp", EntryRule::Editor).kind, PictureKind::Icon);
    EXPECT_EQ(LoadPicture(folder / "missing.ico", EntryRule::Editor).kind, PictureKind::None);
    EXPECT_EQ(LoadPicture(folder, EntryRule::Editor).kind, PictureKind::None);  // a folder
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qv::picture
