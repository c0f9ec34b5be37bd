/*
 * Encodes pictures with the icon and bitmap writers and reads them back through the picture
 * loader, checking that each round trip gives back the image it started from. Classic icons are 32
 * x 32 colour bitmaps with a mask in which only exactly white is transparent, written at the
 * smallest palette depth that holds every colour. Icon sets carry RGBA entries with the 256 one as
 * PNG, and large bitmaps are fitted to icon sizes while they are still being decoded. The file
 * tests write into a per-process temporary folder that the fixture removes after each test, and
 * check that a failed save leaves the target and its folder as they were.
 */
#include "common/picture/IconWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/picture/Fit.h"
#include "common/picture/IcoReader.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"
#include "editor/core/EditorPicture.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

namespace fs = std::filesystem;
using raster::Bitmap;
using raster::MakePixel;

// Reopens encoded bytes with the editor's entry order, so each test sees the entry the editor
// would show.
Picture Reload(const std::string& bytes) {
    const MemorySource source(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return LoadPicture(source, editor::EditorEntryFirst);
}

// A 32 x 32 image with the given number of distinct colours, neither white nor black, and a
// white (transparent) border.
Bitmap ImageWithColours(int colours) {
    Bitmap image(32, 32, raster::kWhite);
    // Fills the 30 x 30 inside row by row with a colour index c that runs from 1 to colours and
    // repeats, so with 900 colours every inside pixel differs and with fewer colours the indices
    // cycle.
    for (int i = 0; i < 30 * 30; ++i) {
        const int c = i % colours + 1;  // never black, which transparent pixels use
        // Red and blue together spell out c, so distinct indices give distinct pixels: c = 300
        // gives (44, 52, 1). Blue stays at most 3 for up to 1023 colours, so no pixel is white
        // either.
        image.At(1 + i % 30, 1 + i / 30) = MakePixel(c & 0xff, (c * 7) & 0xff, c >> 8);
    }
    return image;
}

// A pixel one step off white stays opaque with its colour kept, and black stays opaque too; only
// the exactly white pixels get the mask bit. OverWhite puts white back under the mask, which gives
// the input again.
TEST(ClassicIcon, ExactlyWhiteBecomesTransparentAndEverythingElseOpaque) {
    Bitmap image(32, 32, raster::kWhite);
    image.At(0, 0) = MakePixel(254, 255, 255);
    image.At(1, 0) = raster::kBlack;
    const Icon icon = ClassicIcon(image);
    EXPECT_EQ(icon.mask[0], 0);
    EXPECT_EQ(icon.colour.At(0, 0), MakePixel(254, 255, 255));
    EXPECT_EQ(icon.mask[1], 0);
    EXPECT_EQ(icon.mask[2], 1);
    EXPECT_EQ(icon.colour.At(2, 0), raster::kBlack);  // transparent: mask set, colour black
    EXPECT_TRUE(icon.OverWhite() == image);
}

// Wider or taller images are cropped to 32 x 32 and smaller ones are padded; the padding is masked
// out, so only pixels covered by the source are opaque, down to the single corner pixel of the 1 x
// 1 case.
TEST(ClassicIcon, AnImageOfAnotherSizeIsTakenAtTheTopLeftCornerOverWhite) {
    const struct { int width, height; } sizes[] = {{40, 20}, {16, 48}, {1, 1}};
    for (const auto& s : sizes) {
        const Bitmap image(s.width, s.height, raster::kBlack);
        const Icon icon = ClassicIcon(image);
        ASSERT_EQ(icon.colour.Width(), 32);
        ASSERT_EQ(icon.colour.Height(), 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool inside = x < s.width && y < s.height;
                EXPECT_EQ(icon.mask[y * 32 + x], inside ? 0 : 1) << s.width << " " << x << "," << y;
            }
        }
    }
}

// A 4-bit palette has 16 slots and an 8-bit one 256, and black takes one slot for transparent
// pixels, so 16 colours need 17 slots and go to 8 bits, while 256 colours need 257 slots and go to
// 24.
TEST(EncodeIcon, TakesTheSmallestDepthThatKeepsEveryColourAndReadsBackExactly) {
    const struct {
        int colours;
        int bits;
    } cases[] = {{1, 4}, {15, 4}, {16, 8}, {255, 8}, {256, 24}, {900, 24}};
    for (const auto& c : cases) {
        const Bitmap image = ImageWithColours(c.colours);
        // Byte 12 is the bit-count field of the first directory entry: it follows the 6-byte file
        // header and sits at offset 6 inside the 16-byte entry.
        const std::string bytes = EncodeClassicIcon(image);
        // Transparent pixels need black in the palette too, hence 15 + 1 still fits 4 bits.
        EXPECT_EQ(static_cast<unsigned char>(bytes[6 + 6]), c.bits) << c.colours;
        const Picture back = Reload(bytes);
        ASSERT_EQ(back.kind, PictureKind::Icon) << c.colours;
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_EQ(back.entries[0].bits, c.bits);
        EXPECT_TRUE(back.image == image) << c.colours;
    }
}

// With every pixel exactly white the mask is all ones, and the reloaded image is plain white
// again.
TEST(EncodeIcon, AllWhiteIsFullyTransparent) {
    const Icon icon = ClassicIcon(Bitmap(32, 32, raster::kWhite));
    for (std::uint8_t bit : icon.mask)
        EXPECT_EQ(bit, 1);
    EXPECT_TRUE(Reload(EncodeIcon(icon)).image == Bitmap(32, 32, raster::kWhite));
}

// Views a string's bytes as a MemorySource for the readers that take a source directly.
MemorySource Bytes(const std::string& bytes) {
    return MemorySource(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Four square entries of noise, each seeded with its side, are all written at 32 bits with only
// the 256 one as PNG, and each must decode back word for word.
TEST(EncodeIconSet, EntriesReadBackWithTheirAlphaAndOnlyThe256OneIsPng) {
    std::vector<raster::RgbaImage> entries;
    for (const int side : {16, 24, 48, 256})
        entries.push_back(testing::Noise(side, side, false, static_cast<unsigned>(side)));
    // Zeroing one 0xAARRGGBB word leaves a pixel with alpha 0, so the test also shows that
    // transparency survives in an entry that is not PNG.
    entries[0].Data()[5] = 0;  // a transparent pixel
    const std::string bytes = EncodeIconSet(entries);
    const MemorySource source = Bytes(bytes);
    const auto read = ReadIconEntries(source);
    ASSERT_EQ(read.size(), entries.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].width, entries[i].Width());
        EXPECT_EQ(read[i].bits, 32);
        EXPECT_EQ(read[i].png, entries[i].Width() == 256);
        EXPECT_TRUE(*DecodeIconEntryRgba(source, read[i]) == entries[i]) << read[i].width;
    }
}

// The callback is asked only for the 256 entry, and its bytes are stored unchanged as the tail of
// the file, from the entry's offset to the end. When the callback returns an empty string, the
// whole set fails and the result is empty.
TEST(EncodeIconSet, TakesThePngDataGivenForThe256EntriesAndNothingWithoutIt) {
    const std::vector<raster::RgbaImage> entries = {testing::Noise(16, 16, false, 1),
                                                    testing::Noise(256, 256, false, 2)};
    const std::string png = EncodePng(entries[1], PngCompression::Quick);
    std::vector<int> asked;
    const std::string bytes = EncodeIconSet(entries, [&](const raster::RgbaImage& entry) {
        asked.push_back(entry.Width());
        return png;
    });
    EXPECT_EQ(asked, std::vector<int>{256});
    const MemorySource source = Bytes(bytes);
    const auto read = ReadIconEntries(source);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(bytes.substr(read[1].offset), png);
    EXPECT_TRUE(*DecodeIconEntryRgba(source, read[1]) == entries[1]);
    EXPECT_EQ(EncodeIconSet(entries, [](const raster::RgbaImage&) { return std::string(); }), "");
}

// The same bitmap with its rows stored top down: the height negative, the rows in reverse.
std::string TopDown(const std::string& bottomUp, int height) {
    std::string file = bottomUp;
    const std::int32_t negative = -height;
    // Offset 22 is the height field of the 40-byte info header that follows the 14-byte file
    // header; a negative height marks rows stored top down.
    std::memcpy(file.data() + 22, &negative, 4);
    // Pixel data starts at 54 with no palette, so every padded row has the same size: 2100 pixels
    // at 3 bytes make 6300 bytes a row.
    const std::size_t offset = 54, rowBytes = (file.size() - offset) / height;
    for (int y = 0; y < height; ++y) {
        file.replace(offset + y * rowBytes, rowBytes, bottomUp,
                     offset + (height - 1 - y) * rowBytes, rowBytes);
    }
    return file;
}

TEST(IconSetOfFile, ALargeBitmapFittedAsItIsDecodedGivesWhatTheWholePictureGives) {
    // Large enough to be decoded on two threads; bottom-up rows, as bitmaps are mostly stored,
    // and top down.
    const raster::RgbaImage picture = testing::Noise(2100, 2000, true, 1);
    const std::string file = EncodeBitmap(Bitmap(raster::RgbaImage(picture).TakeWords()));
    // Gives the target sides for a 2100-pixel width, and FitCentred gives one fitted image for
    // each side in the same order; the streamed results are compared with these using
    // ExpectWithinALevel rather than exactly.
    const auto sizes = IconSetSizes(2100);
    const auto whole = FitCentred(RgbaView::Of(picture, true), sizes);
    const struct {
        std::string order, bytes;
    } stored[] = {{"bottom up ", file}, {"top down ", TopDown(file, 2000)}};
    for (const auto& s : stored) {
        const auto streamed = IconSetOfFile(Bytes(s.bytes));
        ASSERT_TRUE(streamed.has_value());
        ASSERT_EQ(streamed->size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            testing::ExpectWithinALevel((*streamed)[i], whole[i],
                                        (s.order + std::to_string(sizes[i])).c_str());
        }
    }
    // A file cut short, or no bitmap, gives nothing.
    EXPECT_FALSE(IconSetOfFile(Bytes(file.substr(0, file.size() - 100))).has_value());
    // A file with the BM signature but no header after it is refused as well, rather than read as
    // an empty bitmap.
    EXPECT_FALSE(IconSetOfFile(Bytes("BM and nothing else")).has_value());
}

TEST(EncodeBitmap, WritesA24BitFileThatReadsBackExactly) {
    const Bitmap image = ImageWithColours(900);
    const std::string bytes = EncodeBitmap(image);
    // The file is 54 header bytes plus 3 bytes a pixel: 32 pixels make 96-byte rows, already a
    // multiple of four, so no padding is added. Byte 28 is the bits-per-pixel field.
    EXPECT_EQ(bytes.size(), 54u + 32 * 32 * 3);
    EXPECT_EQ(bytes[28], 24);
    const Picture back = Reload(bytes);
    ASSERT_EQ(back.kind, PictureKind::Bitmap);
    EXPECT_TRUE(back.image == image);

    Bitmap odd(3, 2, raster::kBlack);  // rows padded to four bytes
    // Three pixels take 9 bytes, padded to 12 a row; a distinct pixel at the end of a row checks
    // that the padding is skipped on reading.
    odd.At(2, 1) = MakePixel(1, 2, 3);
    EXPECT_TRUE(Reload(EncodeBitmap(odd)).image == odd);
}

// Each test gets a folder named with the process id, so test processes running at once do not
// share files; TearDown removes the folder with whatever a test left in it.
class WriteFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("qv-write-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

// The name has spaces and a non-ASCII letter. The old 5000-byte file must be replaced whole, so a
// smaller size shows that no tail of the old content was left.
TEST_F(WriteFileTest, ReplacesAnExistingFileWhole) {
    const fs::path file = folder_ / "icon with blanks and ü.ico";
    std::ofstream(file) << std::string(5000, 'x');
    ASSERT_TRUE(WriteIconFile(file, ClassicIcon(ImageWithColours(3))));
    EXPECT_EQ(LoadPicture(file, editor::EditorEntryFirst).kind, PictureKind::Icon);
    EXPECT_LT(fs::file_size(file), 5000u);
}

TEST_F(WriteFileTest, AFailedWriteReportsItAndKeepsTheOldFile) {
    const Icon icon = ClassicIcon(ImageWithColours(3));
    EXPECT_FALSE(WriteIconFile(folder_ / "missing folder" / "a.ico", icon));
    EXPECT_FALSE(WriteBitmapFile(folder_ / "missing folder" / "a.bmp", icon.colour));

    // The target is a folder with something in it: the rename fails.
    const fs::path target = folder_ / "taken.ico";
    fs::create_directories(target / "inside");
    EXPECT_FALSE(WriteIconFile(target, icon));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // A pipe is no file to replace.
    const fs::path pipe = folder_ / "pipe.ico";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(WriteIconFile(pipe, icon));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // Only taken.ico and pipe.ico should remain, since the missing folder was never created.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
        ++entries;
    EXPECT_EQ(entries, 2);  // no temporary file left behind
}

TEST_F(WriteFileTest, SavingThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
    const Icon icon = ClassicIcon(ImageWithColours(3));
    fs::create_directories(folder_ / "real");
    const fs::path real = folder_ / "real" / "real.ico";
    std::ofstream(real) << "old";
    // A relative link to a relative link, and an absolute one.
    fs::create_symlink("real/real.ico", folder_ / "near.ico");
    fs::create_symlink("near.ico", folder_ / "alias.ico");
    fs::create_symlink(real, folder_ / "absolute.ico");
    // alias.ico resolves through near.ico, each link relative to its own folder. real.ico is reset
    // to old content before each save, so each save is checked on its own.
    for (const char* name : {"alias.ico", "absolute.ico"}) {
        std::ofstream(real) << "old";
        ASSERT_TRUE(WriteIconFile(folder_ / name, icon)) << name;
        EXPECT_TRUE(fs::is_symlink(folder_ / name)) << name;
        EXPECT_EQ(LoadPicture(real, editor::EditorEntryFirst).kind, PictureKind::Icon) << name;
    }
    // A link to a file not there yet creates it.
    fs::create_symlink("real/new.bmp", folder_ / "new.bmp");
    ASSERT_TRUE(WriteBitmapFile(folder_ / "new.bmp", icon.colour));
    EXPECT_TRUE(fs::is_symlink(folder_ / "new.bmp"));
    EXPECT_EQ(LoadPicture(folder_ / "real" / "new.bmp", editor::EditorEntryFirst).kind,
              PictureKind::Bitmap);
}

// One link points into a folder that does not exist and the other points at itself; both saves
// must fail and leave both links in place, with nothing created beside them.
TEST_F(WriteFileTest, ALinkThatCannotBeWrittenThroughFailsAndKeepsBothFiles) {
    const Icon icon = ClassicIcon(ImageWithColours(3));
    fs::create_symlink("missing folder/a.ico", folder_ / "dangling.ico");
    fs::create_symlink("loop.ico", folder_ / "loop.ico");
    for (const char* name : {"dangling.ico", "loop.ico"}) {
        EXPECT_FALSE(WriteIconFile(folder_ / name, icon)) << name;
        EXPECT_TRUE(fs::is_symlink(folder_ / name)) << name;
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
        ++entries;
    EXPECT_EQ(entries, 2);  // no temporary file left behind
}

// The names are 249, 254 and 255 bytes long including .ico; 255 bytes is the usual longest file
// name on Linux file systems, so the save must succeed without needing any longer name in that
// folder.
TEST_F(WriteFileTest, TheLongestLegalNameSaves) {
    const Icon icon = ClassicIcon(ImageWithColours(3));
    for (const std::size_t length : {249u, 254u, 255u}) {
        const fs::path file = folder_ / (std::string(length - 4, 'n') + ".ico");
        ASSERT_TRUE(WriteIconFile(file, icon)) << length;
        EXPECT_EQ(LoadPicture(file, editor::EditorEntryFirst).kind, PictureKind::Icon) << length;
    }
}

}  // namespace
}  // namespace qv::picture
