/*
 * Converts between Bitmaps and rows of characters, so raster tests can build inputs and state
 * expected outputs as small text pictures. PixelOf maps a character to a colour, CharOf maps a
 * colour back by trying the six known characters in turn, and FromAscii and ToAscii apply these
 * over whole rows. Gradient supplies distinct pixels for tests that trace where each pixel moved.
 */
#pragma once

#include <string>
#include <vector>

#include "common/raster/Bitmap.h"

namespace qv::raster::testing {

// Pictures in tests: '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'c' cyan.
inline Pixel PixelOf(char c) {
    // Any character not listed, '.' included, becomes white, so a mistyped letter silently reads
    // as white.
    switch (c) {
        case '#':
            return kBlack;
        case 'r':
            return MakePixel(255, 0, 0);
        case 'g':
            return MakePixel(0, 255, 0);
        case 'b':
            return MakePixel(0, 0, 255);
        case 'c':
            return MakePixel(0, 255, 255);
        default:
            return kWhite;
    }
}

// A colour that is none of the six gives '?', which makes it stand out in a failed comparison.
inline char CharOf(Pixel p) {
    for (char c : std::string(".#rgbc")) {
        if (PixelOf(c) == p) return c;
    }
    return '?';
}

inline Bitmap FromAscii(const std::vector<std::string>& rows) {
    // The width comes from the first row, and at(0) throws on an empty vector; every row must be
    // at least that long, since the rows are indexed unchecked.
    Bitmap bitmap(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x)
            bitmap.At(x, y) = PixelOf(rows[y][x]);
    }
    return bitmap;
}

inline std::vector<std::string> ToAscii(const Bitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row += CharOf(bitmap.At(x, y));
        rows.push_back(row);
    }
    return rows;
}

// A picture where every pixel differs, to see where each one went.
inline Bitmap Gradient(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap.At(x, y) = MakePixel(x * 7, y * 11, (x * y) & 0xff);
    }
    return bitmap;
}

}  // namespace qv::raster::testing
