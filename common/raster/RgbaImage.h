#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "common/raster/Bitmap.h"

namespace qv::raster {

// One pixel with its transparency as a word 0xAARRGGBB, the alpha straight (not premultiplied):
// the layout of Qt's ARGB32, and of libpng's BGRA bytes on the little-endian machines the suite
// runs on. Red, Green and Blue read its colour.
using RgbaPixel = std::uint32_t;

constexpr RgbaPixel MakeRgba(int red, int green, int blue, int alpha) {
    return static_cast<RgbaPixel>(alpha & 0xff) << 24 | static_cast<RgbaPixel>(red & 0xff) << 16 |
           static_cast<RgbaPixel>(green & 0xff) << 8 | static_cast<RgbaPixel>(blue & 0xff);
}
constexpr int Alpha(RgbaPixel p) {
    return static_cast<int>(p >> 24);
}

// A picture with its transparency (an icon's entry, a picture read with its alpha), rows top
// first without padding; not the canvas, whose device bitmap is opaque. The words are kept in a
// bitmap's block (large pictures get huge pages) whose top byte is here the alpha: a bitmap of
// opaque colours is its own opaque picture, taken over without a copy.
class RgbaImage {
  public:
    RgbaImage() = default;
    // Every pixel fill. Throws std::bad_alloc when memory runs out.
    RgbaImage(int width, int height, RgbaPixel fill) : words_(width, height, fill) {}
    // The opaque picture of a bitmap's colours, taking over its pixels.
    explicit RgbaImage(raster::Bitmap&& colours) : words_(std::move(colours)) {}
    // Pixels left unset, for decoders that write every one; nothing when memory runs out.
    static std::optional<RgbaImage> Uninitialised(int width, int height) {
        auto words = raster::Bitmap::Uninitialised(width, height);
        if (!words) return std::nullopt;
        return RgbaImage(std::move(*words));
    }

    int Width() const { return words_.Width(); }
    int Height() const { return words_.Height(); }
    std::size_t Count() const { return static_cast<std::size_t>(Width()) * Height(); }
    RgbaPixel* Row(int y) { return words_.Row(y); }
    const RgbaPixel* Row(int y) const { return words_.Row(y); }
    RgbaPixel At(int x, int y) const { return words_.At(x, y); }
    RgbaPixel* Data() { return words_.Data(); }
    const RgbaPixel* Data() const { return words_.Data(); }

    // The words themselves, for the raster operations that draw on them: they write whole words,
    // alpha included, as the pen or fill colour gives it.
    raster::Bitmap& Words() { return words_; }
    const raster::Bitmap& Words() const { return words_; }

    // Gives the pixels up as a bitmap's block, every word of which the caller makes an opaque
    // colour.
    raster::Bitmap TakeWords() && { return std::move(words_); }

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;

  private:
    raster::Bitmap words_;
};

}  // namespace qv::raster
