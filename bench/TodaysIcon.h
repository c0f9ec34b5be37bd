#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/picture/IconWriter.h"

namespace qv::picture {

// A picture as icons are drawn today: a soft-edged disc with a gradient on a transparent ground.
inline raster::RgbaImage TodaysPicture(int side) {
    raster::RgbaImage image(side, side, 0);
    const double centre = side / 2.0, radius = side * 0.42;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
            const double edge = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            image.Row(y)[x] = raster::MakeRgba(255 * x / side, 255 * y / side, 120,
                                               static_cast<int>(edge * 255 + 0.5));
        }
    }
    return image;
}

// An icon of 16, 24, 32, 48, 64 and 256 pixels (the last PNG-compressed), each drawn at its size.
inline std::string TodaysIcon() {
    std::vector<raster::RgbaImage> entries;
    for (const int side : {16, 24, 32, 48, 64, 256})
        entries.push_back(TodaysPicture(side));
    return EncodeIconSet(entries);
}

}  // namespace qv::picture
