#pragma once

#include <cstdint>
#include <span>

namespace qv::picture {

// Whether compressed picture data is whole. Qt's readers make up what is missing instead of
// failing (libjpeg ends a cut scan in grey, Qt's GIF reader returns the part of a frame it got),
// so they are given only data that passes these.

// True when a JPEG stream's segments run whole from its start marker to its end-of-image
// marker, after at least one scan, whose coded data holds no marker but restarts.
bool JpegComplete(std::span<const std::uint8_t> bytes);

// True when the first frame of a GIF file is whole: its codes are all valid, they give every
// pixel of the frame, and its data ends with its terminator inside the file.
bool GifFirstFrameComplete(std::span<const std::uint8_t> bytes);

}  // namespace qv::picture
