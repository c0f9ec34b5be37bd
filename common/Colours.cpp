/*
 * Parses and resolves colour numbers. ColourFromText reads a leading number from text, either in
 * the "&H" hexadecimal form or as signed decimal. ColourToText writes the plain decimal back.
 * ResolveColour turns a number into a pixel: numbers with the system bit go to the port, and the
 * rest are unpacked from their low three bytes.
 */
#include "common/Colours.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace qv {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

ColourNumber ColourFromText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;

    // This needs two characters left so that text[i + 1] is in range. A lone "&" falls through to
    // the decimal path and gives 0.
    if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        // Hexadecimal keeps the low 32 bits, so "&H80000005&" is -2147483643.
        std::uint32_t value = 0;
        // Digits past eight push the earliest ones out: "&H123456789" keeps 0x23456789. "&H" with
        // no digits gives 0, and a trailing "&" is simply left unread.
        for (i += 2; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
            value = (value << 4) | static_cast<std::uint32_t>(HexDigit(text[i]));
        }
        return static_cast<ColourNumber>(value);
    }

    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    // The cap lies beyond both 32-bit limits, so clamping while accumulating stops the int64 from
    // overflowing and still saturates after the sign. For example, "-99999999999" caps at 2^32, is
    // negated to -2^32, and returns the minimum.
    constexpr std::int64_t kCap = std::int64_t{1} << 32;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kCap) value = kCap;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<ColourNumber>::max()) {
        return std::numeric_limits<ColourNumber>::max();
    }
    if (value < std::numeric_limits<ColourNumber>::min()) {
        return std::numeric_limits<ColourNumber>::min();
    }
    return static_cast<ColourNumber>(value);
}

std::string ColourToText(ColourNumber colour) {
    return std::to_string(colour);
}

raster::Pixel ResolveColour(ColourNumber colour, const SystemColourPort& systemColours) {
    // Only the low byte picks the system colour, so 0x80000105 asks for index 5 just as 0x80000005
    // does.
    if (IsSystemColour(colour)) return systemColours.SystemColour(colour & 0xff);
    // Red is in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return raster::MakePixel(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

}  // namespace qv
