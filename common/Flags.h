#pragma once

#include <cstdint>

namespace qv {

// The programs' boolean: a 16-bit integer holding -1 for true and 0 for false.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

constexpr Flag ToFlag(bool value) {
    return value ? kTrue : kFalse;
}
constexpr bool IsSet(Flag flag) {
    return flag != 0;
}

}  // namespace qv
