#include "common/picture/Fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <thread>

#include "common/raster/Pixel.h"

namespace qv::picture {

namespace {

// Alpha times covered area summed over a cell: up to 255 x (2 x 2^28)^2, beyond 64 bits.
__extension__ typedef unsigned __int128 Wide;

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
    // Single precision, for the sums of a few dozen pixels the hot loop adds before widening.
    const float* LinearFloats() const { return linearFloat_.data(); }
    const float* AlphaShares() const { return alphaShare_.data(); }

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
        for (int v = 0; v < 256; ++v) {
            linear_[v] = Linear(v / 255.0);
            linearFloat_[v] = static_cast<float>(linear_[v]);
            alphaShare_[v] = static_cast<float>(v / 255.0);
        }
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
    std::array<float, 256> linearFloat_{};
    std::array<float, 256> alphaShare_{};
    std::array<double, 255> lowerBounds_{};  // of levels 1 to 255
    std::array<std::uint8_t, kSteps + 1> levelAt_{};
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// One axis of the grid a picture is averaged into, in whole units: cell c covers
// [c x cell, (c + 1) x cell), source pixel x covers [offset + x x pixel, offset + (x + 1) x pixel).
struct Axis {
    std::int64_t cell = 0, pixel = 0, offset = 0;
    int sourceLength = 0, cells = 0;
};

// The source pixels under one cell of an axis: those it covers whole, and up to two it covers
// in part, with the length covered.
struct Cover {
    int wholeFirst = 0, wholeEnd = 0;
    std::array<int, 2> part{-1, -1};
    std::array<std::int64_t, 2> partCovered{};
};

Cover CoverOf(const Axis& axis, int c) {
    Cover cover;
    const std::int64_t begin = c * axis.cell - axis.offset, end = begin + axis.cell;
    const std::int64_t first = FloorDiv(begin, axis.pixel), last = FloorDiv(end - 1, axis.pixel);
    const std::int64_t wholeFirst = begin % axis.pixel == 0 ? first : first + 1;
    const std::int64_t wholeEnd = end % axis.pixel == 0 ? last + 1 : last;
    cover.wholeFirst = static_cast<int>(std::clamp<std::int64_t>(wholeFirst, 0, axis.sourceLength));
    cover.wholeEnd =
        static_cast<int>(std::clamp<std::int64_t>(wholeEnd, cover.wholeFirst, axis.sourceLength));
    std::size_t parts = 0;
    for (const std::int64_t x : {first, last}) {
        if (x < 0 || x >= axis.sourceLength || (x >= wholeFirst && x < wholeEnd)) continue;
        if (parts == 1 && cover.part[0] == x) continue;
        const std::int64_t covered =
            std::min(end, (x + 1) * axis.pixel) - std::max(begin, x * axis.pixel);
        cover.part[parts] = static_cast<int>(x);
        cover.partCovered[parts++] = covered;
    }
    return cover;
}

// One source row summed across into the grid's columns: colours in linear light times their
// alpha share times the length covered; alphas times the length covered (at most 2^37).
struct RowSum {
    double red = 0, green = 0, blue = 0;
    std::uint64_t alpha = 0;
};

struct CellSum {
    double red = 0, green = 0, blue = 0;
    Wide alpha = 0;

    void Add(const CellSum& s) {
        red += s.red;
        green += s.green;
        blue += s.blue;
        alpha += s.alpha;
    }
};

// The pixel of a cell of area units squared: its alpha rounded half up, exactly; its colour the
// alpha-weighted average in linear light, back to sRGB.
RgbaPixel PixelOf(const CellSum& s, Wide area) {
    if (s.alpha == 0) return 0;  // stays transparent black
    const Wide whole = s.alpha / area, rest = s.alpha % area;
    const int alpha = static_cast<int>(whole) + (rest >= area - rest ? 1 : 0);
    const double weight = 255.0 / static_cast<double>(s.alpha);
    const SrgbCurve& curve = SrgbCurve::Get();
    return MakeRgba(curve.LevelOf(s.red * weight), curve.LevelOf(s.green * weight),
                    curve.LevelOf(s.blue * weight), alpha);
}

// A picture made from a grid: each of its pixels the sum of block x block cells.
struct Target {
    RgbaImage* image;
    int block;
};

// Averages the source into the pictures of a grid's targets, in one pass over the source. The
// rows are summed across into the grid's columns, then into the cell row they fall in; a cell
// row goes into the targets' open rows when it is complete, and a target's row becomes pixels
// when the next one opens. Two threads take half the columns each, so that no sums are shared
// and the memory stays a few rows of sums.
class GridAverage {
  public:
    GridAverage(const RgbaView& source, Axis across, Axis down, std::vector<Target> targets)
        : source_(source), across_(across), down_(down), targets_(std::move(targets)) {
        columns_.reserve(static_cast<std::size_t>(across.cells));
        for (int c = 0; c < across.cells; ++c)
            columns_.push_back(CoverOf(across, c));
        cellArea_ = static_cast<Wide>(across.cell) * static_cast<Wide>(down.cell);
    }

    void Run() const {
        // The halves meet on a whole pixel of every target.
        int blocks = 1;
        for (const Target& t : targets_)
            blocks = std::lcm(blocks, t.block);
        const int split = across_.cells / 2 / blocks * blocks;
        const bool large = static_cast<std::uint64_t>(source_.width) * source_.height >= 1u << 20;
        if (!large || split == 0 || std::thread::hardware_concurrency() < 2) {
            Columns(0, across_.cells);
            return;
        }
        std::thread helper([&] { Columns(split, across_.cells); });
        Columns(0, split);
        helper.join();
    }

  private:
    struct Open {
        Target target;
        int row = -1;
        std::vector<CellSum> sums;
    };

    // Every row of the columns first..end.
    void Columns(int first, int end) const {
        const auto width = static_cast<std::size_t>(end - first);
        std::vector<RowSum> row(width);
        std::vector<CellSum> cellRow(width);
        std::vector<Open> open;
        for (const Target& t : targets_)
            open.push_back({t, -1, std::vector<CellSum>(width / t.block)});
        int cellRowIndex = -1;
        for (int y = 0; y < source_.height; ++y) {
            if (source_.opaque) {
                SumRow<true>(y, first, row);
            } else {
                SumRow<false>(y, first, row);
            }
            const std::int64_t top = down_.offset + y * down_.pixel, bottom = top + down_.pixel;
            const std::int64_t firstCell = std::max<std::int64_t>(0, FloorDiv(top, down_.cell));
            const std::int64_t lastCell =
                std::min<std::int64_t>(down_.cells - 1, FloorDiv(bottom - 1, down_.cell));
            for (std::int64_t r = firstCell; r <= lastCell; ++r) {
                if (r != cellRowIndex) {
                    CloseCellRow(cellRowIndex, first, cellRow, open);
                    cellRowIndex = static_cast<int>(r);
                }
                const std::int64_t covered =
                    std::min(bottom, (r + 1) * down_.cell) - std::max(top, r * down_.cell);
                const double share = static_cast<double>(covered);
                for (std::size_t c = 0; c < width; ++c) {
                    cellRow[c].red += row[c].red * share;
                    cellRow[c].green += row[c].green * share;
                    cellRow[c].blue += row[c].blue * share;
                    cellRow[c].alpha +=
                        static_cast<Wide>(row[c].alpha) * static_cast<Wide>(covered);
                }
            }
        }
        CloseCellRow(cellRowIndex, first, cellRow, open);
        for (Open& o : open)
            Emit(o, first);
    }

    void CloseCellRow(int index, int first, std::vector<CellSum>& cellRow,
                      std::vector<Open>& open) const {
        if (index < 0) return;
        for (Open& o : open) {
            const int row = index / o.target.block;
            if (row != o.row) {
                Emit(o, first);
                o.row = row;
            }
            for (std::size_t c = 0; c < cellRow.size(); ++c)
                o.sums[c / o.target.block].Add(cellRow[c]);
        }
        std::fill(cellRow.begin(), cellRow.end(), CellSum{});
    }

    // The open row's pixels, from column first of the grid on.
    void Emit(Open& o, int first) const {
        if (o.row < 0) return;
        const Wide area =
            cellArea_ * static_cast<Wide>(o.target.block) * static_cast<Wide>(o.target.block);
        RgbaPixel* out = o.target.image->Row(o.row) + first / o.target.block;
        for (std::size_t i = 0; i < o.sums.size(); ++i)
            out[i] = PixelOf(o.sums[i], area);
        std::fill(o.sums.begin(), o.sums.end(), CellSum{});
    }

    // Each column's sum over one source row. The pixels a column covers whole are added in single
    // precision, a few dozen at a time, then widened: the hot loop of a large picture.
    template <bool Opaque>
    void SumRow(int y, int first, std::vector<RowSum>& row) const {
        const RgbaPixel* in = source_.pixels + static_cast<std::size_t>(y) * source_.width;
        const SrgbCurve& curve = SrgbCurve::Get();
        const float* linear = curve.LinearFloats();
        const float* share = curve.AlphaShares();
        const double whole = static_cast<double>(across_.pixel);
        for (std::size_t c = 0; c < row.size(); ++c) {
            const Cover& cover = columns_[first + c];
            RowSum sum;
            for (int x = cover.wholeFirst; x < cover.wholeEnd;) {
                const int stop = std::min(cover.wholeEnd, x + 64);
                // Four pixels at a time in four lanes of sums, so that the additions do not wait
                // on each other.
                std::array<float, 4> red{}, green{}, blue{};
                std::uint32_t alpha = 0;
                const auto add = [&](int lane, RgbaPixel p) {
                    if constexpr (Opaque) {
                        red[lane] += linear[(p >> 16) & 0xff];
                        green[lane] += linear[(p >> 8) & 0xff];
                        blue[lane] += linear[p & 0xff];
                    } else {
                        const float a = share[p >> 24];
                        red[lane] += linear[(p >> 16) & 0xff] * a;
                        green[lane] += linear[(p >> 8) & 0xff] * a;
                        blue[lane] += linear[p & 0xff] * a;
                        alpha += p >> 24;
                    }
                };
                for (; x + 4 <= stop; x += 4) {
                    add(0, in[x]);
                    add(1, in[x + 1]);
                    add(2, in[x + 2]);
                    add(3, in[x + 3]);
                }
                for (; x < stop; ++x)
                    add(0, in[x]);
                sum.red += ((red[0] + red[1]) + (red[2] + red[3])) * whole;
                sum.green += ((green[0] + green[1]) + (green[2] + green[3])) * whole;
                sum.blue += ((blue[0] + blue[1]) + (blue[2] + blue[3])) * whole;
                sum.alpha += static_cast<std::uint64_t>(alpha);
            }
            if constexpr (Opaque) {
                sum.alpha = 255u * static_cast<std::uint64_t>(cover.wholeEnd - cover.wholeFirst);
            }
            sum.alpha *= static_cast<std::uint64_t>(across_.pixel);
            for (std::size_t i = 0; i < cover.part.size() && cover.part[i] >= 0; ++i) {
                const RgbaPixel p = in[cover.part[i]];
                const std::int64_t covered = cover.partCovered[i];
                const double weight = static_cast<double>(covered) * Alpha(p) / 255.0;
                sum.red += curve.LinearOf(raster::Red(p)) * weight;
                sum.green += curve.LinearOf(raster::Green(p)) * weight;
                sum.blue += curve.LinearOf(raster::Blue(p)) * weight;
                sum.alpha += static_cast<std::uint64_t>(Alpha(p)) * covered;
            }
            row[c] = sum;
        }
    }

    RgbaView source_;
    Axis across_, down_;
    std::vector<Target> targets_;
    std::vector<Cover> columns_;
    Wide cellArea_ = 0;
};

// Each pixel repeated factor x factor times, the picture's top-left corner at (left, top) of a
// width x height picture, transparent around it.
RgbaImage Enlarge(const RgbaView& source, int factor, int width, int height, int left, int top) {
    RgbaImage enlarged(width, height, 0);
    for (int y = 0; y < source.height; ++y) {
        RgbaPixel* out = enlarged.Row(top + y * factor) + left;
        const RgbaPixel* in = source.pixels + static_cast<std::size_t>(y) * source.width;
        for (int x = 0; x < source.width; ++x)
            std::fill_n(out + x * factor, factor, in[x]);
        for (int copy = 1; copy < factor; ++copy)
            std::copy_n(out, source.width * factor, enlarged.Row(top + y * factor + copy) + left);
    }
    return enlarged;
}

// The largest grid the shrinking sizes of one pass share (its side a multiple of each); sizes
// whose common multiple would be larger take a pass of their own.
constexpr int kLargestSharedGrid = 1024;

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
    const RgbaView view = RgbaView::Of(source);
    if (box >= longer) return Enlarge(view, box / longer, size.width, size.height, 0, 0);
    // A source pixel is box units long, a target pixel longer units.
    RgbaImage fitted(size.width, size.height, 0);
    GridAverage(view, {longer, box, 0, source.Width(), size.width},
                {longer, box, 0, source.Height(), size.height}, {{&fitted, 1}})
        .Run();
    return fitted;
}

std::vector<RgbaImage> FitCentred(const RgbaView& source, std::span<const int> sizes) {
    std::vector<RgbaImage> fitted(sizes.size());
    const std::int64_t longer = std::max(source.width, source.height);

    // The sizes that shrink, in passes over the source that each serve the sizes dividing its grid.
    std::vector<std::size_t> shrinking;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < longer) {
            shrinking.push_back(i);
        } else {
            const int factor = static_cast<int>(sizes[i] / longer);
            const int n = sizes[i];
            fitted[i] = Enlarge(source, factor, n, n, (n - factor * source.width) / 2,
                                (n - factor * source.height) / 2);
        }
    }
    std::sort(shrinking.begin(), shrinking.end(),
              [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    while (!shrinking.empty()) {
        std::int64_t grid = sizes[shrinking.front()];
        std::vector<std::size_t> pass, rest;
        for (const std::size_t i : shrinking) {
            const std::int64_t shared = std::lcm(grid, static_cast<std::int64_t>(sizes[i]));
            if (shared <= std::max<std::int64_t>(grid, kLargestSharedGrid)) {
                grid = shared;
                pass.push_back(i);
            } else {
                rest.push_back(i);
            }
        }
        // Units in which a grid cell is 2 x longer and a source pixel 2 x grid long: the centred
        // picture's margin, grid x (longer - side) / (2 x longer) cells, is a whole number of them.
        const auto axis = [&](int side) {
            return Axis{2 * longer, 2 * grid, grid * (longer - side), side, static_cast<int>(grid)};
        };
        std::vector<Target> targets;
        for (const std::size_t i : pass) {
            fitted[i] = RgbaImage(sizes[i], sizes[i], 0);
            targets.push_back({&fitted[i], static_cast<int>(grid / sizes[i])});
        }
        GridAverage(source, axis(source.width), axis(source.height), std::move(targets)).Run();
        shrinking = std::move(rest);
    }
    return fitted;
}

}  // namespace qv::picture
