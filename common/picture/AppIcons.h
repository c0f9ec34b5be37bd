#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture/Fit.h"
#include "common/raster/Pixel.h"

namespace qv::picture {

// The platforms whose icon files are made, as a set of flags.
enum class Platform : std::uint8_t { Windows = 1, Mac = 2, Web = 4, Linux = 8 };
inline constexpr Platform kEveryPlatform = static_cast<Platform>(15);

constexpr Platform operator|(Platform a, Platform b) {
    return static_cast<Platform>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool Has(Platform set, Platform one) {
    return (static_cast<int>(set) & static_cast<int>(one)) != 0;
}

// What the icon files are made for.
struct AppIconRequest {
    std::string_view name = {};  // of the files and, in the web manifest, of the program
    Platform platforms = kEveryPlatform;
    std::string_view svg = {};  // the SVG document the picture was drawn from; empty for none
    raster::Pixel background = raster::kWhite;  // under the apple touch icon's transparency
};

// One file of the set: its path relative to the folder the set is written into, and its bytes.
struct AppIconFile {
    std::string path;
    std::string bytes;
};

struct AppIcons {
    std::vector<AppIconFile> files;  // in a fixed order, the same for the same request
    std::string links;               // the lines of web/links.html, when web files are made
    std::string refusal;             // when no file is made, why: a sentence to show
};

// The icon files of every platform asked for, from one picture with its alpha:
//   Windows  NAME.ico (16, 24, 32, 48, 64, 128, 256, as EncodeIconSet writes them)
//   Mac      NAME.icns (16 to 1024, EncodeIcns)
//   Web      web/favicon.ico (16, 32, 48), web/icon.svg (the SVG document, when given),
//            web/apple-touch-icon.png (180, opaque over the background), web/icon-192.png,
//            web/icon-512.png, web/manifest.webmanifest (the name and those two PNG files),
//            web/links.html (the <link> elements of the favicon, the SVG icon, the apple touch
//            icon and the manifest)
//   Linux    hicolor/NxN/apps/NAME.png (16, 22, 24, 32, 48, 64, 128, 256, 512),
//            hicolor/scalable/apps/NAME.svg (the SVG document, when given)
// Each size is fitted once (FitCentred) and its pixels are the same in every file, a PNG of a
// size the same bytes wherever it is written. Refused when the picture is smaller than 16 pixels
// on its longer side, or when the name could not name a file. Throws std::bad_alloc when memory
// runs out.
AppIcons MakeAppIcons(const RgbaView& picture, const AppIconRequest& request);

// What writing a set into a folder came to: the files already there (nothing is written then,
// unless they may be replaced), or the first file that could not be written.
struct AppIconsWritten {
    std::vector<std::filesystem::path> existing;
    std::optional<std::filesystem::path> failed;
    bool Done() const { return existing.empty() && !failed; }
};
// Writes the set's files into the folder, each whole or not at all, its subfolders made. Every
// target is looked at first: when any exists and replace is false, nothing is written.
AppIconsWritten WriteAppIcons(const std::filesystem::path& folder, const AppIcons& icons,
                              bool replace);

}  // namespace qv::picture
