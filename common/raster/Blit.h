#pragma once

#include "common/raster/Bitmap.h"

namespace qv::raster {

// How a source pixel s meets the destination pixel d.
enum class RasterOp {
    Copy,    // SRCCOPY: d = s
    And,     // SRCAND: d = d AND s
    Invert,  // SRCINVERT: d = d XOR s
};

// Transfers the w x h block at (sx, sy) of src to (dx, dy) of dst. Pixels whose source or
// destination lies outside its bitmap are skipped; the rest keep their places. src and dst may
// be the same bitmap, with overlapping blocks.
void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op);

// Scales the sw x sh block at (sx, sy) of src onto |dw| x |dh| destination pixels, nearest
// pixel. The destination starts at (dx, dy) and runs right and down, or left and up where dw or
// dh is negative: so a negative width starting at x = R - 1 mirrors a block whose right edge is
// R. Pixels outside either bitmap are skipped; src and dst may be the same bitmap.
void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh, RasterOp op);

// The colour-to-monochrome transfer: each pixel of the w x h block at (sx, sy) of src becomes
// white at (dx, dy) of dst when it equals background, black otherwise.
void MonoTransfer(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
                  Pixel background);

}  // namespace qv::raster
