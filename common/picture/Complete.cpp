#include "common/picture/Complete.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstring>
#include <optional>

#include "common/picture/ByteSource.h"

namespace qv::picture {

namespace {

constexpr std::uint8_t kMarker = 0xff;
constexpr std::uint8_t kStartOfImage = 0xd8;
constexpr std::uint8_t kEndOfImage = 0xd9;
constexpr std::uint8_t kStartOfScan = 0xda;

bool IsRestart(std::uint8_t code) {
    return code >= 0xd0 && code <= 0xd7;
}

// Moves past a scan's coded data, to the marker that ends it; false when the data runs out
// first. In coded data 0xff is followed by 0x00 (a stuffed byte) or a restart marker.
bool SkipCodedData(std::span<const std::uint8_t> bytes, std::size_t& at) {
    while (true) {
        const void* found = std::memchr(bytes.data() + at, kMarker, bytes.size() - at);
        if (found == nullptr) return false;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
        if (at + 1 >= bytes.size()) return false;
        const std::uint8_t next = bytes[at + 1];
        if (next != 0x00 && !IsRestart(next)) return true;
        at += 2;
    }
}

// Moves to the next marker code: past bytes that are no marker (which decoders pass over with a
// warning), then the fill bytes before it. False when the data ends first.
bool NextMarker(std::span<const std::uint8_t> bytes, std::size_t& at) {
    while (true) {
        const void* found = std::memchr(bytes.data() + at, kMarker, bytes.size() - at);
        if (found == nullptr) return false;
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
        while (at < bytes.size() && bytes[at] == kMarker)
            ++at;
        if (at >= bytes.size()) return false;
        if (bytes[at] != 0x00) return true;
        ++at;  // 0xff 0x00 is no marker either
    }
}

// Where the fill bytes before the marker code at end start.
std::size_t FillStart(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t end) {
    std::size_t fill = end - 1;
    while (fill > from && bytes[fill - 1] == kMarker)
        --fill;
    return fill;
}

bool IsFrame(std::uint8_t code) {
    return code >= 0xc0 && code <= 0xcf && code != 0xc4 && code != 0xc8 && code != 0xcc;
}

// A frame's components and those its scans have held so far.
class JpegFrame {
  public:
    explicit JpegFrame(std::uint8_t code)
        : sequential_(code == 0xc0 || code == 0xc1 || code == 0xc9) {}

    void AddComponent(std::uint8_t id) { components_[id] = true; }

    // Notes a scan's components; false when its header is damaged or names one the frame lacks.
    bool Scan(std::span<const std::uint8_t> header) {
        if (header.empty() || header.size() < 1 + 2 * std::size_t{header[0]}) return false;
        for (std::size_t i = 0; i < header[0]; ++i) {
            const std::uint8_t id = header[1 + 2 * i];
            if (!components_[id]) return false;
            scanned_[id] = true;
        }
        return true;
    }

    bool Sequential() const { return sequential_; }
    bool AllScanned() const { return components_ == scanned_; }

  private:
    bool sequential_;
    std::bitset<256> components_;
    std::bitset<256> scanned_;
};

// A frame header: precision, height, width, then each component's id, sampling and table.
std::optional<JpegFrame> ReadFrame(std::uint8_t code, std::span<const std::uint8_t> header) {
    if (header.size() < 6) return std::nullopt;
    const std::size_t count = header[5];
    if (count == 0 || header.size() < 6 + 3 * count) return std::nullopt;
    JpegFrame frame(code);
    for (std::size_t i = 0; i < count; ++i)
        frame.AddComponent(header[6 + 3 * i]);
    return frame;
}

// Moves past a chain of GIF data sub-blocks and its terminator; false when it runs past the end.
bool SkipSubBlocks(std::span<const std::uint8_t> bytes, std::size_t& at) {
    while (at < bytes.size()) {
        const std::size_t size = bytes[at++];
        if (size == 0) return true;
        if (bytes.size() - at < size) return false;
        at += size;
    }
    return false;
}

std::size_t ColourTableBytes(std::uint8_t flags) {
    return flags & 0x80 ? std::size_t{3} << ((flags & 0x07) + 1) : 0;
}

// Counts the pixels a GIF frame's LZW codes give, checking every code as a decoder takes it until
// they have given the frame's pixels.
class LzwCount {
  public:
    LzwCount(int minimumSize, std::uint64_t pixels)
        : minimumSize_(minimumSize), clear_(1 << minimumSize), end_(clear_ + 1), wanted_(pixels) {
        Reset();
    }

    // False at a code that no decoder could take.
    bool Add(std::uint8_t byte) {
        if (ended_ || Whole()) return true;
        bits_ |= static_cast<std::uint32_t>(byte) << count_;
        count_ += 8;
        while (count_ >= width_) {
            const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
            bits_ >>= width_;
            count_ -= width_;
            if (!Code(code)) return false;
            if (ended_ || Whole()) return true;
        }
        return true;
    }

    bool Whole() const { return pixels_ >= wanted_; }

  private:
    static constexpr int kMaxCodes = 4096;

    void Reset() {
        width_ = minimumSize_ + 1;
        next_ = clear_ + 2;
        previous_ = -1;
    }

    bool Code(int code) {
        if (code == clear_) {
            Reset();
            return true;
        }
        if (code == end_) {
            ended_ = true;
            return true;
        }
        if (previous_ < 0) {
            // The first code after a clear is a pixel of its own.
            if (code > clear_) return false;
            ++pixels_;
            previous_ = code;
            return true;
        }
        std::uint32_t length = 0;
        if (code < clear_) {
            length = 1;
        } else if (code < next_) {
            length = lengths_[static_cast<std::size_t>(code)];
        } else if (code == next_) {
            length = Length(previous_) + 1;
        } else {
            return false;
        }
        if (next_ < kMaxCodes) {
            lengths_[static_cast<std::size_t>(next_)] = Length(previous_) + 1;
            ++next_;
            if (next_ >= 1 << width_ && width_ < 12) ++width_;
        }
        pixels_ += length;
        previous_ = code;
        return true;
    }

    std::uint32_t Length(int code) const {
        return code < clear_ ? 1 : lengths_[static_cast<std::size_t>(code)];
    }

    int minimumSize_;
    int clear_;
    int end_;
    std::uint64_t wanted_;
    int width_ = 0;
    int next_ = 0;
    int previous_ = -1;
    bool ended_ = false;
    std::uint32_t bits_ = 0;
    int count_ = 0;
    std::uint64_t pixels_ = 0;
    std::array<std::uint32_t, kMaxCodes> lengths_{};
};

}  // namespace

bool JpegComplete(std::span<const std::uint8_t> bytes, std::vector<ByteRun>* stray) {
    if (bytes.size() < 2 || bytes[0] != kMarker || bytes[1] != kStartOfImage) return false;
    std::size_t at = 2;
    bool scanned = false;
    std::optional<JpegFrame> frame;
    while (true) {
        const std::size_t start = at;
        if (!NextMarker(bytes, at)) return false;
        const std::size_t fill = FillStart(bytes, start, at);
        if (fill > start && stray != nullptr) stray->push_back({start, fill - start});
        const std::uint8_t code = bytes[at++];
        if (code == kEndOfImage) return scanned;
        if (code == kStartOfImage) return false;
        if (IsRestart(code) || code == 0x01) continue;  // markers without a segment
        if (bytes.size() - at < 2) return false;
        const std::size_t length = static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
        if (length < 2 || bytes.size() - at < length) return false;
        const std::span<const std::uint8_t> segment = bytes.subspan(at + 2, length - 2);
        at += length;
        if (IsFrame(code)) {
            if (frame) return false;  // one frame a picture
            frame = ReadFrame(code, segment);
            if (!frame) return false;
        }
        if (code == kStartOfScan) {
            if (!frame || !frame->Scan(segment)) return false;
            scanned = true;
            // Data that ends in a sequential frame's scan once every component has had one lacks
            // only the end marker, if the scan is whole: the decoder tells when it is not.
            if (!SkipCodedData(bytes, at)) return frame->Sequential() && frame->AllScanned();
        }
    }
}

bool GifFirstFrameComplete(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kScreenEnd = 13;  // signature, version, logical screen descriptor
    if (bytes.size() < kScreenEnd || std::memcmp(bytes.data(), "GIF", 3) != 0) return false;
    std::size_t at = kScreenEnd + ColourTableBytes(bytes[10]);
    // Extensions up to the first image descriptor.
    while (true) {
        if (at + 1 >= bytes.size()) return false;
        const std::uint8_t introducer = bytes[at];
        if (introducer == 0x2c) break;
        if (introducer != 0x21) return false;
        at += 2;
        if (!SkipSubBlocks(bytes, at)) return false;
    }
    constexpr std::size_t kDescriptorSize = 10;
    if (bytes.size() - at < kDescriptorSize) return false;
    const std::uint64_t pixels =
        std::uint64_t{U16(bytes.data() + at + 5)} * U16(bytes.data() + at + 7);
    at += kDescriptorSize + ColourTableBytes(bytes[at + 9]);
    if (at >= bytes.size()) return false;
    const int minimumSize = bytes[at++];
    if (minimumSize < 1 || minimumSize > 11) return false;
    LzwCount codes(minimumSize, pixels);
    while (at < bytes.size() && !codes.Whole()) {
        const std::size_t size = bytes[at++];
        if (size == 0) break;
        const std::size_t present = std::min(size, bytes.size() - at);
        for (std::size_t i = 0; i < present; ++i) {
            if (!codes.Add(bytes[at + i])) return false;
        }
        at += present;
    }
    return codes.Whole();
}

}  // namespace qv::picture
