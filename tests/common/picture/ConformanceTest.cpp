// Our readers against files made by other people, and the oracles of their pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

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
