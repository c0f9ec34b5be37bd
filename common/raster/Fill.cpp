#include "common/raster/Fill.h"

#include <vector>

namespace qv::raster {

bool FloodFillSurface(Bitmap& bitmap, int x, int y, Pixel surface, Pixel fill) {
    // A transparent surface is told by its alpha alone: the colour hidden under alpha 0 is not
    // seen, so it parts no area. Any other surface is compared word by word.
    const Pixel mask = (surface >> 24) == 0 ? kOpaqueBits : ~Pixel{0};
    const Pixel key = surface & mask;
    const auto onSurface = [mask, key](Pixel p) { return (p & mask) == key; };
    if (!bitmap.Contains(x, y) || !onSurface(bitmap.At(x, y))) return false;
    if (onSurface(fill)) return true;  // already all of that colour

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
        if (!onSurface(row[seed.x])) continue;
        int left = seed.x, right = seed.x;
        while (left > 0 && onSurface(row[left - 1]))
            --left;
        while (right + 1 < width && onSurface(row[right + 1]))
            ++right;
        for (int i = left; i <= right; ++i)
            row[i] = fill;
        for (int neighbour : {seed.y - 1, seed.y + 1}) {
            if (neighbour < 0 || neighbour >= height) continue;
            const Pixel* next = bitmap.Row(neighbour);
            for (int i = left; i <= right; ++i) {
                // One seed per run of surface pixels.
                if (onSurface(next[i]) && (i == left || !onSurface(next[i - 1]))) {
                    seeds.push_back({i, neighbour});
                }
            }
        }
    }
    return true;
}

}  // namespace qv::raster
