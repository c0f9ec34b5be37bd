#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv::picture {

// Whether compressed picture data is whole. Qt's readers make up what is missing instead of
// failing (libjpeg ends a cut scan in grey, Qt's GIF reader returns the part of a frame it got),
// so they are given only data that passes these.

struct ByteRun {
    std::size_t at = 0;
    std::size_t length = 0;
};

// True when a JPEG stream's segments run whole from its start marker to its end-of-image marker,
// after at least one scan, whose coded data holds no marker but restarts. As other readers do, it
// may lack the end marker after a scan of a sequential frame once every component has had one
// (whether that scan is whole only its decoder can tell: libjpeg warns when it runs out), and
// hold stray bytes between segments, which stray receives, for the decoder not to see them
// (libjpeg passes over them with the warning it gives for damaged coded data).
bool JpegComplete(std::span<const std::uint8_t> bytes, std::vector<ByteRun>* stray = nullptr);

// True when the first frame of a GIF file is whole: its codes are all valid until they have
// given every pixel of the frame. What follows (the rest of its data, later frames) may be
// damaged or cut, as other readers take it.
bool GifFirstFrameComplete(std::span<const std::uint8_t> bytes);

}  // namespace qv::picture
