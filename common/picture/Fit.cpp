#include "common/picture/Fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/raster/Pixel.h"

namespace qv::picture {

namespace {

// Colours in linear light, multiplied by their alpha and weighted by the share of the target
// pixel they cover; the alphas weighted by the area they cover, counted exactly, so that alpha
// rounds half up exactly.
struct Sum {
    double red = 0, green = 0, blue = 0;
    // At most 255 x longer^2, below 2^64 as a picture's side is at most 2^28 (its pixel limit).
    std::uint64_t alpha = 0;

    void Add(const Sum& s, std::int64_t covered, double share) {
        red += s.red * share;
        green += s.green * share;
        blue += s.blue * share;
        alpha += s.alpha * static_cast<std::uint64_t>(covered);
    }
};

// The exact sRGB curve, from the sRGB value c (0 to 1) to linear light.
double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The sRGB curve between 8-bit levels and linear light, both ways, in tables made once.
class SrgbCurve {
  public:
    static const SrgbCurve& Get() {
        static const SrgbCurve curve;
        return curve;
    }

    double LinearOf(int level) const { return linear_[level]; }

    // Rounded half up: the number of levels 1 to 255 whose lower bound, the linear light of the
    // level less a half, linear reaches. Averages of levels on the curve's straight part (up to
    // level 10) fall on exact halves, which sums in floating point miss by a few units in the
    // last place: a level within 1e-7 below a half counts as that half.
    int LevelOf(double linear) const {
        int level = levelAt_[std::clamp(static_cast<int>(linear * kSteps), 0, kSteps)];
        while (level < 255 && linear >= lowerBounds_[level])
            ++level;
        return level;
    }

  private:
    // The level at each 1/4096 of linear light, from which at most a step or two remain: the
    // curve rises by less than a level over 1/4096.
    static constexpr int kSteps = 4096;

    SrgbCurve() {
        for (int v = 0; v < 256; ++v)
            linear_[v] = Linear(v / 255.0);
        for (int v = 1; v < 256; ++v)
            lowerBounds_[v - 1] = Linear((v - 0.5 - 1e-7) / 255);
        for (int i = 0; i <= kSteps; ++i) {
            levelAt_[i] =
                static_cast<std::uint8_t>(std::upper_bound(lowerBounds_.begin(), lowerBounds_.end(),
                                                           static_cast<double>(i) / kSteps) -
                                          lowerBounds_.begin());
        }
    }

    std::array<double, 256> linear_{};
    std::array<double, 255> lowerBounds_{};  // of levels 1 to 255
    std::array<std::uint8_t, kSteps + 1> levelAt_{};
};

// The source pixels under one target pixel along one axis: the length of each under it, and
// the share of the target pixel that is.
struct Span {
    int first = 0;
    std::vector<std::int64_t> covered;
    std::vector<double> shares;
};

// Measured in units of which a source pixel holds box and a target pixel longer (the source's
// longer side), target pixel t covers [t * longer, (t + 1) * longer): exact integers.
std::vector<Span> Spans(int sourceLength, int targetLength, std::int64_t longer, std::int64_t box) {
    std::vector<Span> spans(static_cast<std::size_t>(targetLength));
    for (int t = 0; t < targetLength; ++t) {
        const std::int64_t begin = t * longer, end = begin + longer;
        Span& span = spans[static_cast<std::size_t>(t)];
        span.first = static_cast<int>(begin / box);
        const std::int64_t last = std::min<std::int64_t>(sourceLength, (end + box - 1) / box);
        for (std::int64_t x = span.first; x < last; ++x) {
            const std::int64_t covered = std::min(end, (x + 1) * box) - std::max(begin, x * box);
            span.covered.push_back(covered);
            span.shares.push_back(static_cast<double>(covered) / static_cast<double>(longer));
        }
    }
    return spans;
}

RgbaImage Shrink(const RgbaImage& source, FitSize size, int box) {
    const std::int64_t longer = std::max(source.Width(), source.Height());
    const std::uint64_t area = static_cast<std::uint64_t>(longer) * longer;  // of a target pixel
    const auto columns = Spans(source.Width(), size.width, longer, box);
    const auto rows = Spans(source.Height(), size.height, longer, box);
    const SrgbCurve& curve = SrgbCurve::Get();
    std::array<double, 256> alphas{};  // each alpha level as a share of opaque
    for (int a = 0; a < 256; ++a)
        alphas[a] = a / 255.0;

    // One source row in linear light, then summed across into the target's columns. A source
    // row under two target rows is summed across once.
    std::vector<Sum> line(static_cast<std::size_t>(source.Width()));
    std::vector<Sum> across(static_cast<std::size_t>(size.width));
    int acrossRow = -1;
    auto sumAcross = [&](int y) {
        const RgbaPixel* in = source.Row(y);
        for (int x = 0; x < source.Width(); ++x) {
            const double alpha = alphas[Alpha(in[x])];
            line[x] = {curve.LinearOf(raster::Red(in[x])) * alpha,
                       curve.LinearOf(raster::Green(in[x])) * alpha,
                       curve.LinearOf(raster::Blue(in[x])) * alpha,
                       static_cast<std::uint64_t>(Alpha(in[x]))};
        }
        for (int t = 0; t < size.width; ++t) {
            const Span& span = columns[t];
            Sum sum;
            for (std::size_t i = 0; i < span.covered.size(); ++i)
                sum.Add(line[span.first + i], span.covered[i], span.shares[i]);
            across[t] = sum;
        }
        acrossRow = y;
    };

    RgbaImage fitted(size.width, size.height, 0);
    std::vector<Sum> sums(static_cast<std::size_t>(size.width));
    for (int row = 0; row < size.height; ++row) {
        std::fill(sums.begin(), sums.end(), Sum{});
        const Span& span = rows[row];
        for (std::size_t i = 0; i < span.covered.size(); ++i) {
            const int y = span.first + static_cast<int>(i);
            if (y != acrossRow) sumAcross(y);
            for (int t = 0; t < size.width; ++t)
                sums[t].Add(across[t], span.covered[i], span.shares[i]);
        }
        RgbaPixel* out = fitted.Row(row);
        for (int t = 0; t < size.width; ++t) {
            const Sum& s = sums[t];
            if (s.alpha == 0) continue;  // stays transparent black
            // The alpha level s.alpha / area, rounded half up without overflow.
            const std::uint64_t whole = s.alpha / area, rest = s.alpha % area;
            const int alpha = static_cast<int>(whole) + (rest >= area - rest ? 1 : 0);
            const double coverage =
                static_cast<double>(s.alpha) / (255.0 * static_cast<double>(area));
            out[t] = MakeRgba(curve.LevelOf(s.red / coverage), curve.LevelOf(s.green / coverage),
                              curve.LevelOf(s.blue / coverage), alpha);
        }
    }
    return fitted;
}

RgbaImage Enlarge(const RgbaImage& source, FitSize size, int factor) {
    RgbaImage enlarged(size.width, size.height, 0);
    for (int y = 0; y < source.Height(); ++y) {
        RgbaPixel* out = enlarged.Row(y * factor);
        const RgbaPixel* in = source.Row(y);
        for (int x = 0; x < source.Width(); ++x)
            std::fill_n(out + x * factor, factor, in[x]);
        for (int copy = 1; copy < factor; ++copy)
            std::copy_n(out, size.width, enlarged.Row(y * factor + copy));
    }
    return enlarged;
}

}  // namespace

FitSize FittedSize(int width, int height, int box) {
    const std::int64_t longer = std::max(width, height);
    if (box >= longer) {
        const int factor = static_cast<int>(box / longer);
        return {width * factor, height * factor};
    }
    auto side = [&](std::int64_t n) {
        return static_cast<int>(std::max<std::int64_t>(1, (2 * n * box + longer) / (2 * longer)));
    };
    return {side(width), side(height)};
}

RgbaImage Fit(const RgbaImage& source, int box) {
    const FitSize size = FittedSize(source.Width(), source.Height(), box);
    const int longer = std::max(source.Width(), source.Height());
    if (box >= longer) return Enlarge(source, size, box / longer);
    return Shrink(source, size, box);
}

}  // namespace qv::picture
