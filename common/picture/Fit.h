#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/raster/RgbaImage.h"

namespace qv::picture {

// A picture's pixels as the fit reads them, without a copy. A bitmap's colours are an opaque
// picture: its words carry alpha 255.
struct RgbaView {
    const raster::RgbaPixel* pixels = nullptr;  // rows top first, width words each
    int width = 0;
    int height = 0;
    bool opaque = false;  // every alpha is 255, so the averages need not weigh by it

    static RgbaView Of(const raster::RgbaImage& image, bool opaque = false) {
        return {image.Data(), image.Width(), image.Height(), opaque};
    }
    static RgbaView Of(const raster::Bitmap& colours) {
        return {colours.Data(), colours.Width(), colours.Height(), true};
    }
};

// Opaque rows of 24 bits a pixel as a bitmap stores them, blue, green and red bytes, read by the
// fit as they are without being decoded: the top row at top, each next one stride bytes on
// (negative for rows stored bottom up).
struct BgrRows {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
};

struct FitSize {
    int width = 0;
    int height = 0;
};

// The size of a width x height picture fitted into a box x box square (all positive). With the
// scale s = box / max(width, height): below 1, each side times s rounded half up (at least one
// pixel), so the longer side is box; from 1 up, each side times the largest whole factor k with
// k x max(width, height) <= box, never a fraction.
FitSize FittedSize(int width, int height, int box);

// The picture fitted into a box x box square, at FittedSize and without margins (a thumbnail).
// Shrinking, each pixel is the average of the source under the whole of it, each source pixel
// weighted by the area it covers (the part beyond the source counting as transparent), in linear
// light with premultiplied alpha, then back to sRGB and rounded half up. Enlarging repeats each
// pixel k x k times, so pixel pictures stay crisp.
raster::RgbaImage Fit(const raster::RgbaImage& source, int box);

// The picture fitted into squares of each size, all from one pass over it (an icon's entries).
// Each size N holds the source scaled by s = N / max(width, height) and centred, the rest
// transparent: below 1, averaged as Fit does, so that pixels the scaled picture's edge cuts get
// partial alpha; from 1 up, enlarged by the largest whole factor and centred (the odd pixel of a
// margin goes right and down).
std::vector<raster::RgbaImage> FitCentred(const RgbaView& source, std::span<const int> sizes);

// FitCentred's shrinking sizes of a picture fed row by row while it is decoded, so that the whole
// picture need not be in memory: each decoding thread hands its rows in one part, in one
// direction, the parts at once. Sizes from the picture's longer side up come out empty.
class CentredFitStream {
  public:
    CentredFitStream(int width, int height, bool opaque, std::span<const int> sizes, int parts);
    ~CentredFitStream();
    CentredFitStream(const CentredFitStream&) = delete;
    CentredFitStream& operator=(const CentredFitStream&) = delete;

    // Rows first..end of the picture, stored top first from rows, taken bottom up when
    // descending. Each part from one thread at a time.
    void AddRows(int part, int first, int end, const raster::RgbaPixel* rows, bool descending);
    void AddRows(int part, int first, int end, BgrRows rows, bool descending);
    // Once every part is done.
    std::vector<raster::RgbaImage> Finish();

  private:
    template <typename Rows>
    void Add(int part, int first, int end, Rows rows, bool descending);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qv::picture
