/*
 * Reduces an icon entry's pixels to what a bitmap of a given depth can hold, and counts how many
 * pixels that changes. InBitmapFormat thresholds alpha, and only when the distinct colours exceed
 * 2^bits does it build a palette with MedianCut over the opaque pixels. It then maps each colour
 * to its Nearest palette entry, remembering each colour's mapping. ChangedPixels compares a before
 * and after image index by index.
 */
#include "common/picture/ColourReduction.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace qv::picture {

namespace {

using raster::Pixel;

// Channel 0, 1 and 2 take bits 16, 8 and 0, the order in which the palette averages are passed to
// MakePixel.
int Channel(Pixel p, int c) {
    return static_cast<int>((p >> (16 - 8 * c)) & 0xff);
}

// The palette of at most count colours for the pixels' colours (repeats weigh): the box of
// colours with the widest channel is cut at its median until there are count boxes, each giving
// its average.
std::vector<Pixel> MedianCut(std::vector<Pixel> colours, std::size_t count) {
    struct Box {
        std::size_t begin, end;
    };
    // Boxes are index ranges into colours; sorting happens inside one range, so the ranges stay
    // disjoint and together cover every colour.
    std::vector<Box> boxes = {{0, colours.size()}};
    // A box of one colour gives range 0 and is never picked, since pickRange starts at 0.
    const auto widest = [&](const Box& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            int low = 255, high = 0;
            for (std::size_t i = box.begin; i < box.end; ++i) {
                low = std::min(low, Channel(colours[i], c));
                high = std::max(high, Channel(colours[i], c));
            }
            if (high - low > best) {
                best = high - low;
                channel = c;
            }
        }
        return best;
    };
    while (boxes.size() < count) {
        int pick = -1, pickChannel = 0, pickRange = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            int channel = 0;
            const int range = widest(boxes[b], channel);
            if (range > pickRange) {
                pick = static_cast<int>(b);
                pickChannel = channel;
                pickRange = range;
            }
        }
        if (pick < 0) break;  // every box holds one colour
        Box& box = boxes[static_cast<std::size_t>(pick)];
        auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
        auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [&](Pixel a, Pixel b) {
            return Channel(a, pickChannel) < Channel(b, pickChannel);
        });
        // The median, moved off a run of equal values so that both halves differ.
        std::size_t middle = box.begin + (box.end - box.begin) / 2;
        const int value = Channel(colours[middle], pickChannel);
        while (middle > box.begin && Channel(colours[middle - 1], pickChannel) == value)
            --middle;
        // Sorted 10,20,20,20,30: the middle index 2 (20) moves back to 1, giving [10] and
        // [20,20,20,30]. Sorted 20,20,20,30: it moves back to begin, then forward to 3, giving
        // [20,20,20] and [30].
        if (middle == box.begin) {
            while (middle < box.end && Channel(colours[middle], pickChannel) == value)
                ++middle;
        }
        // upper is built and box shortened before push_back, which may reallocate and leave box
        // dangling.
        const Box upper{middle, box.end};
        box.end = middle;
        boxes.push_back(upper);
    }
    std::vector<Pixel> palette;
    for (const Box& box : boxes) {
        std::array<std::size_t, 3> sum{};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[static_cast<std::size_t>(c)] +=
                    static_cast<std::size_t>(Channel(colours[i], c));
        }
        // Adding n/2 rounds the average to the nearest value: a sum of 5 over 2 colours gives 3.
        // The floor of 1 keeps an empty box from dividing by zero.
        const std::size_t n = std::max<std::size_t>(box.end - box.begin, 1);
        palette.push_back(raster::MakePixel(static_cast<int>((sum[0] + n / 2) / n),
                                            static_cast<int>((sum[1] + n / 2) / n),
                                            static_cast<int>((sum[2] + n / 2) / n)));
    }
    return palette;
}

// Squared distance over the three channels; on a tie the earlier palette entry wins. The palette
// must not be empty.
Pixel Nearest(const std::vector<Pixel>& palette, Pixel colour) {
    Pixel best = palette.front();
    long bestDistance = -1;
    for (const Pixel p : palette) {
        long distance = 0;
        for (int c = 0; c < 3; ++c) {
            const long d = Channel(p, c) - Channel(colour, c);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

raster::RgbaImage InBitmapFormat(const raster::RgbaImage& pixels, int bits) {
    raster::RgbaImage out = pixels;
    if (bits >= 32) return out;
    std::vector<Pixel> opaque;
    for (std::size_t i = 0; i < out.Count(); ++i) {
        raster::RgbaPixel& p = out.Data()[i];
        // Alpha 127 clears the whole pixel to 0, transparent black; alpha 128 keeps its colour and
        // becomes opaque.
        p = raster::Alpha(p) >= 128 ? (p | raster::kOpaqueBits) : 0;
        if (raster::Alpha(p) == 255) opaque.push_back(p);
    }
    // A picture with no opaque pixel has no colours to reduce.
    if (bits >= 24 || opaque.empty()) return out;
    // Transparent pixels are black in the colour table: black takes a place of the palette.
    const bool transparent = opaque.size() < out.Count();
    std::vector<Pixel> distinct = opaque;
    if (transparent) distinct.push_back(raster::kBlack);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // At 4 bits the capacity is 16; with transparency MedianCut gets 15 boxes and black is the
    // 16th.
    const std::size_t capacity = std::size_t{1} << bits;
    if (distinct.size() <= capacity) return out;
    // Repeats are kept in opaque, so a colour covering more pixels pulls its box's average
    // further.
    std::vector<Pixel> palette = MedianCut(std::move(opaque), capacity - (transparent ? 1 : 0));
    if (transparent) palette.push_back(raster::kBlack);
    // Each distinct colour is searched in the palette once, however many pixels share it.
    std::unordered_map<Pixel, Pixel> mapped;
    for (std::size_t i = 0; i < out.Count(); ++i) {
        raster::RgbaPixel& p = out.Data()[i];
        if (raster::Alpha(p) == 0) continue;
        auto found = mapped.find(p);
        if (found == mapped.end()) found = mapped.emplace(p, Nearest(palette, p)).first;
        p = found->second;
    }
    return out;
}

PixelChanges ChangedPixels(const raster::RgbaImage& before, const raster::RgbaImage& after) {
    PixelChanges changes;
    // Only the indexes both images have are compared.
    for (std::size_t i = 0; i < before.Count() && i < after.Count(); ++i) {
        const raster::RgbaPixel a = before.Data()[i], b = after.Data()[i];
        const int alpha = raster::Alpha(a);
        if (alpha == 0) {
            if (raster::Alpha(b) != 0) ++changes.transparency;
        } else if (alpha != 255 && raster::Alpha(b) != alpha) {
            ++changes.partialAlpha;
        } else if (a != b) {
            ++changes.colours;
        }
    }
    return changes;
}

}  // namespace qv::picture
