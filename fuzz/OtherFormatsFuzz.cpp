// What is checked of other formats' files before Qt's readers see them: whether an SVG document
// refers only to itself and draws in bounded time, whether JPEG and GIF data is whole.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/picture/Complete.h"
#include "common/picture/PictureReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::picture::SvgRefusal(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<qv::picture::ByteRun> stray;
    qv::picture::JpegComplete(std::span(data, size), &stray);
    qv::picture::GifFirstFrameComplete(std::span(data, size));
    return 0;
}
