#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/picture/PictureReader.h"

namespace qv::picture {

// The sides of the PNG entries an .icns file of every type holds, smallest first.
inline constexpr std::array<int, 7> kIcnsSides = {16, 32, 64, 128, 256, 512, 1024};

// The PNG data of a square picture side x side pixels.
struct SidedPng {
    int side = 0;
    std::string_view png;
};

// The bytes of an .icns file of PNG entries: every type whose pixel side is given holds that PNG,
// a type and its @2x twin of the same side the same bytes (icp4 16; ic11 and icp5 32; ic12 and
// icp6 64; ic07 128; ic13 and ic08 256; ic14 and ic09 512; ic10 1024), in that order. Types of a
// side not given are left out, sides of no type are not written; of a side given twice the first
// is taken.
std::string EncodeIcns(std::span<const SidedPng> pngs);

// True when the bytes start as an .icns file: "icns" and its length.
bool IsIcns(std::span<const std::uint8_t> bytes);

// A PNG entry of an .icns file: its bytes, within the file's, and its size.
struct IcnsPng {
    std::span<const std::uint8_t> png;
    int width = 0;
    int height = 0;
};

// An .icns file's largest PNG entry, or why there is none.
struct IcnsPngRead {
    std::optional<IcnsPng> entry;
    Refusal refusal = Refusal::NotAPicture;  // when there is no entry
    // The blocks walk whole and none holds PNG data: each is an entry of the older formats (1 to
    // 32 bits a pixel, masks), JPEG 2000 data, or a table of contents, version, name or info
    // block. The file's pictures are for the platform's reader, which is given nothing else
    // (no nested containers, no data of unknown kind it would try every reader on).
    bool withoutPng = false;
};

// The largest PNG entry of an .icns file by its pixels, the first of equal ones. The file is
// walked block by block: the length in its header at least 8 and within the bytes (those after it
// are not read), every block's length at least its own 8-byte header and within the file's
// length, the blocks filling it exactly, at most kMaxIcnsBlocks of them; otherwise the file is
// Damaged. A block is a PNG entry when its data starts with the PNG signature, and is taken as an
// icon's PNG entry is: a readable header within the limits and at most kMaxIconSide a side. Other
// blocks (older formats, JPEG 2000, the table of contents, nested files) are passed over. Without
// a PNG entry taken: TooManyPixels when one declares more than kMaxPixels, else Damaged (with
// withoutPng for a file of the older formats); NotAPicture for bytes that are no .icns file.
IcnsPngRead LargestIcnsPng(std::span<const std::uint8_t> bytes);

// Real files hold a few dozen blocks at most.
inline constexpr int kMaxIcnsBlocks = 256;

}  // namespace qv::picture
