#include "common/picture/Fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <type_traits>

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

    // The linear light of each level, and its share of full alpha.
    const double* Linears() const { return linear_.data(); }
    const double* AlphaShares() const { return alphaShare_.data(); }

    // Rounded half up: the number of levels 1 to 255 whose lower bound, the linear light of the
    // level less a half, linear reaches. Averages of levels on the curve's straight part (up to
    // level 10) fall on exact halves, which sums in floating point miss by a few units in the
    // last place: a level within 1e-7 below a half counts as that half.
    int LevelOf(double linear) const {
        const int level = levelAt_[std::clamp(static_cast<int>(linear * kSteps), 0, kSteps)];
        // Without a branch, which would miss as often as it is taken.
        return level + (linear >= lowerBounds_[static_cast<std::size_t>(level)] ? 1 : 0);
    }

  private:
    // The level at each 1/4096 of linear light, from which at most one step remains: 1/4096 is
    // less than the least rise of the curve from one level to the next, 1 / (12.92 x 255), so no
    // two lower bounds fall within one step.
    static constexpr int kSteps = 4096;

    SrgbCurve() {
        for (int v = 0; v < 256; ++v) {
            linear_[v] = Linear(v / 255.0);
            alphaShare_[v] = v / 255.0;
        }
        for (int v = 1; v < 256; ++v)
            lowerBounds_[v - 1] = Linear((v - 0.5 - 1e-7) / 255);
        lowerBounds_[255] = std::numeric_limits<double>::infinity();  // no level above 255
        for (int i = 0; i <= kSteps; ++i) {
            levelAt_[i] = static_cast<std::uint8_t>(
                std::upper_bound(lowerBounds_.begin(), lowerBounds_.end() - 1,
                                 static_cast<double>(i) / kSteps) -
                lowerBounds_.begin());
        }
    }

    std::array<double, 256> linear_{};
    std::array<double, 256> alphaShare_{};
    std::array<double, 256> lowerBounds_{};  // of levels 1 to 255, and none beyond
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
    // The sum of the alphas of an opaque row under the cell times the length each covers.
    std::uint64_t opaqueAlpha = 0;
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
        cover.partCovered[parts] = covered;
        ++parts;
    }
    std::int64_t covered = std::int64_t{cover.wholeEnd - cover.wholeFirst} * axis.pixel;
    for (std::size_t i = 0; i < parts; ++i)
        covered += cover.partCovered[i];
    cover.opaqueAlpha = 255u * static_cast<std::uint64_t>(covered);
    return cover;
}

// A source column summed down: its colours in linear light times their alpha share.
struct ColumnSum {
    double blue = 0, green = 0, red = 0;

    // s times weight.
    void Add(const ColumnSum& s, double weight) {
        blue += s.blue * weight;
        green += s.green * weight;
        red += s.red * weight;
    }
};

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

    friend bool operator==(const CellSum&, const CellSum&) = default;
};

// The pixel of a cell of area units squared: its alpha rounded half up, exactly; its colour the
// alpha-weighted average in linear light, back to sRGB.
raster::RgbaPixel PixelOf(const CellSum& s, Wide area) {
    if (s.alpha == 0) return 0;  // stays transparent black
    int alpha = 0;
    double weight = 0;
    if ((s.alpha | area) >> 64 == 0) {  // as most cells are: in 64 bits, without the slow division
        const auto sum = static_cast<std::uint64_t>(s.alpha),
                   cells = static_cast<std::uint64_t>(area);
        const std::uint64_t whole = sum / cells, rest = sum % cells;
        alpha = static_cast<int>(whole) + (rest >= cells - rest ? 1 : 0);
        weight = 255.0 / static_cast<double>(sum);
    } else {
        const Wide whole = s.alpha / area, rest = s.alpha % area;
        alpha = static_cast<int>(whole) + (rest >= area - rest ? 1 : 0);
        weight = 255.0 / static_cast<double>(s.alpha);
    }
    const SrgbCurve& curve = SrgbCurve::Get();
    return raster::MakeRgba(curve.LevelOf(s.red * weight), curve.LevelOf(s.green * weight),
                            curve.LevelOf(s.blue * weight), alpha);
}

// The parts a picture's rows are summed in: two halves on two threads when it is large.
int PartsFor(int width, int height) {
    const bool large = static_cast<std::uint64_t>(width) * height >= 1u << 20;
    return large && std::thread::hardware_concurrency() >= 2 ? 2 : 1;
}

// Hands each part its rows, top first, the first part on this thread and the second on another.
void InParts(
    const RgbaView& source, int parts,
    const std::function<void(int part, int first, int end, const raster::RgbaPixel* rows)>& add) {
    const int half = source.height / parts;
    auto rows = [&](int part, int first, int end) {
        add(part, first, end, source.pixels + static_cast<std::size_t>(first) * source.width);
    };
    if (parts == 1) {
        rows(0, 0, source.height);
        return;
    }
    std::thread helper([&] { rows(1, half, source.height); });
    rows(0, 0, half);
    helper.join();
}

// Rows of 32-bit pixels, the top one at top, each next one stride words on.
struct WordRows {
    const raster::RgbaPixel* top = nullptr;
    std::ptrdiff_t stride = 0;
};

// Rows first..end of either kind, from the first.
template <typename Rows>
Rows RowsFrom(Rows rows, std::ptrdiff_t first) {
    return {rows.top + first * rows.stride, rows.stride};
}

// A picture made from a grid: each of its pixels the sum of block x block cells.
struct Target {
    raster::RgbaImage* image;
    int block;
};

// Averages a source into the pictures of a grid's targets, in one pass over the source's rows.
// Each row is summed across into the grid's columns, then into the cell row it falls in; a cell
// row goes into the targets' open rows when it is complete, and a target's row becomes pixels
// when the next one opens, so the memory stays a few rows of sums. The rows may come in parts
// (one per thread), each part's rows in one direction, up or down: a target row at either end of
// a part may have sums in another part too, so those are kept apart and added up at the end.
class GridAverage {
  public:
    GridAverage(bool opaque, Axis across, Axis down, std::vector<Target> targets)
        : opaque_(opaque), across_(across), down_(down), targets_(std::move(targets)) {
        columns_.reserve(static_cast<std::size_t>(across.cells));
        for (int c = 0; c < across.cells; ++c)
            columns_.push_back(CoverOf(across, c));
        cellArea_ = static_cast<Wide>(across.cell) * static_cast<Wide>(down.cell);
        // Each target is summed from the coarsest finer one whose pixels tile its own (from the
        // cell rows when there is none), so that a cell is added once, into the finest, and each
        // coarser pixel takes a few sums rather than every cell under it. Finest first: a target's
        // rows go on to the coarser ones before those are emitted.
        std::stable_sort(targets_.begin(), targets_.end(),
                         [](const Target& a, const Target& b) { return a.block < b.block; });
        coarser_.resize(targets_.size());
        for (std::size_t t = 0; t < targets_.size(); ++t) {
            std::optional<std::size_t> source;
            for (std::size_t f = 0; f < t; ++f) {
                if (targets_[f].block < targets_[t].block &&
                    targets_[t].block % targets_[f].block == 0) {
                    source = f;
                }
            }
            if (source) {
                coarser_[*source].push_back(t);
            } else {
                fromCells_.push_back(t);
            }
        }
    }

    // What one part has summed.
    class Part {
        friend class GridAverage;
        struct Open {
            int row = -1;
            bool first = true;  // its first row, which another part may share
            std::vector<CellSum> sums;
        };
        struct Edge {
            std::size_t target;
            int row;
            std::vector<CellSum> sums;
        };
        std::vector<ColumnSum> columns;     // of the source, summed down
        std::vector<std::uint64_t> alphas;  // of the source's columns, summed down
        std::vector<RowSum> row;
        std::vector<CellSum> cellRow;
        int cellRowIndex = -1;
        std::vector<Open> open;
        std::vector<Edge> edges;
    };

    Part NewPart() const {
        Part part;
        part.columns.resize(static_cast<std::size_t>(across_.sourceLength));
        if (!opaque_) part.alphas.resize(static_cast<std::size_t>(across_.sourceLength));
        part.row.resize(columns_.size());
        part.cellRow.resize(columns_.size());
        for (const Target& t : targets_)
            part.open.push_back({-1, true, std::vector<CellSum>(columns_.size() / t.block)});
        return part;
    }

    // Source rows first..end, the first of them at rows, taken bottom up when descending.
    template <typename Rows>
    void AddRows(Part& part, int first, int end, Rows rows, bool descending) const {
        // Neighbouring rows that lie wholly in one cell row are summed as one, so that the work
        // for each cell is done once for all of them.
        for (int i = 0; i < end - first;) {
            const int k = descending ? end - first - 1 - i : i;
            const int cell = WholeCellOf(first + k);
            int count = 1;
            while (cell >= 0 && i + count < end - first &&
                   WholeCellOf(first + (descending ? k - count : k + count)) == cell) {
                ++count;
            }
            const int top = descending ? k - count + 1 : k;
            AddRowsOfOneCell(part, first + top, count, RowsFrom(rows, top), descending);
            i += count;
        }
    }

    // Writes the rows kept apart, summed over the parts, once every part is done.
    void Finish(std::vector<Part>& parts) const {
        std::vector<Part::Edge> edges;
        for (Part& part : parts) {
            CloseCellRow(part, part.cellRowIndex);
            for (std::size_t t = 0; t < targets_.size(); ++t)
                Emit(part, t, true);
            for (Part::Edge& edge : part.edges) {
                auto same = std::find_if(edges.begin(), edges.end(), [&](const Part::Edge& e) {
                    return e.target == edge.target && e.row == edge.row;
                });
                if (same == edges.end()) {
                    edges.push_back(std::move(edge));
                } else {
                    for (std::size_t c = 0; c < same->sums.size(); ++c)
                        same->sums[c].Add(edge.sums[c]);
                }
            }
        }
        for (const Part::Edge& edge : edges)
            Write(edge.target, edge.row, edge.sums);
    }

    // The whole source.
    void Run(const RgbaView& source) const {
        std::vector<Part> summed;
        const int parts = PartsFor(source.width, source.height);
        for (int p = 0; p < parts; ++p)
            summed.push_back(NewPart());
        InParts(source, parts, [&](int part, int first, int end, const raster::RgbaPixel* pixels) {
            AddRows(summed[part], first, end, WordRows{pixels, source.width}, false);
        });
        Finish(summed);
    }

  private:
    // The cell row a source row lies in wholly, or -1 when it spans two.
    int WholeCellOf(int y) const {
        const std::int64_t top = down_.offset + y * down_.pixel;
        const std::int64_t cell = FloorDiv(top, down_.cell);
        return top + down_.pixel <= (cell + 1) * down_.cell ? static_cast<int>(cell) : -1;
    }

    // Rows y..y + count, the first at rows: one row, or several wholly in one cell row.
    template <typename Rows>
    void AddRowsOfOneCell(Part& part, int y, int count, Rows rows, bool descending) const {
        if constexpr (std::is_same_v<Rows, BgrRows>) {  // always opaque
            SumRows<true>(rows, count, part);
        } else if (opaque_) {
            SumRows<true>(rows, count, part);
        } else {
            SumRows<false>(rows, count, part);
        }
        const std::int64_t top = down_.offset + y * down_.pixel, bottom = top + down_.pixel;
        const std::int64_t firstCell = std::max<std::int64_t>(0, FloorDiv(top, down_.cell));
        const std::int64_t lastCell =
            std::min<std::int64_t>(down_.cells - 1, FloorDiv(bottom - 1, down_.cell));
        for (std::int64_t i = 0; i <= lastCell - firstCell; ++i) {
            const std::int64_t r = descending ? lastCell - i : firstCell + i;
            if (r != part.cellRowIndex) {
                CloseCellRow(part, part.cellRowIndex);
                part.cellRowIndex = static_cast<int>(r);
            }
            const std::int64_t covered =
                std::min(bottom, (r + 1) * down_.cell) - std::max(top, r * down_.cell);
            const double share = static_cast<double>(covered);
            for (std::size_t c = 0; c < part.row.size(); ++c) {
                CellSum& cell = part.cellRow[c];
                cell.red += part.row[c].red * share;
                cell.green += part.row[c].green * share;
                cell.blue += part.row[c].blue * share;
                cell.alpha += static_cast<Wide>(part.row[c].alpha) * static_cast<Wide>(covered);
            }
        }
    }

    void CloseCellRow(Part& part, int index) const {
        if (index < 0) return;
        bool taken = false;
        for (const std::size_t t : fromCells_) {
            if (targets_[t].block == 1) {
                // The cell row is the target's row: taken over whole, the target's emptied sums
                // left for the next cell row.
                Open(part, t, index);
                part.open[t].sums.swap(part.cellRow);
                taken = true;
            } else {
                AddInto(part, t, index, part.cellRow, targets_[t].block);
            }
        }
        if (!taken) std::fill(part.cellRow.begin(), part.cellRow.end(), CellSum{});
        part.cellRowIndex = -1;
    }

    // Makes row the open one of target t, emitting the one before.
    void Open(Part& part, std::size_t t, int row) const {
        Part::Open& o = part.open[t];
        if (row != o.row) {
            Emit(part, t, false);
            o.row = row;
        }
    }

    // Adds a row of a finer grid, row of it, into target t: each of its pixels the sum of ratio
    // x ratio of the finer ones, ratio of them across in this row.
    void AddInto(Part& part, std::size_t t, int row, const std::vector<CellSum>& finer,
                 int ratio) const {
        Open(part, t, row / ratio);
        // Block by block, without a division for each cell.
        const CellSum* in = finer.data();
        for (CellSum& sum : part.open[t].sums) {
            for (int c = 0; c < ratio; ++c)
                sum.Add(*in++);
        }
    }

    // The open row of a target: kept apart when it may be shared (a part's first and last),
    // written otherwise.
    void Emit(Part& part, std::size_t t, bool last) const {
        Part::Open& o = part.open[t];
        if (o.row < 0) return;
        // A row kept apart goes on as it is: the coarser row it falls in is kept apart too.
        for (const std::size_t c : coarser_[t])
            AddInto(part, c, o.row, o.sums, targets_[c].block / targets_[t].block);
        if (o.first || last) {
            part.edges.push_back({t, o.row, o.sums});
            o.first = false;
        } else {
            Write(t, o.row, o.sums);
        }
        std::fill(o.sums.begin(), o.sums.end(), CellSum{});
        if (last) o.row = -1;
    }

    void Write(std::size_t t, int row, const std::vector<CellSum>& sums) const {
        const Wide block = static_cast<Wide>(targets_[t].block);
        const Wide area = cellArea_ * block * block;
        raster::RgbaPixel* out = targets_[t].image->Row(row);
        for (std::size_t i = 0; i < sums.size(); ++i) {
            // A flat area's cells sum alike: their pixel is worked out once.
            out[i] = i > 0 && sums[i] == sums[i - 1] ? out[i - 1] : PixelOf(sums[i], area);
        }
    }

    // Each grid column's sum over count source rows, in units: the hot loop of a large picture.
    // The rows are summed down each source column, then the columns across each cell.
    template <bool Opaque, typename Rows>
    void SumRows(Rows rows, int count, Part& part) const {
        SumColumns<Opaque>(rows, count, part);
        SumAcross<Opaque>(count, part);
    }

    // Each source column's sum over count rows: its colours in linear light times their alpha
    // share and, unless opaque, its alphas. In double precision, so that an average that is an
    // exact half level, as those of the dark levels on the curve's straight part can be, is not
    // missed by more than LevelOf allows.
    template <bool Opaque, typename Rows>
    void SumColumns(Rows rows, int count, Part& part) const {
        const SrgbCurve& curve = SrgbCurve::Get();
        const double* linear = curve.Linears();
        const int width = across_.sourceLength;
        ColumnSum* out = part.columns.data();
        if constexpr (!Opaque) {
            const double* share = curve.AlphaShares();
            std::uint64_t* alphas = part.alphas.data();
            // Row by row, each pixel of a row apart from the others, so that their work overlaps.
            for (int k = 0; k < count; ++k) {
                const raster::RgbaPixel* row = rows.top + k * rows.stride;
                // Runs of one colour, as icons have, are taken to linear light once.
                raster::RgbaPixel last = 0;
                ColumnSum pixel{};
                for (int x = 0; x < width; ++x) {
                    const raster::RgbaPixel p = row[x];
                    if (p != last) {
                        const double a = share[p >> 24];
                        pixel = {linear[p & 0xff] * a, linear[(p >> 8) & 0xff] * a,
                                 linear[(p >> 16) & 0xff] * a};
                        last = p;
                    }
                    if (k == 0) {
                        out[x] = pixel;
                        alphas[x] = p >> 24;
                    } else {
                        out[x].Add(pixel, 1);
                        alphas[x] += p >> 24;
                    }
                }
            }
        } else {
            // The bytes of a pixel, blue, green and red first: three, or four with a word's alpha.
            constexpr std::ptrdiff_t size = sizeof(*rows.top) == 1 ? 3 : 4;
            const auto* top = reinterpret_cast<const std::uint8_t*>(rows.top);
            const std::ptrdiff_t stride =
                rows.stride * static_cast<std::ptrdiff_t>(sizeof(*rows.top));
            // Four pixels at once, so that the additions do not wait on each other.
            int x = 0;
            for (; x + 4 <= width; x += 4) {
                double b0 = 0, g0 = 0, r0 = 0, b1 = 0, g1 = 0, r1 = 0;
                double b2 = 0, g2 = 0, r2 = 0, b3 = 0, g3 = 0, r3 = 0;
                const std::uint8_t* in = top + size * x;
                for (int k = 0; k < count; ++k, in += stride) {
                    // The four pixels' bytes in two loads, taken apart in registers (little-endian
                    // words, as the suite's machines have): fewer loads than one a byte.
                    std::uint64_t low = 0, high = 0;
                    std::memcpy(&low, in, 8);
                    std::memcpy(&high, in + 8, 4 * size - 8);
                    const auto at = [&](int i) {
                        return (i < 8 ? low >> (8 * i) : high >> (8 * (i - 8))) & 0xff;
                    };
                    b0 += linear[at(0)];
                    g0 += linear[at(1)];
                    r0 += linear[at(2)];
                    b1 += linear[at(size)];
                    g1 += linear[at(size + 1)];
                    r1 += linear[at(size + 2)];
                    b2 += linear[at(2 * size)];
                    g2 += linear[at(2 * size + 1)];
                    r2 += linear[at(2 * size + 2)];
                    b3 += linear[at(3 * size)];
                    g3 += linear[at(3 * size + 1)];
                    r3 += linear[at(3 * size + 2)];
                }
                out[x] = {b0, g0, r0};
                out[x + 1] = {b1, g1, r1};
                out[x + 2] = {b2, g2, r2};
                out[x + 3] = {b3, g3, r3};
            }
            for (; x < width; ++x) {
                double b = 0, g = 0, r = 0;
                const std::uint8_t* in = top + size * x;
                for (int k = 0; k < count; ++k, in += stride) {
                    b += linear[in[0]];
                    g += linear[in[1]];
                    r += linear[in[2]];
                }
                out[x] = {b, g, r};
            }
        }
    }

    // Adds the column sums of count rows across each cell into part.row, the columns covered in
    // part by their share.
    template <bool Opaque>
    void SumAcross(int count, Part& part) const {
        const ColumnSum* in = part.columns.data();
        const double unit = static_cast<double>(across_.pixel);
        for (std::size_t c = 0; c < part.row.size(); ++c) {
            const Cover& cover = columns_[c];
            // The whole columns in two lanes, so that the additions do not wait on each other.
            ColumnSum whole{}, other{};
            int x = cover.wholeFirst;
            for (; x + 2 <= cover.wholeEnd; x += 2) {
                whole.Add(in[x], 1);
                other.Add(in[x + 1], 1);
            }
            if (x < cover.wholeEnd) whole.Add(in[x], 1);
            whole.Add(other, 1);
            ColumnSum sum{};
            sum.Add(whole, unit);
            std::uint64_t alpha = 0;
            if constexpr (!Opaque) {
                for (x = cover.wholeFirst; x < cover.wholeEnd; ++x)
                    alpha += part.alphas[static_cast<std::size_t>(x)];
                alpha *= static_cast<std::uint64_t>(across_.pixel);
            }
            for (std::size_t i = 0; i < cover.part.size() && cover.part[i] >= 0; ++i) {
                sum.Add(in[cover.part[i]], static_cast<double>(cover.partCovered[i]));
                if constexpr (!Opaque) {
                    alpha += part.alphas[static_cast<std::size_t>(cover.part[i])] *
                             static_cast<std::uint64_t>(cover.partCovered[i]);
                }
            }
            part.row[c] = {sum.red, sum.green, sum.blue,
                           Opaque ? cover.opaqueAlpha * static_cast<std::uint64_t>(count) : alpha};
        }
    }

    bool opaque_;
    Axis across_, down_;
    std::vector<Target> targets_;                    // finest first
    std::vector<std::size_t> fromCells_;             // the targets summed from the cell rows
    std::vector<std::vector<std::size_t>> coarser_;  // of each target, those summed from it
    std::vector<Cover> columns_;
    Wide cellArea_ = 0;
};

// Each pixel repeated factor x factor times, the picture's top-left corner at (left, top) of a
// width x height picture, transparent around it.
raster::RgbaImage Enlarge(const RgbaView& source, int factor, int width, int height, int left,
                          int top) {
    raster::RgbaImage enlarged(width, height, 0);
    for (int y = 0; y < source.height; ++y) {
        raster::RgbaPixel* out = enlarged.Row(top + y * factor) + left;
        const raster::RgbaPixel* in = source.pixels + static_cast<std::size_t>(y) * source.width;
        for (int x = 0; x < source.width; ++x)
            std::fill_n(out + x * factor, factor, in[x]);
        for (int copy = 1; copy < factor; ++copy)
            std::copy_n(out, source.width * factor, enlarged.Row(top + y * factor + copy) + left);
    }
    return enlarged;
}

// The largest grid the shrinking sizes of one pass share (its side a multiple of each); sizes
// whose common multiple would be larger take a pass of their own.
constexpr std::int64_t kLargestSharedGrid = 1024;

// The work of a pass over a width x height picture with a grid x grid grid serving targets
// sizes, in pixel and cell steps: every pixel read, the row groups summed across the source and
// into the cell rows they touch, and the cells summed into the targets (counted as every cell for
// each target, a bound: a coarser target sums a finer one's pixels instead).
std::int64_t PassWork(int width, int height, std::int64_t grid, std::int64_t targets) {
    const std::int64_t groups = std::min<std::int64_t>(height, 2 * grid);
    return std::int64_t{width} * height + groups * (width + 2 * grid) + grid * grid * targets;
}

struct PlannedPass {
    std::int64_t grid = 0;
    std::vector<std::size_t> sizes;  // indices, largest first
};

// The passes that serve the shrinking sizes (indices, largest first) with the least work: each
// size joins the pass it adds least work to, or opens one of its own when that is less. A common
// grid finer than the picture costs more than reading the picture again.
std::vector<PlannedPass> PlanPasses(int width, int height, std::span<const int> sizes,
                                    const std::vector<std::size_t>& shrinking) {
    std::vector<PlannedPass> passes;
    for (const std::size_t i : shrinking) {
        const std::int64_t size = sizes[i];
        PlannedPass* best = nullptr;
        std::int64_t bestGrid = 0, bestWork = PassWork(width, height, size, 1);
        for (PlannedPass& pass : passes) {
            const std::int64_t grid = std::lcm(pass.grid, size);
            if (grid > std::max(pass.grid, kLargestSharedGrid)) continue;
            const auto targets = static_cast<std::int64_t>(pass.sizes.size());
            const std::int64_t added = PassWork(width, height, grid, targets + 1) -
                                       PassWork(width, height, pass.grid, targets);
            if (added < bestWork) {
                best = &pass;
                bestGrid = grid;
                bestWork = added;
            }
        }
        if (best != nullptr) {
            best->grid = bestGrid;
            best->sizes.push_back(i);
        } else {
            passes.push_back({size, {i}});
        }
    }
    return passes;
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

raster::RgbaImage Fit(const raster::RgbaImage& source, int box) {
    const FitSize size = FittedSize(source.Width(), source.Height(), box);
    const int longer = std::max(source.Width(), source.Height());
    const RgbaView view = RgbaView::Of(source);
    if (box >= longer) return Enlarge(view, box / longer, size.width, size.height, 0, 0);
    // A source pixel is box units long, a target pixel longer units.
    raster::RgbaImage fitted(size.width, size.height, 0);
    GridAverage(false, {longer, box, 0, source.Width(), size.width},
                {longer, box, 0, source.Height(), size.height}, {{&fitted, 1}})
        .Run(view);
    return fitted;
}

struct CentredFitStream::State {
    int width = 0, height = 0;
    std::vector<raster::RgbaImage> fitted;
    std::vector<GridAverage> passes;
    std::vector<std::vector<GridAverage::Part>> parts;  // of each pass
};

CentredFitStream::CentredFitStream(int width, int height, bool opaque, std::span<const int> sizes,
                                   int parts)
    : state_(std::make_unique<State>()) {
    state_->width = width;
    state_->height = height;
    state_->fitted.resize(sizes.size());
    const std::int64_t longer = std::max(width, height);
    // The sizes that shrink, in passes that each serve the sizes dividing its grid.
    std::vector<std::size_t> shrinking;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < longer) shrinking.push_back(i);
    }
    std::sort(shrinking.begin(), shrinking.end(),
              [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    for (const PlannedPass& planned : PlanPasses(width, height, sizes, shrinking)) {
        const std::int64_t grid = planned.grid;
        // Units in which a grid cell is 2 x longer and a source pixel 2 x grid long: the centred
        // picture's margin, grid x (longer - side) / (2 x longer) cells, is a whole number of them.
        const auto axis = [&](int side) {
            return Axis{2 * longer, 2 * grid, grid * (longer - side), side, static_cast<int>(grid)};
        };
        std::vector<Target> targets;
        for (const std::size_t i : planned.sizes) {
            state_->fitted[i] = raster::RgbaImage(sizes[i], sizes[i], 0);
            targets.push_back({&state_->fitted[i], static_cast<int>(grid / sizes[i])});
        }
        state_->passes.emplace_back(opaque, axis(width), axis(height), std::move(targets));
    }
    for (const GridAverage& pass : state_->passes) {
        state_->parts.emplace_back();
        for (int p = 0; p < parts; ++p)
            state_->parts.back().push_back(pass.NewPart());
    }
}

CentredFitStream::~CentredFitStream() = default;

void CentredFitStream::AddRows(int part, int first, int end, const raster::RgbaPixel* rows,
                               bool descending) {
    Add(part, first, end, WordRows{rows, state_->width}, descending);
}

void CentredFitStream::AddRows(int part, int first, int end, BgrRows rows, bool descending) {
    Add(part, first, end, rows, descending);
}

template <typename Rows>
void CentredFitStream::Add(int part, int first, int end, Rows rows, bool descending) {
    for (std::size_t p = 0; p < state_->passes.size(); ++p) {
        state_->passes[p].AddRows(state_->parts[p][static_cast<std::size_t>(part)], first, end,
                                  rows, descending);
    }
}

std::vector<raster::RgbaImage> CentredFitStream::Finish() {
    for (std::size_t p = 0; p < state_->passes.size(); ++p)
        state_->passes[p].Finish(state_->parts[p]);
    return std::move(state_->fitted);
}

std::vector<raster::RgbaImage> FitCentred(const RgbaView& source, std::span<const int> sizes) {
    const int parts = PartsFor(source.width, source.height);
    CentredFitStream stream(source.width, source.height, source.opaque, sizes, parts);
    InParts(source, parts, [&](int part, int first, int end, const raster::RgbaPixel* rows) {
        stream.AddRows(part, first, end, rows, false);
    });
    std::vector<raster::RgbaImage> fitted = stream.Finish();
    const int longer = std::max(source.width, source.height);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] < longer) continue;
        const int factor = sizes[i] / longer, n = sizes[i];
        fitted[i] = Enlarge(source, factor, n, n, (n - factor * source.width) / 2,
                            (n - factor * source.height) / 2);
    }
    return fitted;
}

}  // namespace qv::picture
