#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/raster/Pixel.h"

namespace qv {

// A colour number: 0x00BBGGRR (red in the low byte), or, with the top bit set, the system
// colour named by its low bits (0x80000005 is the window background colour).
using ColourNumber = std::int32_t;

inline constexpr ColourNumber kSystemColourBit = static_cast<ColourNumber>(0x80000000u);
inline constexpr int kWindowBackgroundColour = 5;

constexpr bool IsSystemColour(ColourNumber colour) {
    return (colour & kSystemColourBit) != 0;
}

constexpr ColourNumber RgbColour(int red, int green, int blue) {
    return static_cast<ColourNumber>((blue & 0xff) << 16 | (green & 0xff) << 8 | (red & 0xff));
}

// The number at the start of the text after any blanks: decimal with an optional sign, or
// "&H" and hexadecimal digits with an optional trailing "&" (eight digits with the top bit set
// give a negative number). Text that does not start with a number gives 0; a decimal beyond
// the 32-bit range saturates.
ColourNumber ColourFromText(std::string_view text);

// The decimal form, without blanks.
std::string ColourToText(ColourNumber colour);

// Answers the platform's current value of a system colour, as an opaque pixel.
class SystemColourPort {
  public:
    virtual ~SystemColourPort() = default;
    virtual raster::Pixel SystemColour(int index) const = 0;
};

// The opaque pixel a colour number draws with, system colours resolved through the port.
raster::Pixel ResolveColour(ColourNumber colour, const SystemColourPort& systemColours);

// The colour number of a pixel (the inverse of ResolveColour for plain colours).
constexpr ColourNumber ColourOfPixel(raster::Pixel pixel) {
    return RgbColour(raster::Red(pixel), raster::Green(pixel), raster::Blue(pixel));
}

}  // namespace qv
