#pragma once

#include "common/picture/RgbaImage.h"

namespace qv::picture {

struct FitSize {
    int width = 0;
    int height = 0;
};

// The size of a width x height picture fitted into a box x box square (all positive). With the
// scale s = box / max(width, height): below 1, each side times s rounded half up (at least one
// pixel), so the longer side is box; from 1 up, each side times the largest whole factor k with
// k x max(width, height) <= box, never a fraction.
FitSize FittedSize(int width, int height, int box);

// The picture fitted into a box x box square, at FittedSize and without margins. Shrinking, each
// pixel is the average of the source under the whole of it, each source pixel weighted by the area
// it covers (the part beyond the source counting as transparent), in linear light with
// premultiplied alpha, then back to sRGB and rounded half up. Enlarging repeats each pixel k x k
// times, so pixel pictures stay crisp.
RgbaImage Fit(const RgbaImage& source, int box);

}  // namespace qv::picture
