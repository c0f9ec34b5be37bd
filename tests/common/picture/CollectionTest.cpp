// Our readers against the collection of files made by other people (the BMP Suite, icons from
// other projects) and the oracles of their pixels. The collection is optional: without its
// folder the test reports itself skipped (exit status 77).
// usage: picture_collection_tests [gtest options] COLLECTION
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"
#include "tests/common/picture/Checks.h"
#include "tests/common/picture/PngFile.h"

namespace qv::picture {
namespace {

namespace fs = std::filesystem;
using testing::ExpectIconEntryTaken;
using testing::ExpectNothingOrSanePicture;
using testing::FilesIn;
using testing::LargestDifference;
using testing::ReadPngFile;

// Set by main before RUN_ALL_TESTS. Every test builds its paths on it.
fs::path kData;  // the collection's folder, from the command line

TEST(BmpSuite, EveryGoodFileDecodesToItsOracle) {
    // Good files live in "g". Each must decode to its "oracle" PNG exactly, unless listed here; a
    // listed file is compared with the "html" rendering named by its value, within one level.
    const fs::path suite = kData / "bmpsuite";
    // Files the two oracle readers disagree on: the suite's own renderings, within one level
    // (the 16-bit files widen 5-bit channels by rounding, as the renderings do).
    const std::map<std::string, std::string> renderings = {
        {"pal4rle", "pal4"},        {"rgb32bf", "rgb24"},          {"rgb16", "rgb16"},
        {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
    };
    const auto files = FilesIn(suite / "g", ".bmp");
    // Asserting the count stops the test when files are missing or extra, before any comparison.
    ASSERT_EQ(files.size(), 23u);
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        // Each good file must read as a bitmap; any other kind stops the loop.
        const Picture picture = LoadPicture(file, LargestEntryFirst);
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
            // A difference of 0 or 1 is the one level of disagreement allowed for the listed
            // files.
            EXPECT_TRUE(difference == 0 || difference == 1) << name << ": " << difference;
        }
    }
}

// Any file in "b" may give nothing or a sane picture. The two lists below then pin which damaged
// files must give nothing and which must still read as bitmaps.
TEST(BmpSuite, BadFilesGiveNothingOrASanePicture) {
    for (const fs::path& file : FilesIn(kData / "bmpsuite" / "b")) {
        ExpectNothingOrSanePicture(LoadPicture(file, LargestEntryFirst), file);
    }
    // Damage that leaves no picture.
    for (const char* name : {"reallybig.bmp", "shortfile.bmp", "badbitcount.bmp", "badwidth.bmp"}) {
        EXPECT_EQ(LoadPicture(kData / "bmpsuite" / "b" / name, LargestEntryFirst).kind,
                  PictureKind::None)
            << name;
    }
    // Harmless damage: wrong file size and density fields.
    for (const char* name : {"badfilesize.bmp", "baddens1.bmp", "baddens2.bmp"}) {
        EXPECT_EQ(LoadPicture(kData / "bmpsuite" / "b" / name, LargestEntryFirst).kind,
                  PictureKind::Bitmap)
            << name;
    }
}

// At least 21 of the "q" files must decode. Four 8-bit palette variants must then match the plain
// pal8 oracle exactly.
TEST(BmpSuite, QuestionableFilesDecodeOrGiveNothing) {
    int decoded = 0;
    for (const fs::path& file : FilesIn(kData / "bmpsuite" / "q")) {
        const Picture picture = LoadPicture(file, LargestEntryFirst);
        ExpectNothingOrSanePicture(picture, file);
        decoded += picture.kind == PictureKind::Bitmap;
    }
    // All but the JPEG and PNG compressed ones are ordinary enough to read.
    EXPECT_GE(decoded, 21);
    const auto oracle = ReadPngFile((kData / "bmpsuite" / "oracle" / "pal8.png").string());
    for (const char* name :
         {"pal8offs.bmp", "pal8oversizepal.bmp", "pal8os2v2.bmp", "pal8os2sp.bmp"}) {
        const Picture picture = LoadPicture(kData / "bmpsuite" / "q" / name, LargestEntryFirst);
        EXPECT_EQ(LargestDifference(picture.image, *oracle), 0) << name;
    }
}

// Each file must read as a bitmap within one level of its rendering. The rendering is read with
// overWhite for the four alpha files but not for the fake-alpha one, whose fourth byte counts for
// nothing.
TEST(BmpSuite, AlphaFilesInEveryHeaderThatDeclaresAlphaMatchTheirRenderings) {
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
        const Picture picture = LoadPicture(suite / f.file, LargestEntryFirst);
        ASSERT_EQ(picture.kind, PictureKind::Bitmap) << f.file;
        const auto rendering = ReadPngFile(
            (suite / "html" / (std::string(f.rendering) + ".png")).string(), f.overWhite);
        ASSERT_TRUE(rendering) << f.rendering;
        const int difference = LargestDifference(picture.image, *rendering);
        EXPECT_TRUE(difference == 0 || difference == 1) << f.file << ": " << difference;
    }
}

// The oracle of entry n of an icon file.
std::optional<raster::Bitmap> EntryOracle(const fs::path& file, int entry) {
    // The oracle folder is named after the icon's own folder. For example, pillow/hopper.ico entry
    // 0 is first looked up as ico/oracle/pillow/hopper.ico.entry0.png.
    const fs::path folder = kData / "ico" / "oracle" / file.parent_path().filename();
    const std::string name = file.filename().string();
    // The candidates are tried in order: the entry's own PNG, then an over-white rendering of the
    // XOR image, then one PNG for the whole file. The first that exists is read.
    for (const std::string& candidate : {name + ".entry" + std::to_string(entry) + ".png",
                                         name + ".xor-over-white.png", name + ".png"}) {
        if (fs::exists(folder / candidate)) return ReadPngFile((folder / candidate).string());
    }
    // With no candidate there is no oracle, which ExpectEveryEntryAsExpected reports as a failure
    // for that entry.
    return std::nullopt;
}

TEST(IconFiles, EveryEntryDecodesToItsOracleOverWhite) {
    int checked = 0;
    for (const char* set : {"pillow", "image-rs", "rust-ico"})
        checked += testing::ExpectEveryEntryAsExpected(FilesIn(kData / "ico" / set), EntryOracle);
    EXPECT_GE(checked, 55);
}

TEST(IconFiles, TheLargestEntryKeepsTheAlphaAnotherReaderDecodes) {
    // image-rs's own decodes (not composited) of the entry it takes, the largest: the alpha of
    // PNG and 32-bit entries and of AND masks, and the colour wherever a pixel shows.
    const auto references = FilesIn(kData / "ico" / "image-rs" / "reference", ".png");
    // Each reference's stem is the icon's file name, because stem drops only the ".png". There
    // must be 11 references.
    ASSERT_EQ(references.size(), 11u);
    for (const fs::path& reference : references) {
        const fs::path file = kData / "ico" / "image-rs" / reference.stem();
        const FileSource source(file);
        // The entry is taken by the largest-first rule, as the other reader takes it.
        const auto decoded =
            DecodePreferredEntry(source, ReadIconEntries(source), LargestEntryFirst);
        const auto expected = testing::ReadPngRgbaFile(reference.string());
        ASSERT_TRUE(decoded && expected) << file;
        ASSERT_EQ(decoded->pixels.Width(), expected->Width()) << file;
        ASSERT_EQ(decoded->pixels.Height(), expected->Height()) << file;
        // Alpha must match at every pixel. Colour, masked by kColourBits, is compared only where
        // alpha is non-zero, because a fully transparent pixel shows no colour.
        for (std::size_t i = 0; i < expected->Count(); ++i) {
            const raster::RgbaPixel ours = decoded->pixels.Data()[i], theirs = expected->Data()[i];
            ASSERT_EQ(raster::Alpha(ours), raster::Alpha(theirs)) << file << " pixel " << i;
            if (raster::Alpha(ours) != 0) {
                ASSERT_EQ(ours & raster::kColourBits, theirs & raster::kColourBits)
                    << file << " pixel " << i;
            }
        }
    }
}

// Each case names the file, the rule, the size that must be taken, and the entry index whose
// oracle the pixels must match. The editor rule takes a 32 x 32 entry when there is one, otherwise
// the first entry. The largest-first rule takes the biggest, for example 48 over 32.
TEST(IconFiles, EachProgramTakesTheEntryItsRulePicks) {
    const struct {
        const char* file;
        EntryRule rule;
        int width, height;
        int entry;
    } cases[] = {
        {"image-rs/multiple_entries_with_different_bit_depth.ico", editor::EditorEntryFirst, 32, 32,
         6},
        {"image-rs/multiple_entries_with_different_bit_depth.ico", LargestEntryFirst, 48, 48, 5},
        {"pillow/pillow.ico", editor::EditorEntryFirst, 32, 32, 2},
        {"pillow/pillow.ico", LargestEntryFirst, 256, 256, 0},
        {"rust-ico/litexl.ico", LargestEntryFirst, 512, 512, 0},
        {"image-rs/smile.ico", editor::EditorEntryFirst, 32, 32, 0},
        {"image-rs/two-entry-order-test.ico", editor::EditorEntryFirst, 48, 48,
         0},  // no 32 x 32: first
        {"pillow/hopper.ico", editor::EditorEntryFirst, 16, 16, 0},
    };
    for (const auto& c : cases) {
        const fs::path file = kData / "ico" / c.file;
        ExpectIconEntryTaken(file, c.rule, c.width, c.height, EntryOracle(file, c.entry));
    }
}

// A cursor file must load as an icon picture, not as nothing.
TEST(IconFiles, CursorsReadAsIcons) {
    EXPECT_EQ(
        LoadPicture(kData / "ico" / "pillow" / "deerstalker.cur", editor::EditorEntryFirst).kind,
        PictureKind::Icon);
}

// Every "b" icon file is read under both rules and must give nothing or a sane picture. The three
// named files must give nothing.
TEST(IconFiles, BrokenFilesGiveNothingOrASanePicture) {
    for (const fs::path& file : FilesIn(kData / "ico" / "bad")) {
        for (EntryRule rule : {editor::EditorEntryFirst, LargestEntryFirst}) {
            ExpectNothingOrSanePicture(LoadPicture(file, rule), file);
        }
    }
    for (const char* name : {"pillow-decompression_bomb.ico", "pillow-no_cursors.cur",
                             "image-rs-oom-0d0085eb7f66ea55d9119206235cd29e089b9140.ico"}) {
        EXPECT_EQ(LoadPicture(kData / "ico" / "bad" / name, editor::EditorEntryFirst).kind,
                  PictureKind::None)
            << name;
    }
    // A wrong byte count in the directory is harmless: the entry is read from its header.
    const auto smile =
        LoadPicture(kData / "ico" / "bad" / "image-rs-Bad_smile-incorrect-image-length.ico",
                    editor::EditorEntryFirst);
    ASSERT_EQ(smile.kind, PictureKind::Icon);
    // Although its directory states a wrong byte count, the damaged smile must match the good
    // smile's entry 0 exactly.
    EXPECT_EQ(
        LargestDifference(smile.image, *EntryOracle(kData / "ico" / "image-rs" / "smile.ico", 0)),
        0);
}

TEST(Truncation, EveryPrefixOfAFileGivesNothingOrASanePicture) {
    for (const fs::path& file :
         {kData / "bmpsuite" / "g" / "pal8.bmp", kData / "bmpsuite" / "g" / "pal4rle.bmp",
          kData / "ico" / "image-rs" / "smile.ico",
          kData / "ico" / "image-rs" / "png-32bpp-alpha.ico"}) {
        // Lengths from 0 to one byte short of the whole file are read from memory under the
        // editor's rule.
        testing::ExpectEveryPrefixNothingOrSane(file);
    }
}

}  // namespace
}  // namespace qv::picture

// InitGoogleTest removes the gtest options from argv first. Afterwards argc is 2 only when exactly
// the collection's folder remains.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: picture_collection_tests [gtest options] COLLECTION\n";
        // A wrong command line gives status 2.
        return 2;
    }
    qv::picture::kData = argv[1];
    if (!std::filesystem::is_directory(qv::picture::kData)) {
        std::cout << "skipped: no collection of test files at " << argv[1] << " (QV_TESTDATA)\n";
        // Status 77 reports the run as skipped without running any test.
        return 77;
    }
    return RUN_ALL_TESTS();
}
