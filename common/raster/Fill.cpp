#include "common/raster/Fill.h"

#include <vector>

namespace qv::raster {

bool FloodFillSurface(Bitmap& bitmap, int x, int y, Pixel surface, Pixel fill) {
    if (!bitmap.Contains(x, y) || bitmap.At(x, y) != surface) return false;
    if (surface == fill) return true;  // already all of that colour

    // Scanline fill: each popped seed fills its whole run, then seeds the runs above and below.
    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{x, y}};
    const int width = bitmap.Width(), height = bitmap.Height();
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        Pixel* row = bitmap.Row(seed.y);
        if (row[seed.x] != surface) continue;
        int left = seed.x, right = seed.x;
        while (left > 0 && row[left - 1] == surface)
            --left;
        while (right + 1 < width && row[right + 1] == surface)
            ++right;
        for (int i = left; i <= right; ++i)
            row[i] = fill;
        for (int neighbour : {seed.y - 1, seed.y + 1}) {
            if (neighbour < 0 || neighbour >= height) continue;
            const Pixel* next = bitmap.Row(neighbour);
            for (int i = left; i <= right; ++i) {
                // One seed per run of surface pixels.
                if (next[i] == surface && (i == left || next[i - 1] != surface)) {
                    seeds.push_back({i, neighbour});
                }
            }
        }
    }
    return true;
}

}  // namespace qv::raster
