// Icon and cursor files read whole and written back: every entry kept, untouched entries byte for
// byte, changed ones in their format where it holds them.
#include "common/picture/IconFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/picture/IcoReader.h"
#include "common/picture/IconWriter.h"
#include "common/picture/PngEntry.h"
#include "tests/common/Files.h"
#include "tests/common/picture/Checks.h"
#include "tests/common/picture/PngFile.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

namespace fs = std::filesystem;
using testing::FilesIn;
using testing::LargestDifference;

// Fixture icons live in the ico folder under the build-supplied QV_FIXTURES root, and the whole
// subfolder holds files that the tests below treat as a whole.
const fs::path kIcons = fs::path(QV_FIXTURES) / "ico";

// Reads a fixture from disk and parses it. A failed parse is recorded as a non-fatal failure
// naming the file, and an empty IconFile is returned so the test keeps running.
IconFile Read(const fs::path& file) {
    auto read = ReadIconFile(qv::testing::ReadFile(file));
    EXPECT_TRUE(read.has_value()) << file;
    return read ? std::move(*read) : IconFile{};
}

// Round trip through the writer: encode the file, then parse the bytes again. An empty IconFile
// stands in when the written bytes do not parse.
IconFile ReadBack(const IconFile& file) {
    auto read = ReadIconFile(EncodeIconFile(file));
    EXPECT_TRUE(read.has_value());
    return read ? std::move(*read) : IconFile{};
}

// Every icon and cursor among the fixtures, those with damaged entries and a PNG file included.
std::vector<fs::path> AllIconFiles() {
    // Both folders are scanned, and .png files are skipped because they are the reference
    // renderings named like every-kind.ico.entry0.png that sit beside the icons.
    std::vector<fs::path> files;
    for (const fs::path& folder : {kIcons, kIcons / "whole"}) {
        for (const fs::path& file : FilesIn(folder)) {
            if (file.extension() != ".png") files.push_back(file);
        }
    }
    return files;
}

// The directory bytes but for the place of the data (byte count and offset).
std::string WithoutPlace(std::string directory) {
    // A directory entry is 16 bytes. The first 8 (width, height, colours, reserved, then planes
    // and depth or the two hotspots) are kept, and the byte count at 8 and the offset at 12 are
    // dropped, since these move when other entries change.
    return directory.erase(8);
}

// An entry of a file made by hand: its data, and the byte count its directory claims.
struct HandEntry {
    // Used as both width and height of the directory entry.
    int side;
    // Depth written into the directory and used to pick its colour-count byte.
    int bits;
    // The entry's bytes exactly as they are stored in the file.
    std::string data;
    // Byte count written into the directory. It may differ from data.size(), which lets a test
    // build a lying directory.
    std::uint32_t claimed;
};

// An icon file of the entries in order, their data packed after the directory.
std::string HandMadeIcon(const std::vector<HandEntry>& entries) {
    std::string out;
    // Six-byte header carrying the entry count.
    PutIconDirectory(out, entries.size());
    // The first entry's data starts right after the header and every 16-byte directory entry. With
    // two entries that is 6 + 32 = 38.
    auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const HandEntry& e : entries) {
        // One plane. The claimed byte count is what gets written, but the offset below advances by
        // the real data length, so the data stays packed however wrong the claim is.
        PutDirectoryEntry(out, e.side, e.side, DirectoryColours(e.bits), 1, e.bits, e.claimed,
                          offset);
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    // Data goes in the same order as the directory, so each offset computed above lands on its own
    // entry.
    for (const HandEntry& e : entries)
        out += e.data;
    return out;
}

// Each case lists the expected entries in file order: size, whether the entry is PNG, depth and
// palette length.
TEST(IconFile, ReadsEveryEntryInFileOrderFromItsOwnData) {
    const struct {
        const char* file;
        IconKind kind;
        struct Expected {
            int width, height;
            bool png;
            int bits;
            std::size_t palette;
        };
        std::vector<Expected> entries;
    } cases[] = {
        {"every-kind.ico",
         IconKind::Icon,
         {{16, 16, false, 1, 2},
          {24, 24, false, 4, 16},
          {32, 32, false, 8, 256},
          {32, 32, false, 16, 0},
          {48, 48, false, 24, 0},
          {32, 32, false, 32, 0},
          {20, 20, false, 32, 0},
          {64, 64, true, 32, 0},
          {24, 24, false, 4, 16}}},
        // The directory claims other sizes, depths and byte counts.
        {"lying-directory.ico",
         IconKind::Icon,
         {{32, 32, false, 4, 16},
          {24, 24, false, 32, 0},
          {40, 40, true, 32, 0},
          {16, 16, false, 8, 256}}},
        {"hotspots.cur", IconKind::Cursor, {{32, 32, false, 4, 16}, {48, 48, false, 32, 0}}},
    };
    for (const auto& c : cases) {
        // A parse failure is reported inside Read, and the size assertion below then stops this
        // test.
        const IconFile file = Read(kIcons / c.file);
        EXPECT_EQ(file.kind, c.kind) << c.file;
        ASSERT_EQ(file.entries.size(), c.entries.size()) << c.file;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const IconFileEntry& entry = file.entries[i];
            const auto& expected = c.entries[i];
            const std::string what = std::string(c.file) + " #" + std::to_string(i);
            EXPECT_FALSE(entry.damaged) << what;
            EXPECT_EQ(entry.width, expected.width) << what;
            EXPECT_EQ(entry.height, expected.height) << what;
            // The decoded picture must have the true width, not one a lying directory may give.
            EXPECT_EQ(entry.pixels.Width(), expected.width) << what;
            EXPECT_EQ(entry.png, expected.png) << what;
            EXPECT_EQ(entry.bits, expected.bits) << what;
            EXPECT_EQ(entry.palette.size(), expected.palette) << what;
            const auto shown = testing::ReadPngFile((kIcons / c.file).string() + ".entry" +
                                                    std::to_string(i) + ".png");
            ASSERT_TRUE(shown) << what;
            // EntryOverWhite needs only the entry's depth and PNG flag, so a bare IconEntry is
            // filled with those two.
            IconEntry kind;
            kind.bits = entry.bits;
            kind.png = entry.png;
            // The pixels drawn over white must match the reference exactly, with a tolerance of
            // zero.
            EXPECT_EQ(LargestDifference(EntryOverWhite(entry.pixels, kind), *shown), 0) << what;
        }
    }

    // Entry 5 is the 32 x 32 32-bit bitmap and entry 6 the 20 x 20 one, as listed in the table
    // above.
    const IconFile kinds = Read(kIcons / "every-kind.ico");
    // A colour under alpha 0 is kept: (7, 0) of the 32-bit entry is transparent.
    EXPECT_EQ(kinds.entries[5].pixels.At(7, 0), raster::MakeRgba(42, 0, 91, 0));
    // A 32-bit entry whose alpha bytes are all 0 takes its transparency from the mask.
    const raster::RgbaImage& masked = kinds.entries[6].pixels;
    // The corner is masked out and (10, 10) is not, so the mask alone decides alpha here.
    EXPECT_EQ(raster::Alpha(masked.At(0, 0)), 0);
    EXPECT_EQ(raster::Alpha(masked.At(10, 10)), 255);

    const IconFile cursor = Read(kIcons / "hotspots.cur");
    // A cursor's hotspots come from its directory entries: (5, 7) for the first and (40, 2) for
    // the second.
    EXPECT_EQ(std::pair(cursor.entries[0].hotspotX, cursor.entries[0].hotspotY), std::pair(5, 7));
    EXPECT_EQ(std::pair(cursor.entries[1].hotspotX, cursor.entries[1].hotspotY), std::pair(40, 2));
}

TEST(IconFile, DamagedEntriesAreKeptAsBytesAndTheOthersOpen) {
    const std::string bytes = qv::testing::ReadFile(kIcons / "whole" / "damaged-entries.ico");
    // The fixture is read twice: once as raw bytes to find each entry's offset, once as parsed.
    IconFile file = Read(kIcons / "whole" / "damaged-entries.ico");
    ASSERT_EQ(file.entries.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const IconFileEntry& entry = file.entries[i];
        // Entries 1 and 3 are damaged, and entries 0 and 2 decode.
        EXPECT_EQ(entry.damaged, i % 2 == 1) << i;
        // Every entry, damaged or not, keeps its stored bytes and directory.
        ASSERT_TRUE(entry.kept) << i;
        const std::size_t offset =
            U32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 6 + 16 * i + 12);
        // The kept payload is a slice of the file starting at that offset.
        EXPECT_EQ(entry.kept->payload, bytes.substr(offset, entry.kept->payload.size())) << i;
        EXPECT_FALSE(entry.kept->payload.empty()) << i;
    }
    // A damaged entry has no pixels to write: it stays as it was.
    file.entries[1].MarkChanged();
    // Marking a damaged entry changed does not drop its kept bytes.
    EXPECT_TRUE(file.entries[1].kept);
    // Once the others change, each damaged entry is written as it was read.
    file.entries[0].MarkChanged();
    file.entries[2].MarkChanged();
    const IconFile back = ReadBack(file);
    ASSERT_EQ(back.entries.size(), 4u);
    // Both damaged entries keep their payload and every directory field except byte count and
    // offset.
    for (const std::size_t i : {1u, 3u}) {
        EXPECT_TRUE(back.entries[i].damaged) << i;
        EXPECT_EQ(back.entries[i].kept->payload, file.entries[i].kept->payload) << i;
        EXPECT_EQ(WithoutPlace(back.entries[i].kept->directory),
                  WithoutPlace(file.entries[i].kept->directory))
            << i;
    }
    // The changed, undamaged entry round-trips with exactly the same pixels.
    EXPECT_TRUE(back.entries[2].pixels == file.entries[2].pixels);
}

TEST(IconFile, WrittenUnchangedIsTheSameFileByteForByte) {
    // Gaps between entries and bytes after the last, lying directories, damaged entries, a
    // cursor and a PNG file among them.
    const auto files = AllIconFiles();
    // Guards against an empty or missing fixture folder, which would let the loop pass vacuously.
    ASSERT_GE(files.size(), 19u);
    for (const fs::path& file : files) {
        const std::string bytes = qv::testing::ReadFile(file);
        const auto read = ReadIconFile(bytes);
        ASSERT_TRUE(read) << file;
        // A file just read counts as unchanged, and the writer then reproduces its bytes exactly.
        EXPECT_TRUE(read->Unchanged()) << file;
        EXPECT_EQ(EncodeIconFile(*read), bytes) << file;
    }
    // An entry whose data lies beyond the end of the file keeps none.
    const std::string beyond("\0\0\1\0\1\0\x20\x20\x10\0\1\0\x5a\x4a\xfc\1\x8\0\0\xff\xff\xff", 22);
    const auto read = ReadIconFile(beyond);
    ASSERT_TRUE(read);
    // With no data to decode, the entry is damaged and its kept payload is empty.
    EXPECT_TRUE(read->entries[0].damaged);
    // Even so, the writer gives back the same 22 bytes.
    EXPECT_EQ(EncodeIconFile(*read), beyond);
}

TEST(IconFile, OneChangedPixelLeavesEveryOtherEntrysBytes) {
    for (const fs::path& file : AllIconFiles()) {
        const IconFile read = Read(file);
        for (std::size_t changed = 0; changed < read.entries.size(); ++changed) {
            // Damaged entries have no pixels to edit.
            if (read.entries[changed].damaged) continue;
            const std::string what = file.filename().string() + " #" + std::to_string(changed);
            // Each entry is edited on a fresh copy, so exactly one entry differs from the file as
            // read.
            IconFile edited = read;
            IconFileEntry& entry = edited.entries[changed];
            // A colour the entry has already, at another pixel: its format still holds it.
            raster::RgbaImage pixels = entry.pixels;
            // Pixel (0, 0) takes the colour of the centre pixel; for a 16 x 16 entry that is (8,
            // 8). No new colour is added, so the entry's format can still hold the picture.
            pixels.Row(0)[0] = pixels.At(entry.width / 2, entry.height / 2);
            entry.SetPixels(pixels);
            EXPECT_FALSE(edited.Unchanged()) << what;

            const IconFile back = ReadBack(edited);
            // A lone PNG file parsed as a one-entry icon is written as an icon once changed, so it
            // reads back with kind Icon.
            EXPECT_EQ(back.kind, read.pngFile ? IconKind::Icon : read.kind) << what;
            ASSERT_EQ(back.entries.size(), read.entries.size()) << what;
            for (std::size_t i = 0; i < read.entries.size(); ++i) {
                const IconFileEntry& before = read.entries[i];
                const IconFileEntry& after = back.entries[i];
                if (i == changed) {
                    // The edited entry decodes to the exact new pixels and keeps its PNG flag,
                    // depth and palette length.
                    EXPECT_TRUE(after.pixels == pixels) << what;
                    EXPECT_EQ(after.png, before.png) << what;
                    EXPECT_EQ(after.bits, before.bits) << what;
                    EXPECT_EQ(after.palette.size(), before.palette.size()) << what;
                } else {
                    // Every other entry's stored bytes are carried through unchanged.
                    EXPECT_EQ(after.kept->payload, before.kept->payload) << what << " #" << i;
                    // The byte count says how long the data is, whatever the file said.
                    EXPECT_EQ(after.kept->directory.empty()
                                  ? before.kept->payload.size()
                                  : U32(reinterpret_cast<const std::uint8_t*>(
                                            after.kept->directory.data()) +
                                        8),
                              before.kept->payload.size())
                        << what << " #" << i;
                    // Apart from byte count and offset, the untouched entries' directory fields
                    // are unchanged too.
                    EXPECT_EQ(WithoutPlace(after.kept->directory),
                              WithoutPlace(before.kept->directory))
                        << what << " #" << i;
                }
                // Hotspots survive on every entry, the edited one included.
                EXPECT_EQ(after.hotspotX, before.hotspotX) << what << " #" << i;
                EXPECT_EQ(after.hotspotY, before.hotspotY) << what << " #" << i;
            }
        }
    }
}

// An entry of every-kind.ico with new pixels, written and read back.
IconFileEntry Rewritten(std::size_t index, const std::function<void(raster::RgbaImage&)>& change) {
    // Reads every-kind.ico, gives entry index the picture changed by change, writes the file and
    // reads it back. The reread entry is returned so callers can check which format the writer
    // chose.
    IconFile file = Read(kIcons / "every-kind.ico");
    raster::RgbaImage pixels = file.entries[index].pixels;
    change(pixels);
    file.entries[index].SetPixels(pixels);
    IconFile back = ReadBack(file);
    EXPECT_TRUE(back.entries[index].pixels == pixels) << index;  // always exact
    return std::move(back.entries[index]);
}

TEST(IconFile, AChangedEntryKeepsItsFormatWhereItHoldsThePixelsElseTakesTheSmallestThatDoes) {
    // add(n) gives rows 0 to n-1 of the first column n distinct opaque colours (1, 2, 3 + i). The
    // entry must be at least n rows tall.
    auto add = [](int colours) {  // new opaque colours down the first column
        return [colours](raster::RgbaImage& p) {
            for (int i = 0; i < colours; ++i)
                p.Row(i)[0] = raster::MakeRgba(1, 2, 3 + i, 255);
        };
    };
    // Sets only the alpha of pixel (1, 1). The low 24 bits keep its colour and alpha goes into the
    // top byte, so 128 becomes 0x80 in bits 24 to 31.
    auto alphaAt = [](int alpha) {
        return [alpha](raster::RgbaImage& p) {
            p.Row(1)[1] = (p.At(1, 1) & 0xffffff) | raster::RgbaPixel(alpha) << 24;
        };
    };
    // For each change: which every-kind.ico entry it applies to, and the PNG flag, depth and
    // palette length expected after the round trip.
    const struct {
        const char* what;
        std::size_t entry;
        std::function<void(raster::RgbaImage&)> change;
        bool png;
        int bits;
        std::size_t palette;
    } cases[] = {
        // 12 colours and black: 3 more still fit 4 bits, in a palette of the same size.
        {"4 bits, 16 colours", 1, add(3), false, 4, 16},
        {"4 bits, 17 colours", 1, add(4), false, 8, 256},
        {"1 bit, a third colour", 0, add(1), false, 4, 16},
        {"8 bits, partial alpha", 2, alphaAt(128), false, 32, 0},
        {"8 bits, a transparent pixel", 2, alphaAt(0), false, 8, 256},
        {"16 bits, a colour 5 bits cannot hold", 3, add(1), false, 4, 16},
        {"16 bits, colours it holds", 3,
         [](raster::RgbaImage& p) { p.Row(0)[0] = raster::MakeRgba(0, 255, 0, 255); }, false, 16,
         0},
        {"24 bits, a transparent pixel", 4, alphaAt(0), false, 24, 0},
        {"24 bits, partial alpha", 4, alphaAt(1), false, 32, 0},
        {"32 bits, opaque everywhere", 5,
         [](raster::RgbaImage& p) {
             // Setting the top byte of every pixel to 0xff makes the whole picture opaque. The
             // entry still comes back at 32 bits rather than dropping to a smaller depth.
             for (std::size_t i = 0; i < p.Count(); ++i)
                 p.Data()[i] |= 0xff000000u;
         },
         false, 32, 0},
        {"PNG, a few colours", 7,
         [](raster::RgbaImage& p) {
             // A single-colour picture at the entry's own 64 x 64 size stays PNG, not a palette
             // bitmap.
             p = raster::RgbaImage(64, 64, raster::MakeRgba(0, 0, 0, 255));
         },
         true, 32, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a freshly read file, so the changes do not build on one another.
        const IconFileEntry entry = Rewritten(c.entry, c.change);
        EXPECT_EQ(entry.png, c.png) << c.what;
        EXPECT_EQ(entry.bits, c.bits) << c.what;
        EXPECT_EQ(entry.palette.size(), c.palette) << c.what;
    }
    // Colours the palette already had stay in their slots.
    const IconFile read = Read(kIcons / "every-kind.ico");
    // Three new colours on entry 1 fill its 16-slot palette.
    const IconFileEntry four = Rewritten(1, add(3));
    // The 12 colours and black it started with, 13 slots, stay at their old indices, and the new
    // colours take the slots after them.
    for (std::size_t i = 0; i < 13; ++i)
        EXPECT_EQ(four.palette[i], read.entries[1].palette[i]) << i;
}

TEST(IconFile, ChangedEntriesTakeTheDirectoryFieldsOfTheirFormat) {
    IconFile file = Read(kIcons / "hotspots.cur");
    // Marked changed with its own pixels, entry 0 is re-encoded in its format.
    file.entries[0].MarkChanged();
    // 256 x 256 at half alpha. The hotspot x of 300 lies past the picture's width and is written
    // as 255 below.
    file.entries[1].SetPixels(raster::RgbaImage(256, 256, raster::MakeRgba(9, 8, 7, 128)));
    file.entries[1].hotspotX = 300;
    file.entries[1].hotspotY = 12;
    // The copy carries entry 0's hotspot (5, 7) into the new third entry.
    file.entries.push_back(file.entries[0]);
    file.entries.back().SetPixels(testing::Noise(256, 256, false, 3));
    // Clearing depth and palette leaves the writer to choose a format. At 256 x 256 that is PNG.
    file.entries.back().bits = 0;  // a new entry: no format yet, PNG at 256
    file.entries.back().palette.clear();
    const std::string bytes = EncodeIconFile(file);
    // Needs at least the header and three directory entries before the fields are read.
    ASSERT_GE(bytes.size(), 6u + 3 * 16);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // The type field at bytes 2 and 3 is 2 for a cursor.
    EXPECT_EQ(U16(data + 2), 2);
    // width, height, colours, reserved, hotspot x, hotspot y (written anew on the entry)
    const int expected[3][6] = {{32, 32, 16, 0, 5, 7}, {0, 0, 0, 0, 255, 12}, {0, 0, 0, 0, 5, 7}};
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* d = data + 6 + 16 * i;
        // Bytes 0 to 3 are single bytes, and bytes 4 to 7 are two 16-bit fields holding a cursor's
        // hotspot.
        const int fields[6] = {d[0], d[1], d[2], d[3], U16(d + 4), U16(d + 6)};
        for (int f = 0; f < 6; ++f)
            EXPECT_EQ(fields[f], expected[i][f]) << i << " field " << f;
    }
    const IconFile back = *ReadIconFile(bytes);
    EXPECT_FALSE(back.entries[1].png);  // a 32-bit bitmap stays one at any size
    EXPECT_EQ(back.entries[1].bits, 32);
    EXPECT_TRUE(back.entries[2].png);

    // An icon's: planes 1 and the depth, colours 2 and 16 below 8 bits.
    IconFile icon = Read(kIcons / "every-kind.ico");
    // Every entry is re-encoded, so every directory record is written anew.
    for (IconFileEntry& entry : icon.entries)
        entry.MarkChanged();
    const std::string iconBytes = EncodeIconFile(icon);
    // Points at the first 16-byte directory record, just past the 6-byte header.
    const auto* d = reinterpret_cast<const std::uint8_t*>(iconBytes.data()) + 6;
    // The expected depths are those the entries were read with. Only the 1-bit and 4-bit entries
    // name a colour count, 2 and 16.
    const int bits[] = {1, 4, 8, 16, 24, 32, 32, 32, 4}, colours[] = {2, 16, 0, 0, 0, 0, 0, 0, 16};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d[16 * i + 2], colours[i]) << i;
        // Bytes 4 and 5 hold the plane count, 1 for each entry, and bytes 6 and 7 the depth.
        EXPECT_EQ(U16(d + 16 * i + 4), 1) << i;
        EXPECT_EQ(U16(d + 16 * i + 6), bits[i]) << i;
    }
}

TEST(IconFile, ChangedBitmapsMaskExactlyTheTransparentPixelsAndPngsHaveNoOtherChunks) {
    IconFile file = Read(kIcons / "every-kind.ico");
    raster::RgbaImage alpha = testing::Noise(20, 20, false, 7);
    // Clearing the alpha byte makes pixel (4, 3) the one transparent pixel.
    alpha.Row(3)[4] &= 0x00ffffff;
    // Entry 6 stays a 32-bit bitmap and entry 7 stays PNG, both given the same 20 x 20 picture.
    file.entries[6].SetPixels(alpha);
    file.entries[7].SetPixels(alpha);
    const std::string bytes = EncodeIconFile(file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    // Entry 6's data starts at the offset stored in its directory record.
    const std::uint8_t* bitmap = data + U32(data + 6 + 16 * 6 + 12);
    // The mask follows the 40-byte header and 20 x 20 four-byte colour pixels.
    const std::uint8_t* mask = bitmap + 40 + 20 * 20 * 4;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Mask rows run bottom-up, four bytes each (20 bits padded to 32), highest bit first.
            // Pixel (4, 3) is in byte (19 - 3) * 4 = 64, at bit 7 - 4 = 3.
            const bool set = (mask[(19 - y) * 4 + x / 8] >> (7 - x % 8)) & 1;
            // Mask bits are set exactly where alpha is 0, and nowhere else.
            ASSERT_EQ(set, raster::Alpha(alpha.At(x, y)) == 0) << x << "," << y;
        }
    }
    const std::uint8_t* png = data + U32(data + 6 + 16 * 7 + 12);
    // Entry 7's byte count bounds the chunk walk.
    const std::size_t length = U32(data + 6 + 16 * 7 + 8);
    std::vector<std::string> chunks;
    // Chunks start after the 8-byte signature. Each holds a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC, so the next chunk is 12 + size bytes on.
    for (std::size_t at = 8; at + 8 <= length;) {
        const std::size_t size =
            std::size_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        chunks.emplace_back(reinterpret_cast<const char*>(png + at + 4), 4);
        at += 12 + size;
    }
    // Consecutive IDAT chunks collapse into one name, so any number of them passes.
    chunks.erase(std::unique(chunks.begin(), chunks.end()), chunks.end());
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png[24], 8);  // depth
    EXPECT_EQ(png[25], 6);  // RGBA
}

TEST(IconFile, APngFileStaysOneUnderAPngNameAndBecomesAnIconUnderAnIconsNameOnceChanged) {
    const std::string bytes = qv::testing::ReadFile(kIcons / "whole" / "png-file.ico");
    IconFile file = Read(kIcons / "whole" / "png-file.ico");
    // A bare PNG named .ico is read as a PNG file holding one PNG entry.
    EXPECT_TRUE(file.pngFile);
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_TRUE(file.entries[0].png);
    EXPECT_EQ(file.entries[0].width, 32);
    EXPECT_FALSE(file.SixteenBitPng());
    // Unchanged, a favicon named .ico is written back as the PNG file it is.
    IconFile favicon = file;
    TakeSavedKind(favicon, SavedKind::Icon);
    // Saved under an icon's name but unchanged, the bytes are the original PNG file.
    EXPECT_EQ(EncodeIconFile(favicon), bytes);

    raster::RgbaImage pixels = file.entries[0].pixels;
    // A near-transparent new colour at (5, 5) marks the entry changed.
    pixels.Row(5)[5] = raster::MakeRgba(1, 2, 3, 4);
    file.entries[0].SetPixels(pixels);
    const struct {
        SavedKind kind;
        bool png;
        IconKind icon;
    } cases[] = {
        {SavedKind::Png, true, IconKind::Icon},
        {SavedKind::Other, true, IconKind::Icon},
        {SavedKind::Icon, false, IconKind::Icon},
        {SavedKind::Cursor, false, IconKind::Cursor},
    };
    for (const auto& c : cases) {
        IconFile saved = file;
        TakeSavedKind(saved, c.kind);
        const std::string written = EncodeIconFile(saved);
        const IconFile back = *ReadIconFile(written);
        EXPECT_EQ(back.pngFile, c.png) << static_cast<int>(c.kind);
        EXPECT_EQ(back.kind, c.icon) << static_cast<int>(c.kind);
        ASSERT_EQ(back.entries.size(), 1u);
        EXPECT_TRUE(back.entries[0].png);
        EXPECT_TRUE(back.entries[0].pixels == pixels);
        if (c.png) {
            // Bytes 24 and 25 of a PNG file are the IHDR bit depth and colour type.
            EXPECT_EQ(written.substr(24, 2), std::string("\x08\x06", 2));  // 8-bit RGBA
        }
    }
    // A 16-bit PNG file is known as one.
    const auto deep = ReadIconFile(Read(kIcons / "png16-rgb.ico").entries[0].kept->payload);
    ASSERT_TRUE(deep);
    EXPECT_TRUE(deep->SixteenBitPng());
}

TEST(IconFile, TheNameDecidesTheKindAndKeptEntriesTakeTheDirectoryFieldsOfIt) {
    // Only the last extension counts, in any letter case. A name with no dot is Other.
    EXPECT_EQ(SavedKindOf("/a/b.CUR"), SavedKind::Cursor);
    EXPECT_EQ(SavedKindOf("b.ico"), SavedKind::Icon);
    EXPECT_EQ(SavedKindOf("b.Png"), SavedKind::Png);
    EXPECT_EQ(SavedKindOf("b.ico.bak"), SavedKind::Other);
    EXPECT_EQ(SavedKindOf("cur"), SavedKind::Other);

    // An icon saved as a cursor: hotspots at 0, 0; every entry's data as it was.
    const IconFile icon = Read(kIcons / "entries.ico");
    IconFile cursor = icon;
    TakeSavedKind(cursor, SavedKind::Cursor);
    // Changing the kind alone makes the file count as changed.
    EXPECT_FALSE(cursor.Unchanged());
    const IconFile asCursor = ReadBack(cursor);
    EXPECT_EQ(asCursor.kind, IconKind::Cursor);
    for (std::size_t i = 0; i < icon.entries.size(); ++i) {
        EXPECT_EQ(asCursor.entries[i].kept->payload, icon.entries[i].kept->payload) << i;
        // The four bytes at offset 4, the two 16-bit hotspot fields, are 0 for every entry.
        EXPECT_EQ(
            U32(reinterpret_cast<const std::uint8_t*>(asCursor.entries[i].kept->directory.data()) +
                4),
            0u)
            << i;
    }
    // A cursor saved as an icon: one plane and the entry's depth in place of the hotspot.
    IconFile back = Read(kIcons / "hotspots.cur");
    TakeSavedKind(back, SavedKind::Icon);
    const IconFile asIcon = ReadBack(back);
    EXPECT_EQ(asIcon.kind, IconKind::Icon);
    for (std::size_t i = 0; i < asIcon.entries.size(); ++i) {
        const auto* directory =
            reinterpret_cast<const std::uint8_t*>(asIcon.entries[i].kept->directory.data());
        // Planes at bytes 4 and 5 are 1, and the depth at bytes 6 and 7 is 32 for a PNG entry,
        // else the bitmap's depth.
        EXPECT_EQ(U16(directory + 4), 1u) << i;
        EXPECT_EQ(U16(directory + 6), back.entries[i].png ? 32 : back.entries[i].bits) << i;
    }
    // Only one undamaged entry of an icon goes into a PNG file.
    EXPECT_FALSE(HoldsAsPng(icon));
    EXPECT_TRUE(HoldsAsPng(Read(kIcons / "png-rgba.ico")));
    EXPECT_FALSE(HoldsAsPng(Read(kIcons / "hotspots.cur")));
}

TEST(IconFile, AnEntrysKeptBytesAreItsOwnWhateverItsByteCountSays) {
    const raster::RgbaImage first = testing::Noise(16, 16, false, 1);
    const raster::RgbaImage second = testing::Noise(8, 8, false, 2);
    // A 32-bit entry with its 1-bit mask. For 16 x 16 the mask is 16 rows of 4 padded bytes, the
    // 64 bytes cut off below.
    const std::string withMask = EncodeBitmapEntry(first, 32);
    const std::string noMask = withMask.substr(0, withMask.size() - 16 * 4);
    const std::string next = EncodeBitmapEntry(second, 32);
    // A 32-bit entry stored without its mask, its byte count true or lying, before another.
    for (const std::uint32_t claimed :
         {static_cast<std::uint32_t>(noMask.size()), std::uint32_t{0}, std::uint32_t{1} << 30}) {
        IconFile file = *ReadIconFile(HandMadeIcon(
            {{16, 32, noMask, claimed}, {8, 32, next, static_cast<std::uint32_t>(next.size())}}));
        // Whatever the count says, the kept payload is exactly the bytes stored for entry 0.
        EXPECT_EQ(file.entries[0].kept->payload, noMask) << claimed;
        // Changing only entry 1 forces a rewrite that must carry entry 0's kept bytes.
        file.entries[1].SetPixels(testing::Noise(8, 8, false, 3));
        const IconFile back = ReadBack(file);
        EXPECT_EQ(back.entries[0].kept->payload, noMask) << claimed;
        // Without its mask, entry 0 still decodes to the original pixels.
        EXPECT_TRUE(back.entries[0].pixels == first) << claimed;
    }
    // A damaged entry whose byte count runs past the end keeps every byte it has, and its
    // directory then says how many.
    const std::string damaged = "\x28\0\0\0garbage that decodes as nothing";
    // The damaged entry claims 5000 bytes but is the last one, with only its own short data after
    // it.
    IconFile cut = *ReadIconFile(HandMadeIcon(
        {{8, 32, next, static_cast<std::uint32_t>(next.size())}, {32, 4, damaged, 5000}}));
    ASSERT_TRUE(cut.entries[1].damaged);
    EXPECT_EQ(cut.entries[1].kept->payload, damaged);
    // Changing entry 0 makes the writer rebuild the directory, so the damaged entry's byte count
    // is written anew.
    cut.entries[0].SetPixels(testing::Noise(8, 8, false, 4));
    const IconFile back = ReadBack(cut);
    EXPECT_EQ(back.entries[1].kept->payload, damaged);
    // The rewritten byte count is the number of bytes actually kept, not the 5000 claimed.
    EXPECT_EQ(
        U32(reinterpret_cast<const std::uint8_t*>(back.entries[1].kept->directory.data()) + 8),
        damaged.size());
}

TEST(IconFile, InvertingPixelsAreMaskedColoursOtherThanBlackBelow32Bits) {
    // Eight by two, all opaque (10, 20, 30), with two pixels then given alpha 0.
    raster::RgbaImage pixels(8, 2, raster::MakeRgba(10, 20, 30, 255));
    pixels.Row(0)[1] = raster::MakeRgba(255, 0, 0, 0);  // inverts
    pixels.Row(0)[2] = raster::MakeRgba(0, 0, 0, 0);    // transparent
    // A four-colour palette holding black, the red of the inverting pixel, the fill colour and
    // white, used for the 4-bit encoding.
    const std::vector<raster::Pixel> palette = {raster::kBlack, raster::MakePixel(255, 0, 0),
                                                raster::MakePixel(10, 20, 30), raster::kWhite};
    for (const int bits : {4, 24, 32}) {
        const std::string data = EncodeBitmapEntry(pixels, bits, palette);
        std::string bytes;
        PutIconDirectory(bytes, 1);
        // One directory record with its data right after it at 6 + 16 = 22, no colour count and
        // one plane.
        PutDirectoryEntry(bytes, 8, 2, 0, 1, bits, static_cast<std::uint32_t>(data.size()), 22);
        const auto file = ReadIconFile(bytes + data);
        ASSERT_TRUE(file) << bits;
        const IconFileEntry& entry = file->entries[0];
        // Below 32 bits, a masked pixel with a colour other than black reads as inverting. At 32
        // bits, alpha carries the transparency and nothing inverts.
        EXPECT_EQ(entry.Inverts(1, 0), bits < 32) << bits;
        // A masked black pixel is plain transparency.
        EXPECT_FALSE(entry.Inverts(2, 0)) << bits;
        EXPECT_FALSE(entry.Inverts(3, 0)) << bits;
        // In every depth, including the red under alpha 0, the pixels read back exactly as
        // encoded.
        EXPECT_TRUE(entry.pixels == pixels) << bits;
    }
}

TEST(IconFile, ClassicIsOne32By32BitmapOf1To24BitsThatTheClassicRulesKeepWhole) {
    const struct {
        const char* file;
        bool classic;
    } cases[] = {
        {"bmp4.ico", true},         {"bmp8.ico", true},
        {"bmp24.ico", true},        {"bmp1.ico", false},  // opaque white
        {"bmp32-alpha.ico", false},                       // 24 x 24
        {"png-rgba.ico", false},    {"pointer.cur", false},
        {"every-kind.ico", false},  {"whole/png-file.ico", false},
    };
    // bmp1.ico fails because it has opaque white, and bmp32-alpha.ico because it is 24 x 24, not
    // 32 x 32.
    for (const auto& c : cases)
        EXPECT_EQ(IsClassic(Read(kIcons / c.file)), c.classic) << c.file;

    const std::vector<raster::RgbaImage> one32 = {
        raster::RgbaImage(32, 32, raster::MakeRgba(1, 2, 3, 255))};
    // A set made from one 32 x 32 picture does not count as classic.
    EXPECT_FALSE(IsClassic(*ReadIconFile(EncodeIconSet(one32))));
    IconFile sixteen = Read(kIcons / "every-kind.ico");
    // Dropping the first three entries leaves the 32 x 32 16-bit entry first, and resize keeps
    // only it.
    sixteen.entries.erase(sixteen.entries.begin(), sixteen.entries.begin() + 3);
    sixteen.entries.resize(1);
    EXPECT_FALSE(IsClassic(ReadBack(sixteen)));  // 32 x 32 at 16 bits

    // Black on transparency, as the editor saves white; then one pixel of opaque white, or one
    // inverting the screen.
    const raster::RgbaImage clear = testing::Picture(32, 32, [](int x, int) {
        // The left half is opaque black and the right half transparent black.
        return x < 16 ? raster::MakeRgba(0, 0, 0, 255) : raster::MakeRgba(0, 0, 0, 0);
    });
    raster::RgbaImage white = clear, inverting = clear;
    white.Row(3)[20] = raster::MakeRgba(255, 255, 255, 255);
    // White under alpha 0 is the inverting case that a bitmap's mask gives.
    inverting.Row(3)[20] = raster::MakeRgba(255, 255, 255, 0);
    const raster::Pixel twoColours[] = {raster::kBlack, raster::kWhite};
    for (const int bits : {1, 4, 8, 24}) {
        // Builds a one-entry 32 x 32 icon at the given depth. Black and white make the palette up
        // to 8 bits, and 24 bits takes none.
        auto icon = [&](const raster::RgbaImage& pixels) {
            const std::span<const raster::Pixel> palette =
                bits <= 8 ? std::span(twoColours) : std::span<const raster::Pixel>();
            const std::string data = EncodeBitmapEntry(pixels, bits, palette);
            return *ReadIconFile(
                HandMadeIcon({{32, bits, data, static_cast<std::uint32_t>(data.size())}}));
        };
        // Only black on transparency is classic at each of the four depths.
        EXPECT_TRUE(IsClassic(icon(clear))) << bits;
        EXPECT_FALSE(IsClassic(icon(white))) << bits;
        EXPECT_FALSE(IsClassic(icon(inverting))) << bits;
    }
}

TEST(IconFile, OtherFilesAndCutDirectoriesAreNotRead) {
    const std::string icon = qv::testing::ReadFile(kIcons / "entries.ico");
    // The header and three directory records of entries.ico, with every entry's data cut off.
    EXPECT_FALSE(ReadIconFile(icon.substr(0, 6 + 16 * 3)));
    // A BMP file is neither an icon nor a PNG.
    EXPECT_FALSE(ReadIconFile(qv::testing::ReadFile(fs::path(QV_FIXTURES) / "bmp" / "pal8.bmp")));
    EXPECT_FALSE(ReadIconFile(""));
    // A PNG file that does not decode.
    const std::string png = qv::testing::ReadFile(kIcons / "whole" / "png-file.ico");
    // Half a PNG file is not read as an icon either.
    EXPECT_FALSE(ReadIconFile(png.substr(0, png.size() / 2)));
}

}  // namespace
}  // namespace qv::picture
