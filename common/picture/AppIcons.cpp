/*
 * Builds the icon sets of one picture for each platform in memory, and writes them into a folder.
 * MakeAppIcons checks the picture and the name, collects every side the chosen platforms need, and
 * fits the picture to each side once through Sizes. It then assembles the file list, reusing the
 * cached PNG bytes wherever two files share a side. Any empty encoding turns the whole result into
 * a refusal. WriteAppIcons first looks for existing targets and, unless replacing, writes nothing
 * when one exists; otherwise it writes file by file and stops at the first failure.
 */
#include "common/picture/AppIcons.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <span>

#include "common/AtomicFile.h"
#include "common/picture/Icns.h"
#include "common/picture/IconWriter.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

namespace {

constexpr int kWindowsSides[] = {16, 24, 32, 48, 64, 128, 256};
constexpr int kFaviconSides[] = {16, 32, 48};
constexpr int kAppleTouchSide = 180;
constexpr int kManifestSides[] = {192, 512};
constexpr int kHicolorSides[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Every side the platforms need, each once, smallest first.
std::vector<int> SidesFor(Platform platforms) {
    std::vector<int> sides;
    auto add = [&](std::span<const int> more) {
        sides.insert(sides.end(), more.begin(), more.end());
    };
    if (Has(platforms, Platform::Windows)) add(kWindowsSides);
    if (Has(platforms, Platform::Mac)) add(kIcnsSides);
    if (Has(platforms, Platform::Web)) {
        add(kFaviconSides);
        add(std::span(&kAppleTouchSide, 1));
        add(kManifestSides);
    }
    if (Has(platforms, Platform::Linux)) add(kHicolorSides);
    // Sorting and removing duplicates lets Sizes::Of find a side by binary search. For example,
    // Windows plus Web gives 16, 24, 32, 48, 64, 128, 180, 192, 256 and 512.
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
    return sides;
}

// The length of the UTF-8 sequence that starts text, or 0 when none does (overlong forms,
// surrogates and code points past U+10FFFF included).
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // Lead bytes E0, ED, F0 and F4 narrow the second byte's range. This refuses overlong forms,
    // UTF-16 surrogates and code points above U+10FFFF; C0, C1 and F5 and above are refused by the
    // else branch.
    unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // The length is checked before any later byte is read, so a sequence cut short at the end of
    // the text is refused rather than overrun.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    }
    return length;
}

// A name that is one file name, not a folder's, and text the manifest can hold: UTF-8 without
// control characters or slashes.
bool NamesAFile(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t at = 0; at < name.size();) {
        const auto c = static_cast<unsigned char>(name[at]);
        if (c < 0x20 || c == 0x7f || c == '/') return false;
        // This is reached only while at lies inside the name, so Utf8Length never sees an empty
        // view.
        const std::size_t length = Utf8Length(name.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// A name as a JSON string, quoted (names hold no control characters).
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Only quote and backslash need escaping, because NamesAFile has already refused control
        // characters; multibyte UTF-8 passes through as it is.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string SideBySide(int side) {
    return std::to_string(side) + "x" + std::to_string(side);
}

std::string Manifest(std::string_view name) {
    std::string out = "{\n  \"name\": " + JsonString(name) + ",\n  \"icons\": [\n";
    for (std::size_t i = 0; i < std::size(kManifestSides); ++i) {
        const int side = kManifestSides[i];
        out += "    {\"src\": \"icon-" + std::to_string(side) + ".png\", \"sizes\": \"" +
               SideBySide(side) + "\", \"type\": \"image/png\"}";
        // A comma follows every entry but the last, which keeps the JSON valid.
        out += i + 1 < std::size(kManifestSides) ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}

// The pages' <link> elements, the files at the site's root.
std::string Links(bool svg) {
    std::string sizes;
    for (const int side : kFaviconSides) {
        if (!sizes.empty()) sizes += ' ';
        sizes += SideBySide(side);
    }
    std::string out = "<link rel=\"icon\" href=\"/favicon.ico\" sizes=\"" + sizes + "\">\n";
    if (svg) out += "<link rel=\"icon\" href=\"/icon.svg\" type=\"image/svg+xml\">\n";
    out += "<link rel=\"apple-touch-icon\" href=\"/apple-touch-icon.png\">\n";
    return out + "<link rel=\"manifest\" href=\"/manifest.webmanifest\">\n";
}

// The fitted pictures by side, and each one's PNG data, encoded once.
class Sizes {
  public:
    Sizes(const RgbaView& picture, std::vector<int> sides) : sides_(std::move(sides)) {
        // Of indexes this result by a side's position in sides_, so it relies on one image per
        // side, in the same order.
        fitted_ = FitCentred(picture, sides_);
    }

    const raster::RgbaImage& Of(int side) const {
        // lower_bound gives the side's position. Callers ask only for sides that SidesFor listed
        // for the same platforms, since any other side would not match its image.
        return fitted_[static_cast<std::size_t>(
            std::lower_bound(sides_.begin(), sides_.end(), side) - sides_.begin())];
    }
    std::vector<raster::RgbaImage> Of(std::span<const int> sides) const {
        std::vector<raster::RgbaImage> images;
        for (const int side : sides)
            images.push_back(Of(side));
        return images;
    }

    // Empty when it could not be encoded. The files are kept, so compressed small, but for the two
    // largest sizes: small, they would take longer than every other size and the fit together.
    const std::string& PngOf(int side) {
        // try_emplace adds an empty entry only the first time a side is asked for, so each side is
        // encoded once. For example, 512 serves both web/icon-512.png and the hicolor 512 file.
        auto [at, added] = pngs_.try_emplace(side);
        if (added) at->second = EncodePng(Of(side), CompressionOf(side));
        return at->second;
    }
    static PngCompression CompressionOf(int side) {
        // Sides up to 256 get the small compression; 512 and above are compressed quickly.
        return side <= 256 ? PngCompression::Small : PngCompression::Quick;
    }

  private:
    std::vector<int> sides_;
    std::vector<raster::RgbaImage> fitted_;
    std::map<int, std::string> pngs_;
};

AppIcons Refused(std::string why) {
    // The files and links are left empty, so a refusal carries only its reason.
    return {{}, {}, std::move(why)};
}

}  // namespace

AppIcons MakeAppIcons(const RgbaView& picture, const AppIconRequest& request) {
    // The longer side is what counts, so a 300x10 strip passes.
    if (std::max(picture.width, picture.height) < 16) {
        return Refused("The picture is smaller than 16 pixels.");
    }
    if (!NamesAFile(request.name)) {
        return Refused(
            "The name cannot name a file: it must be UTF-8 text without control characters or "
            "slashes, and neither \".\" nor \"..\".");
    }
    const std::string name(request.name);
    Sizes sizes(picture, SidesFor(request.platforms));
    AppIcons made;
    bool encoded = true;
    // After a failed encoding the whole list is still built, but one empty byte string anywhere
    // makes the result a refusal at the end.
    auto add = [&](std::string path, std::string bytes) {
        encoded = encoded && !bytes.empty();
        made.files.push_back({std::move(path), std::move(bytes)});
    };
    // The icon writer gets its PNG data through this lambda, keyed by the image's width, so it
    // shares the cache with every other file of that side.
    auto png = [&](const raster::RgbaImage& image) { return sizes.PngOf(image.Width()); };

    if (Has(request.platforms, Platform::Windows)) {
        add(name + ".ico", EncodeIconSet(sizes.Of(kWindowsSides), png));
    }
    if (Has(request.platforms, Platform::Mac)) {
        std::vector<SidedPng> pngs;
        for (const int side : kIcnsSides)
            pngs.push_back({side, sizes.PngOf(side)});
        // add sees only the finished icns, so an empty PNG inside it is caught here.
        encoded = encoded && std::none_of(pngs.begin(), pngs.end(),
                                          [](const SidedPng& p) { return p.png.empty(); });
        add(name + ".icns", EncodeIcns(pngs));
    }
    if (Has(request.platforms, Platform::Web)) {
        add("web/favicon.ico", EncodeIconSet(sizes.Of(kFaviconSides), png));
        if (!request.svg.empty()) add("web/icon.svg", std::string(request.svg));
        // Shown on a home screen that ignores transparency: opaque over the background.
        raster::RgbaImage touch = sizes.Of(kAppleTouchSide);
        // The opaque bits are forced on, so the blended pixels are opaque whatever alpha the
        // request's background carried.
        const raster::Pixel under = request.background | raster::kOpaqueBits;
        for (std::size_t i = 0; i < touch.Count(); ++i)
            touch.Data()[i] = raster::SourceOver(touch.Data()[i], under);
        // This is encoded directly rather than through PngOf, because this image differs from the
        // cached 180 one.
        add("web/apple-touch-icon.png", EncodePng(touch, Sizes::CompressionOf(kAppleTouchSide)));
        for (const int side : kManifestSides)
            add("web/icon-" + std::to_string(side) + ".png", sizes.PngOf(side));
        add("web/manifest.webmanifest", Manifest(request.name));
        made.links = Links(!request.svg.empty());
        add("web/links.html", made.links);
    }
    if (Has(request.platforms, Platform::Linux)) {
        for (const int side : kHicolorSides)
            add("hicolor/" + SideBySide(side) + "/apps/" + name + ".png", sizes.PngOf(side));
        if (!request.svg.empty()) {
            add("hicolor/scalable/apps/" + name + ".svg", std::string(request.svg));
        }
    }
    if (!encoded) return Refused("The icons could not be encoded.");
    return made;
}

AppIconsWritten WriteAppIcons(const std::filesystem::path& folder, const AppIcons& icons,
                              bool replace) {
    AppIconsWritten written;
    std::error_code error;
    for (const AppIconFile& file : icons.files) {
        const std::filesystem::path target = folder / file.path;
        // symlink_status makes a dangling symbolic link count as an existing target too.
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error)))
            written.existing.push_back(target);
    }
    // Without replace, anything already in the way means nothing is written.
    if (!replace && !written.existing.empty()) return written;
    // When replacing, the list is cleared, so existing names only the targets that blocked a
    // write.
    written.existing.clear();
    for (const AppIconFile& file : icons.files) {
        const std::filesystem::path target = folder / file.path;
        // The error is not checked here: a folder that could not be made shows up as a failed
        // write of the file inside it.
        std::filesystem::create_directories(target.parent_path(), error);
        if (!WriteFileAtomically(target, file.bytes)) {
            written.failed = target;
            // Writing stops at the first failure. Files written before it stay, and failed names
            // the file where the set broke off.
            break;
        }
    }
    return written;
}

}  // namespace qv::picture
