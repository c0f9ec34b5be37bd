#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "common/raster/Pixel.h"
#include "common/raster/Rect.h"

namespace qv::raster {

namespace detail {
// Frees pixel memory the way Bitmap allocated it (heap block or mapping).
struct PixelRelease {
    std::size_t bytes = 0;
    void operator()(Pixel* pixels) const;
};
}  // namespace detail

// A value type of Width() x Height() pixels, rows top first, each row Width() words with no
// padding. Large bitmaps are backed by huge pages where the system offers them, so that the first
// touch of a big decoded picture is cheap.
class Bitmap {
  public:
    Bitmap() = default;
    // Negative sizes give an empty bitmap. Throws std::bad_alloc when memory runs out.
    Bitmap(int width, int height, Pixel fill = kWhite);
    // Pixels left as the allocator gives them (decoders overwrite every pixel). Returns nothing
    // for a size that is negative, overflows or cannot be allocated.
    static std::optional<Bitmap> Uninitialised(int width, int height);

    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&&) noexcept = default;
    Bitmap& operator=(Bitmap&&) noexcept = default;
    ~Bitmap() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::size_t BytesPerLine() const { return static_cast<std::size_t>(width_) * sizeof(Pixel); }

    // Unchecked access for hot loops: the caller guarantees the coordinates are inside.
    Pixel* Row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    const Pixel* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
    Pixel& At(int x, int y) { return Row(y)[x]; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    Pixel* Data() { return pixels_.get(); }
    const Pixel* Data() const { return pixels_.get(); }

    friend bool operator==(const Bitmap& a, const Bitmap& b);

  private:
    using Release = detail::PixelRelease;
    static std::unique_ptr<Pixel[], Release> Allocate(std::size_t count);

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Pixel[], Release> pixels_;
};

// Checked pixel access: outside the bitmap GetPixel gives nothing and SetPixel does nothing.
std::optional<Pixel> GetPixel(const Bitmap& bitmap, int x, int y);
void SetPixel(Bitmap& bitmap, int x, int y, Pixel pixel);

// Fills the part of the rectangle (right and bottom exclusive) that lies inside the bitmap.
void FillRect(Bitmap& bitmap, const Rect& rect, Pixel pixel);

}  // namespace qv::raster
