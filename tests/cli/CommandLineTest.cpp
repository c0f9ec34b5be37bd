// The command line's rules: exit status, messages, files never replaced without --force, a batch
// going on past a bad picture, the same bytes on every run.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/picture/IconFile.h"
#include "common/picture/PngEntry.h"
#include "common/ui/QtPictureReader.h"
#include "tests/common/Files.h"

namespace qv::cli {
namespace {

namespace fs = std::filesystem;

// The fixture files are read from under the folder named by QV_FIXTURES.
const fs::path kFixtures = QV_FIXTURES;

// Views a string's bytes as unsigned bytes without copying. The span is only valid while the
// string lives, so callers use it within the same expression.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What a run printed and returned.
struct Outcome {
    int status;
    std::string out, err;
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test gets its own folder, named by process id and test name. It is removed first,
        // so leftovers of an earlier run cannot change the result, and removed again in TearDown.
        folder_ = fs::temp_directory_path() /
                  ("qv-cli-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string In(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the command line in this process with "quorvell" as the program name. Standard output
    // and error go to temporary files, which are read back after the run.
    Outcome Quorvell(const std::vector<std::string>& arguments) {
        QStringList list{"quorvell"};
        for (const std::string& a : arguments)
            list << QString::fromStdString(a);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = RunCommandLine(list, reader_, out, err, false);
        return {status, Contents(out), Contents(err)};
    }

    // Flushing before the rewind puts buffered writes into the file. Reading stops when fread
    // returns 0, and closing a tmpfile deletes it.
    static std::string Contents(std::FILE* file) {
        std::fflush(file);
        std::rewind(file);
        std::string text;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
        return text;
    }

    // A picture with alpha, as a PNG file in the test's folder.
    std::string Picture(const std::string& name, int width, int height) {
        // Colour varies with x and y, and every pixel whose x+y divides by 3 is transparent. For
        // example (1,2) is clear and (1,1) opaque, so lost alpha or moved pixels show in the
        // output.
        raster::RgbaImage pixels(width, height, 0);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.Row(y)[x] = raster::MakeRgba(x * 255 / width, y * 255 / height, 90,
                                                    (x + y) % 3 == 0 ? 0 : 255);
        }
        qv::testing::WriteFile(In(name), picture::EncodePng(pixels));
        return In(name);
    }

    fs::path folder_;
    ui::QtPictureReader reader_;
};

TEST_F(CommandLineTest, UsageErrorsAreRefusedWithStatusTwoAndNothingWritten) {
    const std::string picture = Picture("logo.png", 40, 40);
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{}, "name a subcommand"},
        {{"resize"}, "resize: no such subcommand"},
        {{"convert", picture}, "name the pictures and the output"},
        {{"convert", picture, "-o", In("out")}, "--to is needed"},
        {{"convert", picture, "-o", In("out.ico"), "--to", "gif"}, "--to gif: no such kind"},
        {{"convert", picture, "-o", In("out.cur")}, "--to cur: not yet"},
        {{"convert", picture, picture, "-o", In("many")}, "--to is needed to write into a folder"},
        {{"convert", picture, "-o", In("out.ico"), "--sizes", "16,300"}, "size 300"},
        {{"convert", picture, "-o", In("out.ico"), "--sizes", "big"}, "not a list of sizes"},
        {{"convert", picture, "-o", In("out.png"), "--sizes", "16"}, "size 16"},
        {{"convert", picture, "-o", In("out.ico"), "--colour"}, "Unknown option"},
        {{"info"}, "name the files"},
        {{"app-icons", picture, "-o", In("set")}, "name the folder (-o DIR) and the icon"},
        {{"app-icons", picture, "-o", In("set"), "--name", "../up"}, "a name, not a path"},
        {{"app-icons", picture, "-o", In("set"), "--name", "a", "--for", "amiga"},
         "--for amiga: no such platform"},
        {{"app-icons", picture, "-o", In("set"), "--name", "a", "--background", "red"},
         "not #RRGGBB"},
    };
    // Every case must exit with 2, name its reason on standard error and print nothing on standard
    // output.
    for (const auto& c : cases) {
        const Outcome run = Quorvell(c.arguments);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.said;
    }
    // Only the picture made for the cases.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
    EXPECT_EQ(Quorvell({"--version"}).out, "quorvell 0.1\n");
    // Help is asked for on its own and after each subcommand. Each must exit with 0 and print the
    // usage on standard output.
    for (const char* what : {"--help", "convert", "info", "app-icons"}) {
        const Outcome help =
            std::string(what) == "--help" ? Quorvell({what}) : Quorvell({what, "--help"});
        EXPECT_EQ(help.status, 0) << what;
        EXPECT_NE(help.out.find("usage: quorvell"), std::string::npos) << what;
    }
}

TEST_F(CommandLineTest, ConvertWritesEachKindAndNeverReplacesAFileWithoutForce) {
    const std::string picture = Picture("logo.png", 40, 30);
    // With no --to, the kind comes from the .ico extension.
    EXPECT_EQ(Quorvell({"convert", picture, "-o", In("logo.ico")}).status, 0);
    const auto icon = picture::ReadIconFile(qv::testing::ReadFile(In("logo.ico")));
    ASSERT_TRUE(icon);
    std::vector<int> sides;
    for (const auto& entry : icon->entries)
        sides.push_back(entry.width);
    EXPECT_EQ(sides, (std::vector<int>{32, 24, 16}));  // up to the longer side, largest first

    // The name "few" has no extension, so --to ico gives the kind. --sizes 16,48 gives exactly two
    // entries, even though 48 is larger than the 40-pixel picture.
    EXPECT_EQ(
        Quorvell({"convert", picture, "-o", In("few"), "--to", "ico", "--sizes", "16,48"}).status,
        0);
    EXPECT_EQ(picture::ReadIconFile(qv::testing::ReadFile(In("few")))->entries.size(), 2u);

    EXPECT_EQ(Quorvell({"convert", picture, "-o", In("copy.png")}).status, 0);
    // A PNG file has "PNG" at bytes 1 to 3, and a BMP file starts with "BM". The upper-case .BMP
    // extension is still recognised.
    EXPECT_EQ(qv::testing::ReadFile(In("copy.png")).substr(1, 3), "PNG");
    EXPECT_EQ(Quorvell({"convert", picture, "-o", In("flat.BMP")}).status, 0);
    EXPECT_EQ(qv::testing::ReadFile(In("flat.BMP")).substr(0, 2), "BM");

    // An existing file stays unless --force; the same pictures give the same bytes.
    const std::string first = qv::testing::ReadFile(In("logo.ico"));
    qv::testing::WriteFile(In("logo.ico"), "mine");
    // The refusal exits with 1 and leaves "mine" in place. With --force the file gets back exactly
    // the first run's bytes.
    const Outcome refused = Quorvell({"convert", picture, "-o", In("logo.ico")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, In("logo.ico") + ": exists already (use --force to replace it)\n");
    EXPECT_EQ(qv::testing::ReadFile(In("logo.ico")), "mine");
    EXPECT_EQ(Quorvell({"convert", picture, "-o", In("logo.ico"), "--force"}).status, 0);
    EXPECT_EQ(qv::testing::ReadFile(In("logo.ico")), first);
}

TEST_F(CommandLineTest, ABatchGoesOnPastBadPicturesAndNamesEachWithItsReason) {
    std::vector<std::string> arguments = {"convert"};
    for (const char* name : {"p0.png", "p1.png", "p2.png", "p3.png", "p4.png", "p5.png"})
        arguments.push_back(Picture(name, 20 + static_cast<int>(arguments.size()), 20));
    // The first 50 bytes of p0 make a PNG that is cut short.
    qv::testing::WriteFile(In("cut.png"), qv::testing::ReadFile(In("p0.png")).substr(0, 50));
    arguments.push_back(In("cut.png"));
    arguments.push_back(In("missing.png"));
    arguments.push_back((kFixtures / "ico" / "hotspots.cur").string());
    fs::create_directory(In("again"));
    // This file maps to the same output, icons/p1.ico, as p1.png. The second one is refused,
    // naming the first as its source.
    arguments.push_back((folder_ / "again" / "p1.png").string());  // the same name as p1.png
    fs::copy_file(In("p1.png"), In("again/p1.png"));
    arguments.insert(arguments.end(), {"-o", In("icons"), "--to", "ico"});

    const Outcome run = Quorvell(arguments);
    // Status 1 reports the failures, yet every readable picture is still written. That is seven
    // files: six pictures and the cursor. The messages follow the order of the arguments.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              In("cut.png") +
                  ": The file is damaged, cut short, or stored in a way that cannot be read.\n" +
                  In("missing.png") +
                  ": It cannot be read: it is missing, no regular file, or not readable.\n" +
                  In("icons/p1.ico") + ": written from " + In("p1.png") +
                  " already (use --force)\n");
    for (const char* name : {"p0", "p1", "p2", "p3", "p4", "p5", "hotspots"})
        EXPECT_TRUE(fs::is_regular_file(folder_ / "icons" / (std::string(name) + ".ico"))) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(In("icons")), fs::directory_iterator()), 7);

    // Again, every file the same.
    const std::string p3 = qv::testing::ReadFile(In("icons/p3.ico"));
    arguments.push_back("--force");
    // Even with --force the run still exits with 1, because the cut and missing files fail again.
    EXPECT_EQ(Quorvell(arguments).status, 1);
    EXPECT_EQ(qv::testing::ReadFile(In("icons/p3.ico")), p3);

    // A folder that cannot be made: told before any work.
    qv::testing::WriteFile(In("plain"), "a file");
    // "plain" is a file, so plain/icons cannot be made. The only message is for the folder, with
    // none for each picture.
    const Outcome blocked =
        Quorvell({"convert", In("p0.png"), In("p1.png"), "-o", In("plain/icons"), "--to", "png"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_EQ(blocked.err, In("plain/icons") + ": the folder cannot be written\n");
}

TEST_F(CommandLineTest, ConvertTakesAppleIconsOfTheFormatsBeforePngEntries) {
    const struct {
        const char* name;
        int side;  // of the largest entry, which is taken
    } cases[] = {{"old-16.icns", 16}, {"old-16-32.icns", 32}};
    for (const auto& c : cases) {
        const fs::path old = kFixtures / "icns" / c.name;
        // --force lets each case overwrite old.png. Each result is compared with the PNG stored
        // beside its fixture.
        EXPECT_EQ(Quorvell({"convert", old.string(), "-o", In("old.png"), "--force"}).status, 0);
        const auto written = picture::DecodePngRgba(Bytes(qv::testing::ReadFile(In("old.png"))));
        const auto expected =
            picture::DecodePngRgba(Bytes(qv::testing::ReadFile(old.string() + ".png")));
        ASSERT_TRUE(written) << c.name;
        ASSERT_TRUE(expected) << c.name;
        ASSERT_EQ(written->Width(), c.side) << c.name;
        ASSERT_EQ(written->Height(), c.side) << c.name;
        // Qt's reader puts the mask on premultiplied: a colour under half alpha may be a level
        // off, one under none is gone.
        for (int y = 0; y < c.side; ++y) {
            for (int x = 0; x < c.side; ++x) {
                const raster::RgbaPixel w = written->At(x, y), e = expected->At(x, y);
                ASSERT_EQ(raster::Alpha(w), raster::Alpha(e)) << c.name << " " << x << "," << y;
                // Where alpha is zero, the colour is not compared.
                if (raster::Alpha(e) == 0) continue;
                // The bytes at shifts 0, 8 and 16 may each differ by at most one level. Alpha is
                // compared exactly above.
                for (const int shift : {0, 8, 16}) {
                    ASSERT_LE(std::abs(static_cast<int>((w >> shift & 0xff) - (e >> shift & 0xff))),
                              1)
                        << c.name << " " << x << "," << y;
                }
            }
        }
    }

    // Blocks that do not walk whole stay refused as damaged, not handed to Qt's reader.
    const std::string bytes = qv::testing::ReadFile((kFixtures / "icns" / "old-16.icns").string());
    // Dropping the last byte leaves the last block short of its length.
    qv::testing::WriteFile(In("cut.icns"), bytes.substr(0, bytes.size() - 1));
    const Outcome cut = Quorvell({"convert", In("cut.icns"), "-o", In("cut.png")});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, In("cut.icns") +
                           ": The file is damaged, cut short, or stored in a way that cannot be "
                           "read.\n");
}

TEST_F(CommandLineTest, InfoPrintsALineForEachPictureInEachFile) {
    const std::string picture = Picture("logo.png", 40, 30);
    const std::string bitmap = (kFixtures / "bmp" / "pal8.bmp").string();
    // Output is one tab-separated line per picture. The cursor gives two lines, for its entries 0
    // and 1, and the PNG and the BMP one each. The missing file goes to standard error and makes
    // the status 1, while the other files are still listed.
    const Outcome run = Quorvell(
        {"info", (kFixtures / "ico" / "hotspots.cur").string(), picture, bitmap, In("none.png")});
    EXPECT_EQ(run.status, 1);
    const std::string cursor = (kFixtures / "ico" / "hotspots.cur").string();
    EXPECT_EQ(run.out, cursor + "\tcursor\t0\t32\t32\t4\t5,7\t0\t-\n" + cursor +
                           "\tcursor\t1\t48\t48\t32\t40,2\t0\t-\n" + picture +
                           "\tpng\t0\t40\t30\tpng\t-\t0\t-\n" + bitmap +
                           "\tpicture\t0\t37\t35\t-\t-\t0\t-\n");
    EXPECT_EQ(
        run.err,
        In("none.png") + ": It cannot be read: it is missing, no regular file, or not readable.\n");
}

TEST_F(CommandLineTest, AppIconsWritesEveryPlatformsFilesOfADrawingAndReplacesNoneWithoutForce) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
        "<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#2a7\"/></svg>";
    qv::testing::WriteFile(In("logo.svg"), svg);
    const Outcome run = Quorvell({"app-icons", In("logo.svg"), "-o", In("set"), "--name", "logo"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Standard output is the same text as the links.html file that was written.
    EXPECT_EQ(run.out, qv::testing::ReadFile(In("set/web/links.html")));
    EXPECT_NE(run.out.find("<link rel=\"manifest\" href=\"/manifest.webmanifest\">"),
              std::string::npos);
    // The drawing itself where a platform takes one.
    EXPECT_EQ(qv::testing::ReadFile(In("set/web/icon.svg")), svg);
    EXPECT_EQ(qv::testing::ReadFile(In("set/hicolor/scalable/apps/logo.svg")), svg);
    // Qt's own reader takes every entry of the Apple icon.
    QImageReader icns(QString::fromStdString(In("set/logo.icns")));
    std::vector<int> sides;
    for (int i = 0; i < icns.imageCount(); ++i) {
        ASSERT_TRUE(icns.jumpToImage(i));
        const QImage entry = icns.read();
        ASSERT_FALSE(entry.isNull()) << i;
        EXPECT_EQ(entry.width(), entry.height());
        sides.push_back(entry.width());
        EXPECT_EQ(qAlpha(entry.pixel(0, 0)), 0) << i;  // the corner outside the circle
    }
    // Duplicate sides are removed, so only the set of sides present is checked.
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{16, 32, 64, 128, 256, 512, 1024}));
    // The web manifest names the program and its two PNG icons.
    const QJsonObject manifest =
        QJsonDocument::fromJson(
            QByteArray::fromStdString(qv::testing::ReadFile(In("set/web/manifest.webmanifest"))))
            .object();
    EXPECT_EQ(manifest["name"].toString(), "logo");
    ASSERT_EQ(manifest["icons"].toArray().size(), 2);
    EXPECT_EQ(manifest["icons"].toArray()[1].toObject()["src"].toString(), "icon-512.png");
    EXPECT_EQ(QImage(QString::fromStdString(In("set/web/icon-512.png"))).width(), 512);

    // One target there already: nothing is written without --force.
    const std::string touch = qv::testing::ReadFile(In("set/web/apple-touch-icon.png"));
    // With hicolor removed and logo.ico holding "mine", hicolor still being absent afterwards
    // shows the refusal came before any writing.
    fs::remove_all(In("set/hicolor"));
    qv::testing::WriteFile(In("set/logo.ico"), "mine");
    const Outcome refused = Quorvell(
        {"app-icons", In("logo.svg"), "-o", In("set"), "--name", "logo", "--for", "windows,linux"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, In("set/logo.ico") + ": exists already (use --force to replace it)\n");
    EXPECT_FALSE(fs::exists(In("set/hicolor")));
    EXPECT_EQ(Quorvell({"app-icons", In("logo.svg"), "-o", In("set"), "--name", "logo", "--for",
                        "windows,linux", "--force"})
                  .status,
              0);
    EXPECT_TRUE(fs::is_regular_file(In("set/hicolor/512x512/apps/logo.png")));
    EXPECT_NE(qv::testing::ReadFile(In("set/logo.ico")), "mine");
    // The web files are not among --for windows,linux, and apple-touch-icon.png still holds its
    // earlier bytes.
    EXPECT_EQ(qv::testing::ReadFile(In("set/web/apple-touch-icon.png")), touch);

    // Too small a picture says why.
    const std::string tiny = Picture("tiny.png", 12, 8);
    // A 12 by 8 picture is refused because it is smaller than 16 pixels.
    const Outcome small = Quorvell({"app-icons", tiny, "-o", In("tiny"), "--name", "tiny"});
    EXPECT_EQ(small.status, 1);
    EXPECT_EQ(small.err, tiny + ": The picture is smaller than 16 pixels.\n");
}

}  // namespace
}  // namespace qv::cli

int main(int argc, char** argv) {
    // Qt uses the offscreen platform, so the tests need no display. The application object exists
    // before any test runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
