#include <zlib.h>

#include <algorithm>

#include "common/picture/PictureReader.h"

namespace qv::picture {

std::optional<Refusal> InflateSvgz(std::span<const std::uint8_t> data, std::string& text) {
    text.clear();
    z_stream stream{};
    // 16 + the largest window: gzip's header and trailer, checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return Refusal::OutOfMemory;
    stream.next_in = const_cast<Bytef*>(data.data());  // zlib's interface; it only reads
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(data.size(), UINT32_MAX));
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    std::optional<Refusal> refusal;
    while (!refusal) {
        const std::size_t before = text.size();
        const std::size_t room = std::min<std::size_t>(kChunk, kMaxSvgBytes + 1 - before);
        text.resize(before + room);
        stream.next_out = reinterpret_cast<Bytef*>(text.data() + before);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        text.resize(before + room - stream.avail_out);
        if (text.size() > kMaxSvgBytes) {
            refusal = Refusal::SvgTooLarge;
            break;
        }
        if (status == Z_STREAM_END) {
            // Another member follows (gzip -d joins them); anything else after the end is left,
            // as gzip leaves it.
            if (stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b) {
                inflateReset(&stream);
                continue;
            }
            break;
        }
        if (status == Z_MEM_ERROR) refusal = Refusal::OutOfMemory;
        // Z_BUF_ERROR with output room left: the data ends before its stream does.
        else if (status != Z_OK)
            refusal = Refusal::Damaged;
    }
    inflateEnd(&stream);
    if (refusal) text.clear();
    return refusal;
}

}  // namespace qv::picture
