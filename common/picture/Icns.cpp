#include "common/picture/Icns.h"

#include <algorithm>
#include <cstring>

#include "common/picture/Limits.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

namespace {

// The magic and each block's type and length.
constexpr std::uint32_t kHeader = 8;

struct IcnsType {
    char name[5];
    int side;
};

// The PNG types by pixel side; the @2x types (ic11 to ic14) are named after the side in points.
constexpr IcnsType kTypes[] = {
    {"icp4", 16},  {"ic11", 32},  {"icp5", 32},  {"ic12", 64},  {"icp6", 64},   {"ic07", 128},
    {"ic13", 256}, {"ic08", 256}, {"ic14", 512}, {"ic09", 512}, {"ic10", 1024},
};

void PutBigEndian32(std::string& out, std::uint32_t v) {
    for (const int shift : {24, 16, 8, 0})
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The entries before PNG ones (1, 4 and 8 bits a pixel, 24-bit colours and 8-bit masks) and the
// blocks that hold no picture: the blocks of a file that the platform's reader may be given.
constexpr const char* kOlderBlocks[] = {
    "ICON", "ICN#", "icm#", "icm4", "icm8", "ics#", "ics4", "ics8", "is32",
    "s8mk", "icl4", "icl8", "il32", "l8mk", "ich#", "ich4", "ich8", "ih32",
    "h8mk", "it32", "t8mk", "TOC ", "icnV", "name", "info",
};

// JPEG 2000 data: a JP2 file's signature box, or a bare codestream.
bool IsJpeg2000(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t kBox[12] = {0,   0,   0,    12,   'j',  'P',
                                              ' ', ' ', '\r', '\n', 0x87, '\n'};
    static constexpr std::uint8_t kCodestream[4] = {0xff, 0x4f, 0xff, 0x51};
    return (data.size() >= sizeof kBox && std::memcmp(data.data(), kBox, sizeof kBox) == 0) ||
           (data.size() >= sizeof kCodestream &&
            std::memcmp(data.data(), kCodestream, sizeof kCodestream) == 0);
}

bool OlderBlock(const std::uint8_t* type, std::span<const std::uint8_t> data) {
    return IsJpeg2000(data) ||
           std::any_of(std::begin(kOlderBlocks), std::end(kOlderBlocks),
                       [&](const char* name) { return std::memcmp(type, name, 4) == 0; });
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

std::string EncodeIcns(std::span<const SidedPng> pngs) {
    auto pngOf = [&](int side) {
        const auto given = std::find_if(pngs.begin(), pngs.end(),
                                        [&](const SidedPng& p) { return p.side == side; });
        return given != pngs.end() ? std::optional(given->png) : std::nullopt;
    };
    std::string blocks;
    for (const IcnsType& type : kTypes) {
        const auto png = pngOf(type.side);
        if (!png) continue;
        blocks.append(type.name, 4);
        PutBigEndian32(blocks, static_cast<std::uint32_t>(kHeader + png->size()));
        blocks += *png;
    }
    std::string out = "icns";
    PutBigEndian32(out, static_cast<std::uint32_t>(kHeader + blocks.size()));
    return out + blocks;
}

bool IsIcns(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kHeader && std::memcmp(bytes.data(), "icns", 4) == 0;
}

IcnsPngRead LargestIcnsPng(std::span<const std::uint8_t> bytes) {
    if (!IsIcns(bytes)) return {};
    const IcnsPngRead damaged{std::nullopt, Refusal::Damaged};
    const std::uint32_t length = BigEndian32(bytes.data() + 4);
    if (length < kHeader || length > bytes.size()) return damaged;
    const auto file = bytes.first(length);

    IcnsPngRead read = damaged;
    bool png = false, older = true;
    std::uint64_t largest = 0;
    std::size_t at = kHeader;
    for (int blocks = 0; at < file.size(); ++blocks) {
        if (blocks == kMaxIcnsBlocks || file.size() - at < kHeader) return damaged;
        const std::uint32_t blockLength = BigEndian32(file.data() + at + 4);
        if (blockLength < kHeader || blockLength > file.size() - at) return damaged;
        const auto data = file.subspan(at + kHeader, blockLength - kHeader);
        const std::uint8_t* type = file.data() + at;
        at += blockLength;
        if (!IsPng(data)) {
            older = older && OlderBlock(type, data);
            continue;
        }
        png = true;
        // As an icon's PNG entries are listed, so that both open the same pictures.
        const auto info = ReadPngInfo(data);
        if (!info) {
            if (PngBeyondLimits(data)) read.refusal = Refusal::TooManyPixels;
            continue;
        }
        if (info->width > kMaxIconSide || info->height > kMaxIconSide) continue;
        const std::uint64_t pixels = static_cast<std::uint64_t>(info->width) * info->height;
        if (read.entry && pixels <= largest) continue;
        read.entry = IcnsPng{data, info->width, info->height};
        largest = pixels;
    }
    read.withoutPng = !png && older;
    return read;
}

}  // namespace qv::picture
