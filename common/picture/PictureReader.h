#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/picture/RgbaImage.h"

namespace qv::picture {

// The longer side an SVG picture is drawn at; the other follows its aspect.
inline constexpr int kSvgLongerSide = 1024;

// Pictures of the formats the suite has no reader of its own for (JPEG, GIF, WebP, TIFF, SVG),
// read through the platform's image readers, the format told by the file's content.
class PictureReaderPort {
  public:
    virtual ~PictureReaderPort() = default;
    // The picture with its alpha (a GIF's first frame); nothing when the file is none of those
    // formats, is damaged or truncated, declares more than kMaxPixels, or is an SVG that refers to
    // anything outside itself.
    virtual std::optional<RgbaImage> ReadPicture(const std::filesystem::path& file) = 0;
};

// True when an SVG document refers to nothing outside itself: every reference (an href in any
// namespace, a url() in an attribute or a style) names a fragment of the document ("#id") or
// holds its data ("data:", not another SVG document), and the document declares no entity and
// imports no style sheet. Qt's renderer would otherwise read local files. Also false when the
// renderer could take too long: elements nested deeper than 256, references that come back to
// where they start, more than a million elements drawn with every <use> expanded.
bool SvgSelfContained(std::string_view text);

}  // namespace qv::picture
