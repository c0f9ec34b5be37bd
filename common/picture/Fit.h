#pragma once

#include <span>
#include <vector>

#include "common/picture/RgbaImage.h"

namespace qv::picture {

// A picture's pixels as the fit reads them, without a copy. A bitmap's colours are an opaque
// picture: its words carry alpha 255.
struct RgbaView {
    const RgbaPixel* pixels = nullptr;  // rows top first, width words each
    int width = 0;
    int height = 0;
    bool opaque = false;  // every alpha is 255, so the averages need not weigh by it

    static RgbaView Of(const RgbaImage& image, bool opaque = false) {
        return {image.Data(), image.Width(), image.Height(), opaque};
    }
    static RgbaView Of(const raster::Bitmap& colours) {
        return {colours.Data(), colours.Width(), colours.Height(), true};
    }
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
RgbaImage Fit(const RgbaImage& source, int box);

// The picture fitted into squares of each size, all from one pass over it (an icon's entries).
// Each size N holds the source scaled by s = N / max(width, height) and centred, the rest
// transparent: below 1, averaged as Fit does, so that pixels the scaled picture's edge cuts get
// partial alpha; from 1 up, enlarged by the largest whole factor and centred (the odd pixel of a
// margin goes right and down).
std::vector<RgbaImage> FitCentred(const RgbaView& source, std::span<const int> sizes);

}  // namespace qv::picture
