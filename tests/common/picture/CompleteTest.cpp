// Whether JPEG and GIF data is whole before Qt's readers see it, on streams made byte by byte: the
// checks read markers, segments and codes, not the pictures they hold.
#include "common/picture/Complete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::picture {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& text) {
    return {text.begin(), text.end()};
}

// A marker segment: the marker, its length, the payload.
std::string Segment(char code, const std::string& payload) {
    const auto length = payload.size() + 2;
    return std::string{'\xff', code, static_cast<char>(length >> 8), static_cast<char>(length)} +
           payload;
}

const std::string kStart = "\xff\xd8";
const std::string kEnd = "\xff\xd9";
// A frame header (8 bits, 16 x 16) of components 1, 2 and 3.
std::string Frame(char code) {
    return Segment(code,
                   std::string("\x08\x00\x10\x00\x10\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 15));
}
// A scan header of the components named, then coded data with a stuffed byte and a restart.
std::string Scan(const std::string& components) {
    std::string header(1, static_cast<char>(components.size()));
    for (const char id : components)
        header += std::string{id, '\x00'};
    header += std::string("\x00\x3f\x00", 3);
    return Segment('\xda', header) + std::string("\x12\x34\xff\x00\x56\xff\xd0\x78", 8);
}
const std::string kHeader = kStart + Segment('\xe0', "JFIF") + Segment('\xdb', "tables");
const std::string kAll = std::string("\x01\x02\x03", 3);

TEST(JpegComplete, WholeOrLackingOnlyTheEndOfASequentialFrameAllOfWhoseComponentsWereScanned) {
    const struct {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", kHeader + Frame('\xc0') + Scan(kAll) + kEnd, true},
        {"whole, a component a scan",
         kHeader + Frame('\xc1') + Scan("\x01") + Scan("\x02") + Scan("\x03") + kEnd, true},
        {"no end marker after the scan", kHeader + Frame('\xc0') + Scan(kAll), true},
        {"no end marker, components 2 and 3 never scanned", kHeader + Frame('\xc0') + Scan("\x01"),
         false},
        {"no end marker, progressive", kHeader + Frame('\xc2') + Scan(kAll), false},
        {"no scan", kHeader + Frame('\xc0') + kEnd, false},
        {"a scan of a component the frame lacks", kHeader + Frame('\xc0') + Scan("\x07") + kEnd,
         false},
        {"a scan before the frame", kHeader + Scan(kAll) + Frame('\xc0') + kEnd, false},
        {"cut in a segment", (kHeader + Frame('\xc0')).substr(0, 30), false},
        {"an end marker inside a segment, the file cut after it",
         kStart + Segment('\xe1', kStart + kEnd) + Frame('\xc0').substr(0, 6), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegComplete(Of(c.bytes)), c.complete) << c.what;
}

TEST(JpegComplete, StrayBytesBetweenSegmentsAreToldForTheDecoderNotToSeeThem) {
    const std::string frame = Frame('\xc0');
    const std::string stray = std::string("\x00junk\xff\x00", 7);
    const Bytes bytes = Of(kHeader + stray + frame + "\x01\x02\xff\xff" + Scan(kAll) + kEnd);
    std::vector<ByteRun> runs;
    ASSERT_TRUE(JpegComplete(bytes, &runs));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].at, kHeader.size());
    EXPECT_EQ(runs[0].length, stray.size());
    // Fill bytes before a marker are the marker's.
    EXPECT_EQ(runs[1].at, kHeader.size() + stray.size() + frame.size());
    EXPECT_EQ(runs[1].length, 2u);

    runs.clear();
    ASSERT_TRUE(JpegComplete(Of(kHeader + Frame('\xc0') + Scan(kAll) + kEnd), &runs));
    EXPECT_TRUE(runs.empty());
}

// A GIF of 2 x 1 pixels: the codes clear, 1, 2, end at 3 bits, in one sub-block.
const std::string kGifStart = std::string("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13) +
                              std::string(6, '\x40') +
                              std::string("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00\x02", 11);
const std::string kCodes = "\x02\x8c\x0a";

TEST(GifFirstFrameComplete, WholeOnceItsCodesGiveEveryPixelWhateverFollows) {
    const struct {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", kGifStart + kCodes + '\0' + ';', true},
        {"without its terminator", kGifStart + kCodes, true},
        {"a second frame cut", kGifStart + kCodes + '\0' + "\x2c\x00\x00\x00", true},
        {"damage after it", kGifStart + kCodes + "\x37\x99\x99", true},
        {"its codes cut after a pixel", kGifStart + "\x01\x8c", false},
        {"an end code before the second pixel", kGifStart + std::string("\x02\x4c\x01\x00;", 5),
         false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GifFirstFrameComplete(Of(c.bytes)), c.complete) << c.what;
}

}  // namespace
}  // namespace qv::picture
