// The walk of an .icns file and the decoding of the entry it takes, as a picture is opened from
// one: the entry lies within the file and has the size its header gives, and an .icns written of
// it anew gives back the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/picture/Icns.h"
#include "common/picture/PngEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = qv::picture::LargestIcnsPng(std::span(data, size));
    if (!read.entry) return 0;
    const auto png = read.entry->png;
    if (png.data() < data || png.data() + png.size() > data + size) std::abort();
    const auto info = qv::picture::ReadPngInfo(png);
    if (!info || info->width != read.entry->width || info->height != read.entry->height) {
        std::abort();
    }
    qv::picture::DecodePngRgba(png);

    // Under a type of any side: the writer takes the PNG data as it is.
    const qv::picture::SidedPng entry{
        1024, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())};
    const std::string again = qv::picture::EncodeIcns(std::span(&entry, 1));
    const auto reread = qv::picture::LargestIcnsPng(
        std::span(reinterpret_cast<const std::uint8_t*>(again.data()), again.size()));
    if (!reread.entry ||
        !std::equal(png.begin(), png.end(), reread.entry->png.begin(), reread.entry->png.end())) {
        std::abort();
    }
    return 0;
}
