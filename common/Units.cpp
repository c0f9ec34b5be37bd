/*
 * Rounding helpers: Nearest rounds halves to even and saturates, and NearestInt16 and
 * TwipsToPixels narrow its result.
 */
#include "common/Units.h"

#include <cmath>
#include <limits>

namespace qv {

std::int64_t Nearest(double value) {
    if (std::isnan(value)) return 0;
    // This is just under 2^63 (about 9.22e18), so every value that passes converts to int64
    // without overflow.
    constexpr double kLimit = 9.2e18;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kLimit) return std::numeric_limits<std::int64_t>::min();
    const double lower = std::floor(value);
    const double fraction = value - lower;
    auto result = static_cast<std::int64_t>(lower);
    // Negatives work too: -2.5 gives lower -3 and fraction 0.5, and -3 is odd, so the result
    // becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) ++result;
    return result;
}

std::int16_t NearestInt16(double value) {
    const std::int64_t n = Nearest(value);
    if (n > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (n < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(n);
}

int TwipsToPixels(double twips) {
    // 7252.5 / 15 = 483.5, and 483 is odd, so it rounds to 484.
    return static_cast<int>(Nearest(twips / kTwipsPerPixel));
}

}  // namespace qv
