// The thumbnails of icons and cursors made here: entries from the suite's own icon writer and PNG
// encoder, and 32-bit entries with alpha written out below.
#include "thumbnailer/Thumbnailer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/picture/Fit.h"
#include "common/picture/IconWriter.h"
#include "common/picture/PngEntry.h"
#include "tests/common/Files.h"
#include "tests/common/picture/PngFile.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::thumbnailer {
namespace {

namespace fs = std::filesystem;
using picture::testing::ExpectEveryPixel;
using picture::testing::Picture;
using raster::Alpha;
using raster::MakeRgba;
using raster::RgbaImage;
using raster::RgbaPixel;
using Bytes = std::string;

// Colours varying with every pixel, alpha in 16 x 16 blocks of 0, 85, 170 and 255, and single
// pixels of other alphas.
RgbaImage Pattern(int width, int height) {
    return Picture(width, height, [](int x, int y) {
        const int alpha =
            (x * 7 + y * 13) % 23 == 0 ? (x * 31 + y) % 256 : (x / 16 + y / 16) % 4 * 85;
        return MakeRgba((x * 7 + y * 3) % 256, (x * y) % 256, 255 - x % 256, alpha);
    });
}

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// A 32-bit bitmap entry with the picture's alpha, its AND mask all clear.
Bytes AlphaEntry(const RgbaImage& image) {
    Bytes out;
    for (std::uint32_t field : {40u, static_cast<std::uint32_t>(image.Width()),
                                static_cast<std::uint32_t>(2 * image.Height())})
        Put32(out, field);
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x)
            Put32(out, image.At(x, y));  // blue, green, red, alpha
    }
    out.append(static_cast<std::size_t>((image.Width() + 31) / 32 * 4 * image.Height()), '\0');
    return out;
}

// The entry of the one-entry icon the suite's writer makes (at 4, 8 or 24 bits with its mask,
// by default all clear).
Bytes WriterEntry(const raster::Bitmap& colour, std::vector<std::uint8_t> mask = {}) {
    mask.resize(static_cast<std::size_t>(colour.Width()) * colour.Height());
    return picture::EncodeIcon(picture::Icon{colour, mask}).substr(6 + 16);
}

// An icon (type 1) or cursor (type 2) file of the entries in this order. The directory's sizes
// and depths stay 0: readers take them from the entries; a cursor's hot spot is (5, 7).
Bytes IconFile(const std::vector<Bytes>& entries, unsigned type = 1) {
    Bytes out;
    Put16(out, 0);
    Put16(out, type);
    Put16(out, static_cast<unsigned>(entries.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Bytes& entry : entries) {
        Put32(out, 0);
        Put16(out, type == 2 ? 5 : 1);
        Put16(out, type == 2 ? 7 : 32);
        Put32(out, static_cast<std::uint32_t>(entry.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.size());
    }
    for (const Bytes& entry : entries)
        out += entry;
    return out;
}

std::optional<RgbaImage> Thumbnail(const Bytes& file, int size) {
    const picture::MemorySource source(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    return MakeThumbnail(source, size);
}

// The definition for a picture halved: the average of each 2 x 2 block in linear light (the sRGB
// curve) with premultiplied alpha, back to sRGB, each level rounded half up.
RgbaPixel HalvedPixel(const RgbaImage& source, int x, int y) {
    auto linear = [](int level) {
        const double c = level / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto level = [](double l) {
        const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
        return static_cast<int>(std::floor(255 * c + 0.5 + 1e-7));  // exact halves round up
    };
    double red = 0, green = 0, blue = 0;
    int alphas = 0;
    for (const RgbaPixel p : {source.At(2 * x, 2 * y), source.At(2 * x + 1, 2 * y),
                              source.At(2 * x, 2 * y + 1), source.At(2 * x + 1, 2 * y + 1)}) {
        red += linear(raster::Red(p)) * Alpha(p);
        green += linear(raster::Green(p)) * Alpha(p);
        blue += linear(raster::Blue(p)) * Alpha(p);
        alphas += Alpha(p);
    }
    if (alphas == 0) return 0;
    return MakeRgba(level(red / alphas), level(green / alphas), level(blue / alphas),
                    (alphas + 2) / 4);
}

TEST(Thumbnail, ALargePngEntryIsShrunkByTheFitDefinition) {
    const RgbaImage entry = Pattern(256, 256);
    const auto thumbnail = Thumbnail(IconFile({picture::EncodePng(entry)}), 128);
    ASSERT_TRUE(thumbnail);
    ASSERT_EQ(thumbnail->Width(), 128);
    ASSERT_EQ(thumbnail->Height(), 128);
    ExpectEveryPixel(
        *thumbnail, [&](int x, int y) { return HalvedPixel(entry, x, y); }, "halved");
}

TEST(Thumbnail, EachEntryKindGivesItsPictureAloneWithItsTransparency) {
    // A 16 x 16 icon as the suite's writer makes it: colours, and an AND mask over black
    // (transparent) and over red (which inverts the screen): both transparent in a thumbnail.
    raster::Bitmap colours(16, 16);
    std::vector<std::uint8_t> mask(16 * 16, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            colours.At(x, y) = raster::MakePixel(16 * x, 16 * y, 128);
            if (x < 4) {
                colours.At(x, y) = y < 8 ? raster::kBlack : raster::MakePixel(255, 0, 0);
                mask[static_cast<std::size_t>(y) * 16 + x] = 1;
            }
        }
    }
    const Bytes small = WriterEntry(colours, mask);
    auto smallPixel = [&](int x, int y) {
        return x < 4 ? (colours.At(x, y) & raster::kColourBits) : colours.At(x, y);
    };
    const RgbaImage cursor = Pattern(32, 32), wide = Pattern(32, 16), longer = Pattern(256, 64);

    const struct {
        const char* what;
        Bytes file;
        int size;
        int width, height;  // of the entry
        int factor;
        std::function<RgbaPixel(int, int)> pixel;  // of the entry
    } cases[] = {
        {"16 x 16 icon enlarged 8 times", IconFile({small}), 128, 16, 16, 8, smallPixel},
        {"16 x 16 icon enlarged 6 times", IconFile({small}), 100, 16, 16, 6, smallPixel},
        {"16 x 16 icon at its size", IconFile({small}), 16, 16, 16, 1, smallPixel},
        {"32 x 32 cursor, not 32 x 128", IconFile({AlphaEntry(cursor)}, 2), 128, 32, 32, 4,
         [&](int x, int y) { return cursor.At(x, y); }},
        {"32 x 16 PNG entry, no margins", IconFile({picture::EncodePng(wide)}), 128, 32, 16, 4,
         [&](int x, int y) { return wide.At(x, y); }},
    };
    for (const auto& c : cases) {
        const auto thumbnail = Thumbnail(c.file, c.size);
        ASSERT_TRUE(thumbnail) << c.what;
        ASSERT_EQ(thumbnail->Width(), c.width * c.factor) << c.what;
        ASSERT_EQ(thumbnail->Height(), c.height * c.factor) << c.what;
        ExpectEveryPixel(
            *thumbnail, [&](int x, int y) { return c.pixel(x / c.factor, y / c.factor); }, c.what);
    }

    // A long PNG entry shrunk keeps its shape: 256 x 64 into 128 is 128 x 32.
    const auto shrunk = Thumbnail(IconFile({picture::EncodePng(longer)}), 128);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->Width(), 128);
    EXPECT_EQ(shrunk->Height(), 32);
    ExpectEveryPixel(
        *shrunk, [&](int x, int y) { return HalvedPixel(longer, x, y); }, "long");
}

TEST(Thumbnail, TheLargestEntryWithTheMostColoursIsTaken) {
    const RgbaImage best = Pattern(48, 48);
    const Bytes few = WriterEntry(raster::Bitmap(48, 48, raster::kBlack));  // 4 bits
    const Bytes small = picture::EncodePng(Pattern(32, 32));
    // Only the header of a 64 x 64 entry: the largest, but damaged.
    const Bytes damaged = AlphaEntry(Pattern(64, 64)).substr(0, 40);
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"after smaller entries and one of fewer colours",
         IconFile({WriterEntry(raster::Bitmap(16, 16)), few, small, AlphaEntry(best)})},
        {"before one of fewer colours", IconFile({AlphaEntry(best), few, small})},
        {"after a larger damaged entry", IconFile({small, AlphaEntry(best), damaged})},
        {"in a cursor", IconFile({few, AlphaEntry(best)}, 2)},
    };
    for (const auto& c : cases) {
        const auto thumbnail = Thumbnail(c.file, 48);
        ASSERT_TRUE(thumbnail) << c.what;
        EXPECT_EQ(*thumbnail, best) << c.what;
    }
}

// The program as a file manager runs it, in a folder of its own.
class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("qv-thumbnailer-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "quorvell-thumbnailer");
        std::vector<const char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(a.c_str());
        return RunThumbnailer(static_cast<int>(argv.size()), argv.data());
    }
    std::string In(const std::string& name) const { return (folder_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(Program, WritesAPngWithAlphaOfTheThumbnail) {
    const RgbaImage entry = Pattern(256, 256);
    const Bytes icon = IconFile({picture::EncodePng(entry)});
    qv::testing::WriteFile(In("icon.ico"), icon);
    ASSERT_EQ(Run({"-s", "128", In("icon.ico"), In("thumbnail.png")}), 0);

    const Bytes png = qv::testing::ReadFile(In("thumbnail.png"));
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 6) << "colour type: RGB with alpha";
    EXPECT_EQ(picture::testing::ReadPngRgbaFile(In("thumbnail.png")), Thumbnail(icon, 128));
    EXPECT_EQ(Names(), (std::vector<std::string>{"icon.ico", "thumbnail.png"}));
}

TEST_F(Program, APngFileNamedAsAnIconGetsItsThumbnail) {
    // Many favicons are PNG files named .ico, and file managers type files by their names.
    const RgbaImage picture = Pattern(64, 48);
    qv::testing::WriteFile(In("favicon.ico"), picture::EncodePng(picture));
    ASSERT_EQ(Run({"-s", "32", In("favicon.ico"), In("thumbnail.png")}), 0);
    EXPECT_EQ(picture::testing::ReadPngRgbaFile(In("thumbnail.png")), picture::Fit(picture, 32));
}

TEST_F(Program, BrokenFilesWriteNothing) {
    const Bytes good = IconFile({WriterEntry(raster::Bitmap(16, 16)), AlphaEntry(Pattern(32, 32)),
                                 picture::EncodePng(Pattern(40, 40))});
    Bytes hugeBitmap = AlphaEntry(Pattern(16, 16));
    hugeBitmap[4] = hugeBitmap[5] = hugeBitmap[8] = hugeBitmap[9] = '\xff';  // 65535 x 32767
    Bytes widePng = picture::EncodePng(Pattern(16, 16));
    widePng[16 + 2] = 0x10;  // IHDR: 4112 pixels wide
    Bytes lyingPng = picture::EncodePng(Pattern(16, 16));
    lyingPng.insert(33, Bytes("\x7f\xff\xff\xfftEXtabc", 11));  // a chunk claiming 2 GB
    Bytes offsets = good;
    offsets[6 + 12 + 3] = offsets[6 + 16 + 12 + 3] = offsets[6 + 32 + 12 + 3] = '\x10';

    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", ""},
        {"text", "[Desktop Entry]\n"},
        {"a bitmap", picture::EncodeBitmap(raster::Bitmap(16, 16))},
        {"no entries", IconFile({})},
        {"cut in the directory", good.substr(0, 30)},
        {"cut after the directory", good.substr(0, 6 + 3 * 16)},
        {"cut in the first entry", good.substr(0, 6 + 3 * 16 + 100)},
        {"offsets beyond the end", offsets},
        {"an entry claiming 65535 x 32767 pixels", IconFile({hugeBitmap})},
        {"a PNG entry claiming 4112 pixels a side", IconFile({widePng})},
        {"a PNG chunk claiming 2 GB", IconFile({lyingPng})},
        {"a PNG file 4097 pixels wide", picture::EncodePng(Pattern(4097, 1))},
    };
    for (const auto& c : cases) {
        qv::testing::WriteFile(In("broken.ico"), c.file);
        EXPECT_EQ(Run({"-s", "128", In("broken.ico"), In("thumbnail.png")}), 1) << c.what;
        EXPECT_EQ(Names(), (std::vector<std::string>{"broken.ico"})) << c.what;
    }
    fs::create_directory(In("folder.ico"));
    EXPECT_EQ(Run({"-s", "128", In("folder.ico"), In("thumbnail.png")}), 1);
    EXPECT_EQ(Run({"-s", "128", In("missing.ico"), In("thumbnail.png")}), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"broken.ico", "folder.ico"}));
}

TEST_F(Program, AnOutputMadeEmptyBeforehandIsFilledForTheDescriptorItsMakerHolds) {
    // Such a caller reads the thumbnail through its own descriptor, which a rename would leave
    // on the empty file.
    qv::testing::WriteFile(In("icon.ico"), IconFile({AlphaEntry(Pattern(32, 32))}));
    qv::testing::WriteFile(In("broken.ico"), "\0\0\1\0\1\0");
    for (const char* input : {"icon.ico", "broken.ico"}) {
        qv::testing::WriteFile(In("placeholder.png"), "");
        const int held = ::open(In("placeholder.png").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        const int status = Run({"-s", "64", In(input), In("placeholder.png")});
        Bytes seen(1 << 16, '\0');
        const ssize_t n = ::pread(held, seen.data(), seen.size(), 0);
        ::close(held);
        ASSERT_GE(n, 0);
        seen.resize(static_cast<std::size_t>(n));
        EXPECT_EQ(seen, qv::testing::ReadFile(In("placeholder.png"))) << input;
        if (std::string(input) == "icon.ico") {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(picture::testing::ReadPngRgbaFile(In("placeholder.png")),
                      picture::Fit(Pattern(32, 32), 64));
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(seen.empty()) << "the placeholder stays empty";
        }
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"broken.ico", "icon.ico", "placeholder.png"}));
}

TEST_F(Program, AnOlderFileIsReplacedWholeAndAnUnwritableOutputReported) {
    qv::testing::WriteFile(In("icon.ico"), IconFile({AlphaEntry(Pattern(32, 32))}));
    qv::testing::WriteFile(In("thumbnail.png"), Bytes(100000, 'x'));
    ASSERT_EQ(Run({"-s", "32", In("icon.ico"), In("thumbnail.png")}), 0);
    EXPECT_EQ(picture::testing::ReadPngRgbaFile(In("thumbnail.png")), Pattern(32, 32));

    EXPECT_EQ(Run({"-s", "32", In("icon.ico"), In("missing/thumbnail.png")}), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"icon.ico", "thumbnail.png"}));
}

TEST_F(Program, AnOutputThatIsNoRegularFileIsWrittenIntoOrRefusedButNeverReplaced) {
    // Large enough that the thumbnail does not fit in a pipe's buffer at once.
    const Bytes icon = IconFile({picture::EncodePng(picture::testing::Noise(256, 256, false, 7))});
    qv::testing::WriteFile(In("icon.ico"), icon);
    ASSERT_EQ(::mkfifo(In("pipe.png").c_str(), 0600), 0);

    // No reader: refused at once rather than waited for.
    EXPECT_EQ(Run({"-s", "256", In("icon.ico"), In("pipe.png")}), 3);
    EXPECT_TRUE(fs::is_fifo(In("pipe.png")));

    // A reader takes the whole thumbnail through the pipe.
    const int reader = ::open(In("pipe.png").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Bytes received;
    std::atomic<bool> finished = false;
    std::thread reading([&] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 && finished) {
                break;  // the writer has closed its end
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    });
    const int status = Run({"-s", "256", In("icon.ico"), In("pipe.png")});
    finished = true;
    reading.join();
    ::close(reader);
    EXPECT_EQ(status, 0);
    ASSERT_GT(received.size(), std::size_t{1} << 16);
    EXPECT_EQ(picture::DecodePngRgba(std::span(
                  reinterpret_cast<const std::uint8_t*>(received.data()), received.size())),
              Thumbnail(icon, 256));
    EXPECT_TRUE(fs::is_fifo(In("pipe.png")));
    EXPECT_EQ(Names(), (std::vector<std::string>{"icon.ico", "pipe.png"}));
}

TEST_F(Program, InputThatIsNoRegularFileIsRefusedAtOnceAndAGoneReaderIsAFailedWrite) {
    // A FIFO no writer ever opens: opening it to read would wait for one.
    ASSERT_EQ(::mkfifo(In("pipe.ico").c_str(), 0600), 0);
    EXPECT_EQ(Run({"-s", "64", In("pipe.ico"), In("thumbnail.png")}), 1);
    EXPECT_EQ(Run({"-s", "64", "/dev/zero", In("thumbnail.png")}), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"pipe.ico"}));

    // The output pipe's reader reads a little, then goes: the rest cannot be written.
    const Bytes icon = IconFile({picture::EncodePng(picture::testing::Noise(256, 256, false, 9))});
    qv::testing::WriteFile(In("icon.ico"), icon);
    ASSERT_EQ(::mkfifo(In("out.png").c_str(), 0600), 0);
    const int reader = ::open(In("out.png").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::thread reading([reader] {
        char buffer[100];
        while (::read(reader, buffer, sizeof buffer) <= 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ::close(reader);
    });
    const int status = Run({"-s", "256", In("icon.ico"), In("out.png")});
    reading.join();
    EXPECT_EQ(status, 3);
}

TEST_F(Program, HelpPrintsTheUsage) {
    ::testing::internal::CaptureStdout();
    const int status = Run({"--help"});
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed.rfind("usage: quorvell-thumbnailer -s SIZE INPUT OUTPUT\n", 0), 0u)
        << printed;
}

TEST_F(Program, WrongArgumentsAreRefused) {
    qv::testing::WriteFile(In("icon.ico"), IconFile({AlphaEntry(Pattern(32, 32))}));
    const std::string icon = In("icon.ico"), out = In("out.png");
    const std::vector<std::string> cases[] = {
        {},
        {"-s", "128", icon},
        {"-s", "128", icon, out, out},
        {"--size", "128", icon, out},
        {icon, out, "-s", "128"},
        {"-s", "0", icon, out},
        {"-s", "-128", icon, out},
        {"-s", "4097", icon, out},
        {"-s", "128px", icon, out},
        {"-s", "", icon, out},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(Run(arguments), 2) << ::testing::PrintToString(arguments);
    EXPECT_EQ(Names(), (std::vector<std::string>{"icon.ico"}));
    // The largest size is taken: what follows is the input's fault.
    EXPECT_EQ(Run({"-s", "4096", In("missing.ico"), out}), 1);
}

}  // namespace
}  // namespace qv::thumbnailer
