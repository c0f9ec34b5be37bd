#pragma once

#include <cstdint>

namespace qv::picture {

// A picture of more pixels than this is refused before anything is allocated for it.
inline constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 28;

// Real icon entries stop at 256 pixels a side (1024 for PNG ones); an entry whose header claims
// more than this is damaged, however small its file.
inline constexpr int kMaxIconSide = 4096;

inline bool SizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPixels;
}

}  // namespace qv::picture
