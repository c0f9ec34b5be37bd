#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/raster/RgbaImage.h"

namespace qv::picture {

// The longer side an SVG picture is drawn at; the other follows its aspect.
inline constexpr int kSvgLongerSide = 1024;

// Why a picture file was not read.
enum class Refusal {
    NotAPicture,      // missing, or of no format read
    Damaged,          // of a format read, but damaged, cut short or stored in a way not read
    TooManyPixels,    // declares more than kMaxPixels
    TooWide,          // wider or higher than a window can show
    OutOfMemory,      // the memory for it was refused
    SvgTooLarge,      // an SVG document, inflated if compressed, of more than kMaxSvgBytes
    RefersOutside,    // an SVG document referring to other files or to the network
    TooComplex,       // an SVG document that could not be drawn in bounded time
    NoSize,           // an SVG document of zero width or height
    EmbeddedPicture,  // an SVG document holding a picture that cannot be drawn
    AnIcon,           // an icon or cursor file, which only the icon commands read
    UnknownFormat     // a file of no picture format read at all
};

// The largest SVG document read, as text (a compressed one once inflated).
inline constexpr std::uint64_t kMaxSvgBytes = std::uint64_t{64} << 20;

// A picture with its alpha, or why there is none.
struct PictureRead {
    std::optional<raster::RgbaImage> pixels;
    Refusal refusal = Refusal::NotAPicture;  // when there are no pixels
};

// Pictures of the formats the suite has no reader of its own for (JPEG, GIF, WebP, TIFF, SVG,
// compressed SVG, and Apple icons of the formats before PNG entries), read through the platform's
// image readers, the format told by the file's content.
class PictureReaderPort {
  public:
    virtual ~PictureReaderPort() = default;
    // The picture with its alpha (a GIF's first frame); refused when the file is none of those
    // formats, is damaged or truncated, declares more than kMaxPixels, or is an SVG that refers to
    // anything outside itself, has no area or holds a picture that cannot be drawn.
    virtual PictureRead ReadPicture(const std::filesystem::path& file) = 0;
};

// Nothing when an SVG document refers to nothing outside itself: every reference (an href in any
// namespace, a url() in an attribute or a style) names a fragment of the document ("#id") or
// holds its data ("data:", not another SVG document), and the document declares no entity and
// imports no style sheet; Qt's renderer would otherwise read local files. RefersOutside for any
// other document, markup the check cannot follow included (it could hide a reference), but
// TooComplex when the renderer could take too long: elements nested deeper than 256, references
// that come back to where they start, more than a million elements drawn with every <use>
// expanded.
std::optional<Refusal> SvgRefusal(std::string_view text);

// Inflates a compressed SVG document (gzip data, every member) into text. Nothing when it was
// inflated whole; else why not: Damaged when the data is damaged or cut short, SvgTooLarge beyond
// kMaxSvgBytes (found before more is inflated), OutOfMemory. The text is then empty.
std::optional<Refusal> InflateSvgz(std::span<const std::uint8_t> data, std::string& text);

}  // namespace qv::picture
