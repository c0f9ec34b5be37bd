#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/picture/ByteSource.h"
#include "common/picture/PictureReader.h"
#include "common/raster/RgbaImage.h"

namespace qv::picture {

// A picture file read with its alpha, or why not.
struct PictureFileRead {
    std::optional<raster::RgbaImage> pixels;
    bool opaque = false;  // known opaque without a look at every pixel (a bitmap without alpha)
    Refusal refusal = Refusal::NotAPicture;  // when there are no pixels
};

// Reads a picture file of any format the suite reads, told by its content: bitmaps, PNG files
// and Apple icons (their largest PNG entry) through the suite's own readers, an icon or cursor (the
// entry the converter takes) when icons are wanted, else refused as AnIcon; an Apple icon whose
// blocks walk whole without PNG data (older formats, JPEG 2000) and every other format through
// the platform's readers, a file of none of them refused as UnknownFormat (such an Apple icon as
// Damaged). What is no
// regular file (a folder, a FIFO, a device) is refused before it is opened, as NotAPicture, as is a
// file that cannot be opened.
PictureFileRead ReadPictureFile(const std::filesystem::path& path, PictureReaderPort& platform,
                                bool icons);

// The SVG document a file holds (a compressed one inflated within the limit), as text; nothing
// for any other file. The programs keep it beside the picture drawn of it, for the icon sets that
// carry the drawing itself.
std::optional<std::string> SvgDocumentOf(const std::filesystem::path& path);

// Why a picture was refused, as one sentence the programs show after the file's name or their
// own message; NotAPicture's is about a file that cannot be opened or is no regular file.
std::string RefusalReason(Refusal refusal);

// Why a bitmap or PNG file that the suite's reader refused was not read: more pixels than the
// limits allow, or damaged.
Refusal WhyNotRead(const ByteSource& source);

}  // namespace qv::picture
