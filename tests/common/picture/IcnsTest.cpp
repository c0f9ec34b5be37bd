/*
 * Checks writing .icns files from PNGs of given sides, and finding the PNG entry with the most
 * pixels in such a file. The helpers build files by hand: Block and File put a four-character type
 * or the icns magic before a big-endian length that counts the 8-byte header; Png encodes a real
 * uniform picture; PngHeader gives only a signature and header; and Blocks walks a written file
 * back into its types and data. The reader's result is checked for its entry, for the Refusal it
 * gives, and for whether the file was whole but simply held no PNG data.
 */
#include "common/picture/Icns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/picture/Limits.h"
#include "common/picture/PngEntry.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Four bytes, most significant first, the order in which .icns lengths and PNG header fields are
// stored.
std::string BigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The length includes the 8-byte type and length header, so an empty block has length 8.
std::string Block(const std::string& type, const std::string& data) {
    return type + BigEndian(static_cast<std::uint32_t>(8 + data.size())) + data;
}

std::string File(const std::string& blocks) {
    return "icns" + BigEndian(static_cast<std::uint32_t>(8 + blocks.size())) + blocks;
}

// A real PNG file of a side x side picture, each side its own colour.
std::string Png(int side) {
    // The red level is side % 256, so the 1024 picture has red 0, as the first test checks after
    // decoding.
    return EncodePng(raster::RgbaImage(side, side, raster::MakeRgba(side % 256, 40, 200, 255)));
}

// Only a PNG signature and header claiming the size: enough for the walk, which decodes nothing.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // After the 8-byte signature comes an IHDR chunk: length 13, its type, width, height, bit
    // depth 8, colour type 6 (RGBA), three zero method bytes, and four zero bytes in the CRC
    // field.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) +
           BigEndian(height) + std::string("\x08\x06\0\0\0", 5) + BigEndian(0);
}

// The block types of a file in order, with their data.
std::vector<std::pair<std::string, std::string>> Blocks(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> blocks;
    // Starts after the 8-byte file header and advances by each block's own length, which includes
    // its header. Lengths are taken as written, and the walk is given only EncodeIcns output.
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.data() + at + 4);
        const std::uint32_t length =
            static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        blocks.emplace_back(file.substr(at, 4), file.substr(at + 8, length - 8));
        at += length;
    }
    return blocks;
}

// One PNG is given for each side in kIcnsSides. The file must hold one block per type in the
// listed order, with sides 32, 64, 256 and 512 each written under two types, both blocks holding
// the very bytes given for that side.
TEST(EncodeIcns, WritesEveryTypeWithThePngOfItsSideAndTwinsShareTheBytes) {
    std::vector<std::string> pngs;
    for (const int side : kIcnsSides)
        pngs.push_back(Png(side));
    std::vector<SidedPng> given;
    for (std::size_t i = 0; i < pngs.size(); ++i)
        given.push_back({kIcnsSides[i], pngs[i]});
    const std::string file = EncodeIcns(given);

    ASSERT_EQ(file.substr(0, 4), "icns");
    // The header's length is the size of the whole file.
    EXPECT_EQ(file.substr(4, 4), BigEndian(static_cast<std::uint32_t>(file.size())));
    const std::pair<const char*, int> expected[] = {
        {"icp4", 16},  {"ic11", 32},  {"icp5", 32},  {"ic12", 64},  {"icp6", 64},   {"ic07", 128},
        {"ic13", 256}, {"ic08", 256}, {"ic14", 512}, {"ic09", 512}, {"ic10", 1024},
    };
    const auto blocks = Blocks(file);
    ASSERT_EQ(blocks.size(), std::size(expected));
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].first, expected[i].first);
        const auto info = ReadPngInfo(Bytes(blocks[i].second));
        ASSERT_TRUE(info) << blocks[i].first;
        EXPECT_EQ(info->width, expected[i].second) << blocks[i].first;
        // Finds the PNG given for this block's side, so the block's bytes can be compared with it.
        const auto side = std::find(kIcnsSides.begin(), kIcnsSides.end(), expected[i].second);
        EXPECT_EQ(blocks[i].second, pngs[static_cast<std::size_t>(side - kIcnsSides.begin())]);
    }
    // Encoding the same input again gives identical bytes.
    EXPECT_EQ(EncodeIcns(given), file);

    // The 1024 block has the most pixels; its entry holds exactly that block's bytes and decodes
    // to Png(1024)'s colour.
    const IcnsPngRead read = LargestIcnsPng(Bytes(file));
    ASSERT_TRUE(read.entry);
    EXPECT_EQ(read.entry->width, 1024);
    EXPECT_EQ(read.entry->height, 1024);
    EXPECT_EQ(std::string(read.entry->png.begin(), read.entry->png.end()), pngs.back());
    const auto decoded = DecodePngRgba(read.entry->png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->At(1023, 1023), raster::MakeRgba(0, 40, 200, 255));
}

// Of the two 32 PNGs, the first given is written, under both 32 types. The 48 PNG has no type in
// the table above and gives no block. Blocks follow the table's order, not the order given, and no
// PNGs at all give just the 8-byte header.
TEST(EncodeIcns, WritesOnlyTheTypesOfTheSidesGivenTheFirstOfEqualSides) {
    const std::string png32 = Png(32), other32 = Png(32) + "x", png1024 = Png(1024);
    const SidedPng given[] = {{32, png32}, {1024, png1024}, {32, other32}, {48, Png(48)}};
    const auto blocks = Blocks(EncodeIcns(given));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], std::pair(std::string("ic11"), png32));
    EXPECT_EQ(blocks[1], std::pair(std::string("icp5"), png32));
    EXPECT_EQ(blocks[2], std::pair(std::string("ic10"), png1024));
    EXPECT_EQ(EncodeIcns({}), std::string("icns\0\0\0\x08", 8));
}

// TOC, it32, ic04, info, name and an ic09 that starts like a JPEG 2000 file hold no PNG and are
// passed over. icp6 and ic12 are both 64 x 64, and the one first in the file is taken. The entry's
// bytes point into the given buffer rather than a copy, as the data pointer check shows.
TEST(LargestIcnsPng, TakesTheMostPixelsTheFirstOfEqualOnesAndPassesOverOtherBlocks) {
    const std::string png32 = Png(32), wide = PngHeader(40, 10), first64 = Png(64);
    const std::string second64 = first64 + "second";
    const std::string file =
        File(Block("TOC ", std::string(16, 'x')) + Block("it32", std::string(300, '\0')) +
             Block("icp5", png32) + Block("ic04", std::string(1024, '\x7f')) +
             Block("icp6", first64) + Block("ic12", second64) + Block("info", "<plist/>") +
             Block("ic09", "\x00\x00\x00\x0cjP  ") + Block("name", ""));
    const IcnsPngRead read = LargestIcnsPng(Bytes(file));
    ASSERT_TRUE(read.entry);
    EXPECT_EQ(std::string(read.entry->png.begin(), read.entry->png.end()), first64);
    EXPECT_EQ(read.entry->png.data(), Bytes(file).data() + file.find(first64));

    // Not square: the pixels decide, not a side.
    const IcnsPngRead widest =
        LargestIcnsPng(Bytes(File(Block("icp4", Png(16)) + Block("ic07", wide))));
    ASSERT_TRUE(widest.entry);
    EXPECT_EQ(widest.entry->width, 40);
    EXPECT_EQ(widest.entry->height, 10);
}

// Each bad file must give no entry and the listed Refusal: a wrong magic or fewer than 8 bytes
// gives NotAPicture, and any length that disagrees with the bytes gives Damaged.
TEST(LargestIcnsPng, RefusesCutAndLyingLengths) {
    const std::string png = Png(16);
    const std::string whole = File(Block("info", "abc") + Block("icp4", png));
    ASSERT_TRUE(LargestIcnsPng(Bytes(whole)).entry);
    const struct {
        const char* what;
        std::string bytes;
        Refusal refusal;
    } cases[] = {
        {"no magic", "ICNS" + whole.substr(4), Refusal::NotAPicture},
        {"only the magic", "icns", Refusal::NotAPicture},
        {"a file length below its header", "icns" + BigEndian(7) + whole.substr(8),
         Refusal::Damaged},
        {"a file length past the bytes", "icns" + BigEndian(whole.size() + 1) + whole.substr(8),
         Refusal::Damaged},
        {"a block length below its header",
         File(Block("icp4", png) + "info" + BigEndian(7) + "abcd"), Refusal::Damaged},
        {"a block length of nothing", File("info" + BigEndian(0) + Block("icp4", png)),
         Refusal::Damaged},
        {"a block past the file's length",
         File("icp4" + BigEndian(static_cast<std::uint32_t>(8 + png.size() + 1)) + png),
         Refusal::Damaged},
        {"bytes left that hold no block header", File(Block("icp4", png) + "info"),
         Refusal::Damaged},
        {"a file length shorter than its blocks",
         "icns" + BigEndian(static_cast<std::uint32_t>(whole.size() - 1)) + whole.substr(8),
         Refusal::Damaged},
        {"blocks but no PNG", File(Block("it32", std::string(40, '\0')) + Block("TOC ", "")),
         Refusal::Damaged},
        {"no blocks", File(""), Refusal::Damaged},
    };
    for (const auto& c : cases) {
        const IcnsPngRead read = LargestIcnsPng(Bytes(c.bytes));
        EXPECT_FALSE(read.entry) << c.what;
        EXPECT_EQ(read.refusal, c.refusal) << c.what;
    }
    // Every cut of the good file is refused, including cuts inside a block header and at block
    // boundaries; below 8 bytes there is not even a whole file header.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const IcnsPngRead read = LargestIcnsPng(Bytes(whole.substr(0, length)));
        EXPECT_FALSE(read.entry) << length;
        EXPECT_EQ(read.refusal, length < 8 ? Refusal::NotAPicture : Refusal::Damaged) << length;
    }
    // What follows the file's length is not read.
    const std::string trailed = whole + "icp4\xff\xff\xff\xff";
    const IcnsPngRead trailing = LargestIcnsPng(Bytes(trailed));
    ASSERT_TRUE(trailing.entry);
    EXPECT_EQ(std::string(trailing.entry->png.begin(), trailing.entry->png.end()), png);
}

// withoutPng is an answer of its own, beside entry and refusal. It is true only for a whole file
// with no PNG data, such as a file of no blocks, which the test above still refuses as Damaged.
// Any damage, or a PNG entry the reader refuses, makes it false.
TEST(LargestIcnsPng, TellsWholeFilesWithoutPngDataFromDamagedOnes) {
    const std::string colours = Block("is32", std::string(40, '\0'));
    const std::string mask = Block("s8mk", std::string(256, '\xff'));
    const struct {
        const char* what;
        std::string bytes;
        bool withoutPng;
    } cases[] = {
        {"older formats", File(Block("TOC ", "") + colours + mask), true},
        {"JPEG 2000", File(Block("ic09", std::string("\x00\x00\x00\x0cjP  \r\n\x87\n", 12))), true},
        {"no blocks", File(""), true},
        {"older formats cut short", File(colours + mask).substr(0, 60), false},
        {"older formats with a lying length", "icns" + BigEndian(9999) + colours + mask, false},
        {"older formats beside a PNG entry past the limits",
         File(colours + Block("ic10", PngHeader(20000, 20000))), false},
        {"older formats beside a PNG entry without a header",
         File(colours + Block("ic10", std::string("\x89PNG\r\n\x1a\n", 8))), false},
        {"no .icns file", "ICNS" + File(colours).substr(4), false},
        // Qt's reader would look inside these, or try every format it knows on them.
        {"older formats beside a nested container", File(colours + Block("tile", mask)), false},
        {"older formats beside data of no kind known", File(colours + Block("ic08", "BM....")),
         false},
    };
    for (const auto& c : cases) {
        const IcnsPngRead read = LargestIcnsPng(Bytes(c.bytes));
        EXPECT_FALSE(read.entry) << c.what;
        EXPECT_EQ(read.withoutPng, c.withoutPng) << c.what;
    }
    // A valid PNG beside older blocks means the file is not without PNG.
    EXPECT_FALSE(LargestIcnsPng(Bytes(File(colours + Block("icp4", Png(16))))).withoutPng);
}

// kMaxIcnsBlocks - 1 empty info blocks plus one icp4 make exactly kMaxIcnsBlocks blocks and are
// read. One more info block pushes the PNG past the limit: the whole file is then Damaged and even
// the PNG is not taken.
TEST(LargestIcnsPng, ReadsUpToTheLimitOfBlocks) {
    std::string blocks;
    for (int i = 1; i < kMaxIcnsBlocks; ++i)
        blocks += Block("info", "");
    const std::string png = Png(16);
    EXPECT_TRUE(LargestIcnsPng(Bytes(File(blocks + Block("icp4", png)))).entry);
    const IcnsPngRead beyond =
        LargestIcnsPng(Bytes(File(blocks + Block("info", "") + Block("icp4", png))));
    EXPECT_FALSE(beyond.entry);
    EXPECT_EQ(beyond.refusal, Refusal::Damaged);
}

// Each bad PNG header on its own gives no entry and its own refusal; beside a good 16 x 16 entry,
// it is skipped and the good one is taken.
TEST(LargestIcnsPng, PassesOverPngEntriesAnIconWouldNotTake) {
    const std::string png = Png(16);
    const struct {
        const char* what;
        std::string entry;
        Refusal refusal;  // when it is the only one
    } cases[] = {
        {"more pixels than allowed", PngHeader(20000, 20000), Refusal::TooManyPixels},
        {"wider than an icon's side", PngHeader(kMaxIconSide + 1, 8), Refusal::Damaged},
        {"higher than an icon's side", PngHeader(8, kMaxIconSide + 1), Refusal::Damaged},
        {"no width", PngHeader(0, 16), Refusal::Damaged},
        {"no header", std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IDAT",
         Refusal::Damaged},
        {"only the signature", std::string("\x89PNG\r\n\x1a\n", 8), Refusal::Damaged},
    };
    for (const auto& c : cases) {
        const IcnsPngRead alone = LargestIcnsPng(Bytes(File(Block("ic10", c.entry))));
        EXPECT_FALSE(alone.entry) << c.what;
        EXPECT_EQ(alone.refusal, c.refusal) << c.what;
        const IcnsPngRead beside =
            LargestIcnsPng(Bytes(File(Block("ic10", c.entry) + Block("icp4", png))));
        ASSERT_TRUE(beside.entry) << c.what;
        EXPECT_EQ(beside.entry->width, 16) << c.what;
    }
    // A side equal to kMaxIconSide is still accepted, so the limit includes the maximum.
    EXPECT_TRUE(LargestIcnsPng(Bytes(File(Block("ic10", PngHeader(kMaxIconSide, 8))))).entry);
}

}  // namespace
}  // namespace qv::picture
