/*
 * Tests MakeAppIcons, which turns one RGBA picture and a request (name, platforms, background,
 * optional SVG) into the icon files for Windows, Mac, the web and Linux plus the web's link tags.
 * The helpers fit the picture once at every side with FitCentred, read ICO entries back through
 * ReadIconEntries and DecodeIconEntryRgba, and decode PNGs, so each written file can be compared
 * pixel for pixel with the fitted pictures. The other tests pin the file order and its filtering
 * by platform, the manifest and link text, byte-for-byte repeatability, and the refusals of small
 * pictures and unusable names.
 */
#include "common/picture/AppIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/picture/Icns.h"
#include "common/picture/IcoReader.h"
#include "common/picture/PngEntry.h"
#include "tests/common/picture/RgbaPictures.h"

namespace qv::picture {
namespace {

using testing::Picture;

// Opaque, partly transparent and transparent parts, wider than high so that every size has
// transparent margins.
raster::RgbaImage Logo(int width, int height) {
    // Three regions, tested in order: a central disc that is opaque with colours varying by
    // position, a top band of partial alpha, and transparency everywhere else.
    return Picture(width, height, [&](int x, int y) {
        const int dx = 2 * x - width, dy = 2 * y - height;
        // Doubled offsets keep the test in integers. It reduces to a distance from the centre
        // below height/(2*sqrt 2), so for a height of 40 the bound is 800 and the disc's radius is
        // about 14 pixels.
        if (dx * dx + dy * dy < height * height / 2)
            return raster::MakeRgba(x % 256, y % 256, 90, 255);
        // Outside the disc, the top quarter is a green band whose alpha rises with x. It runs from
        // 0 at the left edge to 250 at x = 59 of 60, so partial alpha reaches every fitted size.
        if (y < height / 4) return raster::MakeRgba(20, 200, 40, 255 * x / width);
        return raster::MakeRgba(0, 0, 0, 0);
    });
}

// Views the string's storage as unsigned bytes without copying, so the span is valid only while
// the string lives and is unchanged.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The paths are kept in the order MakeAppIcons produced them, so comparing vectors checks the
// order as well as the set.
std::vector<std::string> Paths(const AppIcons& icons) {
    std::vector<std::string> paths;
    for (const AppIconFile& file : icons.files)
        paths.push_back(file.path);
    return paths;
}

// The result is a reference into icons.files and is valid only while icons lives. A missing path
// throws, which fails the test instead of comparing against an empty string.
const std::string& FileOf(const AppIcons& icons, const std::string& path) {
    const auto file = std::find_if(icons.files.begin(), icons.files.end(),
                                   [&](const AppIconFile& f) { return f.path == path; });
    if (file == icons.files.end()) throw std::runtime_error("no file " + path);
    return file->bytes;
}

// Every side of every platform, fitted in one pass as the set is.
std::map<int, raster::RgbaImage> Fitted(const raster::RgbaImage& picture) {
    const std::vector<int> sides = {16, 22, 24, 32, 48, 64, 128, 180, 192, 256, 512, 1024};
    // FitCentred returns one image per requested side, in the order of sides. The loop below
    // relies on that order to pair each image with its side.
    const std::vector<raster::RgbaImage> fitted = FitCentred(RgbaView::Of(picture), sides);
    std::map<int, raster::RgbaImage> bySide;
    for (std::size_t i = 0; i < sides.size(); ++i)
        bySide[sides[i]] = fitted[i];
    return bySide;
}

// The entries of an icon file, with their pixels, by side.
std::map<int, raster::RgbaImage> IconEntries(const std::string& bytes) {
    // Each entry must be square and 32-bit, and only the 256 side may be stored as PNG. Entries
    // are keyed by width, so a repeated side overwrites the earlier one and makes the callers'
    // size checks fall short.
    const MemorySource source(Bytes(bytes));
    std::map<int, raster::RgbaImage> entries;
    for (const IconEntry& entry : ReadIconEntries(source)) {
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bits, 32);
        EXPECT_EQ(entry.png, entry.width == 256);
        entries[entry.width] = *DecodeIconEntryRgba(source, entry);
    }
    return entries;
}

// A minimal SVG document that must reach both SVG paths byte for byte.
const char kSvg[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 3 2\"/>";

TEST(MakeAppIcons, MakesEveryPlatformsFilesInAFixedOrder) {
    const raster::RgbaImage logo = Logo(60, 40);
    const std::vector<std::string> withSvg = {
        "Tool.ico",
        "Tool.icns",
        "web/favicon.ico",
        "web/icon.svg",
        "web/apple-touch-icon.png",
        "web/icon-192.png",
        "web/icon-512.png",
        "web/manifest.webmanifest",
        "web/links.html",
        "hicolor/16x16/apps/Tool.png",
        "hicolor/22x22/apps/Tool.png",
        "hicolor/24x24/apps/Tool.png",
        "hicolor/32x32/apps/Tool.png",
        "hicolor/48x48/apps/Tool.png",
        "hicolor/64x64/apps/Tool.png",
        "hicolor/128x128/apps/Tool.png",
        "hicolor/256x256/apps/Tool.png",
        "hicolor/512x512/apps/Tool.png",
        "hicolor/scalable/apps/Tool.svg",
    };
    // Designated initialisers leave the other request fields at their defaults; here that includes
    // the platforms, and the result lists every platform's files.
    const AppIcons svg = MakeAppIcons(RgbaView::Of(logo), {.name = "Tool", .svg = kSvg});
    EXPECT_EQ(svg.refusal, "");
    EXPECT_EQ(Paths(svg), withSvg);
    EXPECT_EQ(FileOf(svg, "web/icon.svg"), kSvg);
    EXPECT_EQ(FileOf(svg, "hicolor/scalable/apps/Tool.svg"), kSvg);

    std::vector<std::string> withoutSvg = withSvg;
    // Without an SVG, exactly the two ".svg" paths disappear. Every other file, links.html
    // included, stays in the same order.
    std::erase_if(withoutSvg, [](const std::string& path) { return path.ends_with(".svg"); });
    EXPECT_EQ(Paths(MakeAppIcons(RgbaView::Of(logo), {.name = "Tool"})), withoutSvg);

    // Each platform's files, in the same order.
    const std::pair<Platform, bool (*)(const std::string&)> owners[] = {
        {Platform::Windows, [](const std::string& path) { return path == "Tool.ico"; }},
        {Platform::Mac, [](const std::string& path) { return path == "Tool.icns"; }},
        {Platform::Web, [](const std::string& path) { return path.starts_with("web/"); }},
        {Platform::Linux, [](const std::string& path) { return path.starts_with("hicolor/"); }},
    };
    // These are the four single platforms and two combined masks. The expected list filters
    // withoutSvg, so a combined mask must give the union in the one global order, not grouped by
    // platform.
    for (const Platform platforms :
         {Platform::Windows, Platform::Mac, Platform::Web, Platform::Linux,
          Platform::Windows | Platform::Linux, Platform::Mac | Platform::Web}) {
        std::vector<std::string> expected;
        for (const std::string& path : withoutSvg) {
            if (std::any_of(std::begin(owners), std::end(owners), [&](const auto& owner) {
                    // A path is expected when any platform in the mask owns it, and Has tests one
                    // flag of the combined mask.
                    return Has(platforms, owner.first) && owner.second(path);
                })) {
                expected.push_back(path);
            }
        }
        // On failure the mask is printed as its integer value.
        EXPECT_EQ(Paths(MakeAppIcons(RgbaView::Of(logo), {.name = "Tool", .platforms = platforms})),
                  expected)
            << static_cast<int>(platforms);
    }
}

// Windows ICO and web favicon entries, every hicolor and web PNG, and the ICNS's largest entry
// must each equal the fitted image of their side exactly, alpha included. Sizes written as PNG in
// several files must be the same bytes.
TEST(MakeAppIcons, EveryFileHoldsTheFittedPixelsOfItsSizesWithTheirAlpha) {
    const raster::RgbaImage logo = Logo(300, 200);
    const auto fitted = Fitted(logo);
    const AppIcons icons = MakeAppIcons(RgbaView::Of(logo), {.name = "Tool"});
    ASSERT_EQ(icons.refusal, "");

    const auto windows = IconEntries(FileOf(icons, "Tool.ico"));
    // The Windows file holds seven sides, 16 to 256. The map would shrink if a side were written
    // twice.
    EXPECT_EQ(windows.size(), 7u);
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(windows.at(side) == fitted.at(side)) << side;
    const auto favicon = IconEntries(FileOf(icons, "web/favicon.ico"));
    // The favicon holds only the 16, 32 and 48 sides.
    EXPECT_EQ(favicon.size(), 3u);
    for (const int side : {16, 32, 48})
        EXPECT_TRUE(favicon.at(side) == fitted.at(side)) << side;

    auto png = [&](const std::string& path, int side) {
        const auto decoded = DecodePngRgba(Bytes(FileOf(icons, path)));
        // The && short-circuits, so a failed decode is reported rather than dereferenced.
        EXPECT_TRUE(decoded && *decoded == fitted.at(side)) << path;
    };
    // The hicolor set has no 180, 192 or 1024 side; those appear only in the web and Mac files.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        png("hicolor/" + std::to_string(side) + "x" + std::to_string(side) + "/apps/Tool.png",
            side);
    }
    png("web/icon-192.png", 192);
    png("web/icon-512.png", 512);

    const std::string& icns = FileOf(icons, "Tool.icns");
    // The ICNS's largest PNG entry must be the 1024 fitting, a side no other file holds.
    const IcnsPngRead largest = LargestIcnsPng(Bytes(icns));
    ASSERT_TRUE(largest.entry);
    EXPECT_TRUE(*DecodePngRgba(largest.entry->png) == fitted.at(1024));
    // A size written as PNG in several files is the same bytes in each.
    for (const int side : {16, 32, 64, 128, 256, 512}) {
        const std::string& hicolor = FileOf(icons, "hicolor/" + std::to_string(side) + "x" +
                                                       std::to_string(side) + "/apps/Tool.png");
        // This is a plain byte search: the hicolor PNG of each side must appear unchanged inside
        // the ICNS file.
        EXPECT_NE(icns.find(hicolor), std::string::npos) << side;
    }
    // The ICO's 256 PNG entry is the same bytes as the hicolor 256 file, and the 512 web icon is
    // the same file as the hicolor one.
    EXPECT_NE(FileOf(icons, "Tool.ico").find(FileOf(icons, "hicolor/256x256/apps/Tool.png")),
              std::string::npos);
    EXPECT_EQ(FileOf(icons, "web/icon-512.png"), FileOf(icons, "hicolor/512x512/apps/Tool.png"));
}

// The 180 fitting is composited over the request's background, with white and a blue tested. Every
// decoded pixel must equal SourceOver of the fitted pixel and the background.
TEST(MakeAppIcons, TheAppleTouchIconIsOpaqueOverTheBackground) {
    const raster::RgbaImage logo = Logo(300, 200);
    const raster::RgbaImage touch = Fitted(logo).at(180);
    for (const raster::Pixel background : {raster::kWhite, raster::MakePixel(10, 120, 230)}) {
        const AppIcons icons =
            MakeAppIcons(RgbaView::Of(logo), {.name = "Tool", .background = background});
        const auto decoded = DecodePngRgba(Bytes(FileOf(icons, "web/apple-touch-icon.png")));
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->Width(), 180);
        ASSERT_EQ(decoded->Height(), 180);
        testing::ExpectEveryPixel(
            *decoded, [&](int x, int y) { return raster::SourceOver(touch.At(x, y), background); },
            "apple touch icon");
        // A 300 x 200 logo fits 180 wide as 180 x 120 with 30 rows above it. The corner therefore
        // lies in a transparent margin and must be exactly the background.
        EXPECT_EQ(decoded->At(0, 0), background);  // a margin
        // (90, 90) maps to the logo's centre, inside the opaque disc, so compositing leaves the
        // fitted pixel unchanged.
        EXPECT_EQ(decoded->At(90, 90), touch.At(90, 90));
    }
}

TEST(MakeAppIcons, TheManifestAndLinksNameTheWebFiles) {
    const raster::RgbaImage logo = Logo(32, 32);
    // The name holds a quote, a backslash and non-ASCII bytes. In the manifest the quote and
    // backslash are escaped with a backslash, while the non-ASCII bytes pass through unescaped.
    const AppIcons icons = MakeAppIcons(
        RgbaView::Of(logo), {.name = "Tool \"Pro\" \\ \xc3\xa9", .platforms = Platform::Web});
    EXPECT_EQ(FileOf(icons, "web/manifest.webmanifest"),
              "{\n"
              "  \"name\": \"Tool \\\"Pro\\\" \\\\ \xc3\xa9\",\n"
              "  \"icons\": [\n"
              "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
              "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"}\n"
              "  ]\n"
              "}\n");
    // The hrefs are rooted at "/" without the "web/" folder. The favicon link lists the three
    // sides it holds.
    const std::string links =
        "<link rel=\"icon\" href=\"/favicon.ico\" sizes=\"16x16 32x32 48x48\">\n"
        "<link rel=\"apple-touch-icon\" href=\"/apple-touch-icon.png\">\n"
        "<link rel=\"manifest\" href=\"/manifest.webmanifest\">\n";
    EXPECT_EQ(icons.links, links);
    // The same text is returned in links and written as web/links.html.
    EXPECT_EQ(FileOf(icons, "web/links.html"), links);

    const AppIcons svg =
        MakeAppIcons(RgbaView::Of(logo), {.name = "Tool", .platforms = Platform::Web, .svg = kSvg});
    // An SVG adds one icon link, placed after the favicon link and before the apple-touch one.
    EXPECT_EQ(svg.links,
              "<link rel=\"icon\" href=\"/favicon.ico\" sizes=\"16x16 32x32 48x48\">\n"
              "<link rel=\"icon\" href=\"/icon.svg\" type=\"image/svg+xml\">\n"
              "<link rel=\"apple-touch-icon\" href=\"/apple-touch-icon.png\">\n"
              "<link rel=\"manifest\" href=\"/manifest.webmanifest\">\n");
    // Without the web platform there are no links.
    EXPECT_EQ(
        MakeAppIcons(RgbaView::Of(logo), {.name = "Tool", .platforms = Platform::Linux}).links, "");
}

// Two calls with the same picture and request must give the same paths in the same order, the same
// bytes and the same links.
TEST(MakeAppIcons, TheSameRequestGivesTheSameBytes) {
    const raster::RgbaImage logo = testing::Noise(97, 131, false, 7);
    const AppIconRequest request{.name = "Tool", .svg = kSvg};
    const AppIcons first = MakeAppIcons(RgbaView::Of(logo), request);
    const AppIcons second = MakeAppIcons(RgbaView::Of(logo), request);
    ASSERT_EQ(first.files.size(), second.files.size());
    for (std::size_t i = 0; i < first.files.size(); ++i) {
        EXPECT_EQ(first.files[i].path, second.files[i].path);
        // EXPECT_TRUE on == prints only the path on failure, not the file's bytes.
        EXPECT_TRUE(first.files[i].bytes == second.files[i].bytes) << first.files[i].path;
    }
    EXPECT_EQ(first.links, second.links);
}

// A picture is refused only when both sides are under 16. Examples: 16 x 1, 1 x 16 and 40 x 3 are
// made, while 15 x 15, 15 x 1 and 0 x 0 are refused.
TEST(MakeAppIcons, RefusesAPictureSmallerThan16Pixels) {
    const struct {
        int width, height;
        bool made;
    } cases[] = {{15, 15, false}, {15, 1, false}, {1, 15, false}, {0, 0, false},
                 {16, 16, true},  {16, 1, true},  {1, 16, true},  {40, 3, true}};
    for (const auto& c : cases) {
        const raster::RgbaImage picture(c.width, c.height, raster::MakeRgba(1, 2, 3, 255));
        const AppIcons icons = MakeAppIcons(RgbaView::Of(picture), {.name = "Tool"});
        // A refusal is all or nothing: no files, this exact message, and no links.
        EXPECT_EQ(icons.files.empty(), !c.made) << c.width << "x" << c.height;
        EXPECT_EQ(icons.refusal, c.made ? "" : "The picture is smaller than 16 pixels.")
            << c.width << "x" << c.height;
        EXPECT_EQ(icons.links.empty(), !c.made) << c.width << "x" << c.height;
    }
}

// The name becomes a file name. Empty names, "." and "..", slashes, control characters, and the
// listed raw byte sequences are refused. A backslash, "..." and a leading dot are accepted, as are
// the listed multi-byte names.
TEST(MakeAppIcons, RefusesANameThatCannotNameAFile) {
    const raster::RgbaImage logo = Logo(32, 32);
    const struct {
        const char* name;
        bool made;
    } cases[] = {
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", true},
        {"a\nb", false},
        {"a\x7f", false},
        {"\xff", false},
        {"\xc3", false},
        {"\xc0\xaf", false},
        {"\xed\xa0\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"...", true},
        {".hidden", true},
        {"My Tool 2", true},
        {"\xc3\xa9t\xc3\xa9", true},
        {"\xf0\x9f\x8e\xa8", true},
    };
    for (const auto& c : cases) {
        const AppIcons icons =
            MakeAppIcons(RgbaView::Of(logo), {.name = c.name, .platforms = Platform::Windows});
        EXPECT_EQ(icons.files.empty(), !c.made) << c.name;
        // The refusal is non-empty exactly when no files were made.
        EXPECT_EQ(icons.refusal.empty(), c.made) << c.name;
    }
}

}  // namespace
}  // namespace qv::picture
