#include "common/picture/Complete.h"

#include <array>
#include <cstddef>
#include <cstring>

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

// Counts the pixels a GIF frame's LZW codes give, checking every code as a decoder takes it.
class LzwCount {
  public:
    explicit LzwCount(int minimumSize)
        : minimumSize_(minimumSize), clear_(1 << minimumSize), end_(clear_ + 1) {
        Reset();
    }

    // False at a code that no decoder could take.
    bool Add(std::uint8_t byte) {
        if (ended_) return true;
        bits_ |= static_cast<std::uint32_t>(byte) << count_;
        count_ += 8;
        while (count_ >= width_) {
            const int code = static_cast<int>(bits_ & ((1u << width_) - 1));
            bits_ >>= width_;
            count_ -= width_;
            if (!Code(code)) return false;
            if (ended_) return true;
        }
        return true;
    }

    std::uint64_t Pixels() const { return pixels_; }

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

bool JpegComplete(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != kMarker || bytes[1] != kStartOfImage) return false;
    std::size_t at = 2;
    bool scanned = false;
    while (true) {
        if (at >= bytes.size() || bytes[at] != kMarker) return false;
        while (at < bytes.size() && bytes[at] == kMarker)
            ++at;  // fill bytes
        if (at >= bytes.size()) return false;
        const std::uint8_t code = bytes[at++];
        if (code == kEndOfImage) return scanned;
        if (code == 0x00 || code == kStartOfImage) return false;
        if (IsRestart(code) || code == 0x01) continue;  // markers without a segment
        if (bytes.size() - at < 2) return false;
        const std::size_t length = static_cast<std::size_t>(bytes[at] << 8 | bytes[at + 1]);
        if (length < 2 || bytes.size() - at < length) return false;
        at += length;
        if (code == kStartOfScan) {
            scanned = true;
            if (!SkipCodedData(bytes, at)) return false;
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
    LzwCount codes(minimumSize);
    while (at < bytes.size()) {
        const std::size_t size = bytes[at++];
        if (size == 0) return codes.Pixels() >= pixels;
        if (bytes.size() - at < size) return false;
        for (std::size_t i = 0; i < size; ++i) {
            if (!codes.Add(bytes[at + i])) return false;
        }
        at += size;
    }
    return false;
}

}  // namespace qv::picture
