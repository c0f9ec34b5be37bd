/*
 * Moves pixel blocks between bitmaps. BitBlt and MonoTransfer first clip both axes with ClipAxis,
 * then work row by row. StretchBlt maps each visible destination column and row to its nearest
 * source pixel by integer division. When source and destination are the same bitmap, each function
 * copies the needed source pixels into a temporary bitmap and recurses on that copy, so no write
 * can change a pixel that is still to be read.
 */
#include "common/raster/Blit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv::raster {

namespace {

// Applies op to n pixels; source and destination do not overlap.
void CombineRow(Pixel* d, const Pixel* s, int n, RasterOp op) {
    switch (op) {
        case RasterOp::Copy:
            std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(Pixel));
            break;
        case RasterOp::And:
            for (int i = 0; i < n; ++i)
                d[i] &= s[i];
            break;
        // Only the bits in kColourBits flip; the other bits of d keep their value.
        case RasterOp::Invert:
            for (int i = 0; i < n; ++i)
                d[i] ^= s[i] & kColourBits;
            break;
    }
}

// Per-pixel form of CombineRow, used where StretchBlt skips or reorders pixels.
Pixel Combine(Pixel d, Pixel s, RasterOp op) {
    switch (op) {
        case RasterOp::Copy:
            return s;
        case RasterOp::And:
            return d & s;
        case RasterOp::Invert:
            return d ^ (s & kColourBits);
    }
    return d;
}

// Clips a block transfer along one axis: start positions and length shrink so both ranges
// lie inside [0, dstSize) and [0, srcSize).
bool ClipAxis(int& d, int& s, int& n, int dstSize, int srcSize) {
    // Example: d = -3, s = 2, n = 10, dstSize = 5, srcSize = 8 gives shift 3, so d = 0, s = 5, n =
    // 7, then n = min(7, 5, 3) = 3. The 64-bit math keeps the negation of INT_MIN from
    // overflowing.
    const int64_t shift =
        std::max<int64_t>({0, -static_cast<int64_t>(d), -static_cast<int64_t>(s)});
    if (shift >= n) return false;
    d += static_cast<int>(shift);
    s += static_cast<int>(shift);
    n -= static_cast<int>(shift);
    n = static_cast<int>(std::min<int64_t>({n, int64_t{dstSize} - d, int64_t{srcSize} - s}));
    return n > 0;
}

}  // namespace

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op) {
    if (!ClipAxis(dx, sx, w, dst.Width(), src.Width())) return;
    if (!ClipAxis(dy, sy, h, dst.Height(), src.Height())) return;

    // Tested after clipping, so the temporary copy holds only the w x h pixels actually moved.
    if (&dst == &src) {
        // Overlapping blocks behave as if the source were read whole before writing.
        Bitmap copy(w, h);
        BitBlt(copy, 0, 0, w, h, src, sx, sy, RasterOp::Copy);
        BitBlt(dst, dx, dy, w, h, copy, 0, 0, op);
        return;
    }
    for (int y = 0; y < h; ++y)
        CombineRow(dst.Row(dy + y) + dx, src.Row(sy + y) + sx, w, op);
}

void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh, RasterOp op) {
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    if (&dst == &src) {
        // The source block may run backwards when sw or sh is negative. Only its part inside src
        // is copied into a full-size copy, so the recursive call can keep the same coordinates.
        const Rect block = Intersect(
            RectFromCorners(sx, sy, sx + sw - (sw > 0 ? 1 : -1), sy + sh - (sh > 0 ? 1 : -1)),
            src.Bounds());
        if (block.Empty()) return;
        Bitmap copy(src.Width(), src.Height());
        BitBlt(copy, block.left, block.top, block.Width(), block.Height(), src, block.left,
               block.top, RasterOp::Copy);
        StretchBlt(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh, op);
        return;
    }

    const int64_t width = std::abs(static_cast<int64_t>(dw));
    const int64_t height = std::abs(static_cast<int64_t>(dh));
    const int stepX = dw > 0 ? 1 : -1;
    const int stepY = dh > 0 ? 1 : -1;
    const int64_t srcWidth = std::abs(static_cast<int64_t>(sw));
    const int64_t srcHeight = std::abs(static_cast<int64_t>(sh));
    const int srcStepX = sw > 0 ? 1 : -1;
    const int srcStepY = sh > 0 ? 1 : -1;

    // Destination index range i whose pixel dx + stepX * i lies inside dst.
    auto visible = [](int64_t start, int step, int64_t count, int size, int64_t& first,
                      int64_t& last) {
        // Example: step -1, start 10, size 5 gives a = 6 and b = 10, so indices 6 to 10 land on
        // pixels 4 down to 0.
        const int64_t a = step > 0 ? -start : start - (size - 1);
        const int64_t b = step > 0 ? size - 1 - start : start;
        first = std::max<int64_t>(0, a);
        last = std::min<int64_t>(count - 1, b);
        return first <= last;
    };
    int64_t firstX, lastX, firstY, lastY;
    if (!visible(dx, stepX, width, dst.Width(), firstX, lastX)) return;
    if (!visible(dy, stepY, height, dst.Height(), firstY, lastY)) return;

    // Source column of every visible destination column, -1 where it falls outside src.
    std::vector<int> columns(static_cast<std::size_t>(lastX - firstX + 1));
    for (int64_t i = firstX; i <= lastX; ++i) {
        // The division truncates. Stretching 2 source columns over 4 destination columns gives
        // indices 0, 0, 1, 1.
        const int64_t x = sx + srcStepX * (i * srcWidth / width);
        columns[static_cast<std::size_t>(i - firstX)] =
            (x >= 0 && x < src.Width()) ? static_cast<int>(x) : -1;
    }
    // A row can be copied as one contiguous run only when every column hits src. rowLeft is its
    // leftmost pixel, even when the row runs leftward.
    const bool wholeRows = std::find(columns.begin(), columns.end(), -1) == columns.end();
    const int64_t rowLeft = std::min(dx + stepX * firstX, dx + stepX * lastX);
    int previousSrcY = -1;
    Pixel* previousRow = nullptr;
    for (int64_t j = firstY; j <= lastY; ++j) {
        const int64_t srcY = sy + srcStepY * (j * srcHeight / height);
        if (srcY < 0 || srcY >= src.Height()) continue;
        const int y = static_cast<int>(dy + stepY * j);
        const int xStart = static_cast<int>(dx + stepX * firstX);
        Pixel* out = dst.Row(y);
        // Magnification repeats rows: copy the row just made instead of scaling it again.
        if (op == RasterOp::Copy && wholeRows && srcY == previousSrcY && previousRow != nullptr) {
            std::memcpy(out + rowLeft, previousRow + rowLeft, columns.size() * sizeof(Pixel));
            continue;
        }
        const Pixel* in = src.Row(static_cast<int>(srcY));
        int x = xStart;
        for (int column : columns) {
            if (column >= 0) out[x] = Combine(out[x], in[column], op);
            x += stepX;
        }
        previousSrcY = static_cast<int>(srcY);
        previousRow = out;
    }
}

void MonoTransfer(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
                  Pixel background) {
    if (!ClipAxis(dx, sx, w, dst.Width(), src.Width())) return;
    if (!ClipAxis(dy, sy, h, dst.Height(), src.Height())) return;
    // The key carries kOpaqueBits, so a source pixel matches only with those bits set. Passing key
    // to the recursive call is harmless, since ORing kOpaqueBits again changes nothing.
    const Pixel key = background | kOpaqueBits;
    if (&dst == &src) {
        Bitmap copy(w, h);
        BitBlt(copy, 0, 0, w, h, src, sx, sy, RasterOp::Copy);
        MonoTransfer(dst, dx, dy, w, h, copy, 0, 0, key);
        return;
    }
    for (int y = 0; y < h; ++y) {
        const Pixel* in = src.Row(sy + y) + sx;
        Pixel* out = dst.Row(dy + y) + dx;
        for (int x = 0; x < w; ++x)
            out[x] = in[x] == key ? kWhite : kBlack;
    }
}

}  // namespace qv::raster
