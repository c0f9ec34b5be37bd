#include "common/raster/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace qv::raster {

namespace {

void ApplyPen(Pixel& pixel, const Pen& pen) {
    pixel = pen.mode == PenMode::Invert ? Inverted(pixel) : pen.colour;
}

bool DrawsAt(const Pen& pen, int index) {
    return pen.style == PenStyle::Solid || pen.width > 1 || index % 2 == 0;
}

// Pixels marked by a wide pen, each applied once however many stamps cover it.
class Coverage {
  public:
    Coverage(const Bitmap& bitmap, const Rect& reach)
        : box_(Intersect(reach, bitmap.Bounds())),
          marks_(static_cast<std::size_t>(box_.Width()) * std::max(box_.Height(), 0)) {}

    void Stamp(int x, int y, int width) {
        const int offset = width / 2;
        const Rect square =
            Intersect({x - offset, y - offset, x - offset + width, y - offset + width}, box_);
        for (int row = square.top; row < square.bottom; ++row) {
            std::fill_n(marks_.begin() + Index(square.left, row), square.Width(), std::uint8_t{1});
        }
    }

    void Apply(Bitmap& bitmap, const Pen& pen) const {
        for (int y = box_.top; y < box_.bottom; ++y) {
            for (int x = box_.left; x < box_.right; ++x) {
                if (marks_[Index(x, y)] != 0) ApplyPen(bitmap.At(x, y), pen);
            }
        }
    }

    const Rect& Box() const { return box_; }

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y - box_.top) * box_.Width() + (x - box_.left);
    }

    Rect box_;
    std::vector<std::uint8_t> marks_;
};

// The reach of a shape whose thin outline spans [x1, x2] x [y1, y2] once a pen of this width is
// stamped on it.
Rect PenReach(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int width) {
    auto clamp = [](int64_t v) {
        return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
    };
    return {clamp(std::min(x1, x2) - width), clamp(std::min(y1, y2) - width),
            clamp(std::max(x1, x2) + width + 1), clamp(std::max(y1, y2) + width + 1)};
}

// Visits the points of the rectangle outline clockwise from the top-left corner, each once.
void FramePoints(int x1, int y1, int x2, int y2, const Rect& clip,
                 const std::function<void(int x, int y, int index)>& point) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    const int width = right - left, height = bottom - top;
    // Four runs that share no pixel: top row, right column, bottom row, left column.
    struct Run {
        int x, y, stepX, stepY, count;
    };
    const Run runs[] = {
        {left, top, 1, 0, width + 1},
        {right, top + 1, 0, 1, height},
        {right - 1, bottom, -1, 0, height > 0 ? width : 0},
        {left, bottom - 1, 0, -1, width > 0 ? std::max(height - 1, 0) : 0},
    };
    int index = 0;
    for (const Run& run : runs) {
        // Only the part of each run inside clip is walked, so huge frames cost what they show.
        int first = 0, last = run.count - 1;
        auto limit = [&](int start, int step, int lo, int hi) {
            if (step > 0) {
                first = std::max(first, lo - start);
                last = std::min(last, hi - 1 - start);
            } else if (step < 0) {
                first = std::max(first, start - (hi - 1));
                last = std::min(last, start - lo);
            } else if (start < lo || start >= hi) {
                last = -1;
            }
        };
        limit(run.x, run.stepX, clip.left, clip.right);
        limit(run.y, run.stepY, clip.top, clip.bottom);
        for (int i = first; i <= last; ++i)
            point(run.x + run.stepX * i, run.y + run.stepY * i, index + i);
        index += run.count;
    }
}

// Products of two coordinate spans exceed 64 bits for lines across the whole int range.
__extension__ using Wide = __int128;

}  // namespace

void LinePoints(int x1, int y1, int x2, int y2, const Rect& clip,
                const std::function<void(int x, int y, int index)>& point) {
    if (clip.Empty()) return;
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    const int64_t major = std::max(std::abs(dx), std::abs(dy));
    if (major == 0) return;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int64_t minor = alongX ? std::abs(dy) : std::abs(dx);
    const int stepMajor = (alongX ? dx : dy) > 0 ? 1 : -1;
    const int stepMinor = (alongX ? dy : dx) >= 0 ? 1 : -1;
    const int64_t start = alongX ? x1 : y1;
    const int64_t startMinor = alongX ? y1 : x1;
    const int64_t lo = alongX ? clip.left : clip.top;
    const int64_t hi = alongX ? clip.right : clip.bottom;

    // Only steps whose major coordinate lies inside clip are visited.
    int64_t first = 0, last = major - 1;
    if (stepMajor > 0) {
        first = std::max(first, lo - start);
        last = std::min(last, hi - 1 - start);
    } else {
        first = std::max(first, start - (hi - 1));
        last = std::min(last, start - lo);
    }
    // Spans below 2^30 keep the products within 64 bits, which is much faster to divide.
    const bool narrow = major < (int64_t{1} << 30);
    for (int64_t k = first; k <= last; ++k) {
        // The minor coordinate nearest to the ideal line, halves rounded away from the start.
        const int64_t step =
            minor == 0 ? 0
            : narrow   ? (2 * k * minor + major) / (2 * major)
                       : static_cast<int64_t>((Wide{2} * k * minor + major) / (Wide{2} * major));
        const int64_t m = startMinor + stepMinor * step;
        const int64_t a = start + stepMajor * k;
        const int x = static_cast<int>(alongX ? a : m), y = static_cast<int>(alongX ? m : a);
        if (clip.Contains(x, y)) point(x, y, static_cast<int>(k));
    }
}

namespace {

using PointSink = std::function<void(int x, int y, int index)>;
// Reports the points of a path that lie inside a clip rectangle.
using PathWalker = std::function<void(const Rect& clip, const PointSink& point)>;

// Draws a path whose thin outline spans the corners (x1, y1) and (x2, y2): a thin pen touches
// each point once, following the dotted pattern; a wider one stamps its square on every point
// and touches each covered pixel once.
void Stroke(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen,
            const PathWalker& walk) {
    if (pen.width <= 1) {
        walk(bitmap.Bounds(), [&](int x, int y, int index) {
            if (DrawsAt(pen, index)) ApplyPen(bitmap.At(x, y), pen);
        });
        return;
    }
    Coverage coverage(bitmap, PenReach(x1, y1, x2, y2, pen.width));
    const Rect centres = PenReach(coverage.Box().left, coverage.Box().top, coverage.Box().right - 1,
                                  coverage.Box().bottom - 1, pen.width);
    walk(centres, [&](int x, int y, int) { coverage.Stamp(x, y, pen.width); });
    coverage.Apply(bitmap, pen);
}

}  // namespace

void DrawLine(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen) {
    Stroke(bitmap, x1, y1, x2, y2, pen, [&](const Rect& clip, const PointSink& point) {
        LinePoints(x1, y1, x2, y2, clip, point);
        // Wide pens cover the end point too.
        if (pen.width > 1 && clip.Contains(x2, y2)) point(x2, y2, 0);
    });
}

void DrawFrame(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen) {
    Stroke(bitmap, x1, y1, x2, y2, pen, [&](const Rect& clip, const PointSink& point) {
        FramePoints(x1, y1, x2, y2, clip, point);
    });
}

void FillBox(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen) {
    const Rect r = Intersect(RectFromCorners(x1, y1, x2, y2), bitmap.Bounds());
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            ApplyPen(bitmap.At(x, y), pen);
    }
}

void EllipseSpans(double cx, double cy, double a, double b, const Rect& clip,
                  const std::function<void(int y, int x0, int x1)>& span) {
    if (!(a >= 0) || !(b >= 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(a) ||
        !std::isfinite(b) || clip.Empty()) {
        return;
    }
    const double firstRow = std::max(std::ceil(cy - b), static_cast<double>(clip.top));
    const double lastRow = std::min(std::floor(cy + b), static_cast<double>(clip.bottom - 1));
    // Pixel centres inside the ellipse grown by half a pixel on each axis, kept within the
    // bounding box: the shape reaches the centres of its first and last rows and columns, and
    // its flat top and bottom are as wide as the curve is near them.
    const double ga = a + 0.5, gb = b + 0.5;
    for (double row = firstRow; row <= lastRow; ++row) {
        const double dy = (row - cy) / gb;
        const double half = ga * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        double x0 = std::max(std::ceil(cx - half), std::ceil(cx - a));
        double x1 = std::min(std::floor(cx + half), std::floor(cx + a));
        x0 = std::max(x0, static_cast<double>(clip.left));
        x1 = std::min(x1, static_cast<double>(clip.right - 1));
        if (x0 <= x1) span(static_cast<int>(row), static_cast<int>(x0), static_cast<int>(x1));
    }
}

void DrawEllipse(Bitmap& bitmap, double cx, double cy, double radius, double aspect, const Pen& pen,
                 std::optional<Pixel> fill) {
    if (!(radius > 0) || !(aspect >= 0)) return;
    const double a = aspect < 1 ? radius : radius / aspect;
    const double b = aspect < 1 ? radius * aspect : radius;

    // The whole ellipse's rows (clipped to the rows the pen can reach) give its outline: the
    // pixels of a run with a 4-neighbour outside the filled ellipse.
    const int reach = pen.width;
    const Rect rows{INT32_MIN / 2, bitmap.Bounds().top - reach - 1, INT32_MAX / 2,
                    bitmap.Bounds().bottom + reach + 1};
    struct Run {
        int x0, x1;
    };
    const int top = static_cast<int>(std::max(std::ceil(cy - b), static_cast<double>(rows.top)));
    std::vector<Run> runs;
    EllipseSpans(cx, cy, a, b, rows, [&](int y, int x0, int x1) {
        runs.resize(static_cast<std::size_t>(y - top) + 1, Run{1, 0});
        runs.back() = {x0, x1};
    });
    if (runs.empty()) return;

    if (fill) {
        const Pen fillPen{*fill, 1, PenStyle::Solid, PenMode::Copy};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            FillBox(bitmap, runs[i].x0, top + static_cast<int>(i), runs[i].x1,
                    top + static_cast<int>(i), fillPen);
        }
    }

    auto outline = [&](const std::function<void(int y, int x0, int x1)>& emit) {
        const Run none{1, 0};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const Run run = runs[i];
            if (run.x0 > run.x1) continue;
            const Run above = i > 0 ? runs[i - 1] : none;
            const Run below = i + 1 < runs.size() ? runs[i + 1] : none;
            const int inner0 = std::max({run.x0 + 1, above.x0, below.x0});
            const int inner1 = std::min({run.x1 - 1, above.x1, below.x1});
            const int y = top + static_cast<int>(i);
            if (inner0 > inner1) {
                emit(y, run.x0, run.x1);
            } else {
                emit(y, run.x0, inner0 - 1);
                emit(y, inner1 + 1, run.x1);
            }
        }
    };

    if (pen.width <= 1) {
        outline([&](int y, int x0, int x1) {
            if (y < 0 || y >= bitmap.Height()) return;
            for (int x = std::max(x0, 0); x <= std::min(x1, bitmap.Width() - 1); ++x) {
                ApplyPen(bitmap.At(x, y), pen);
            }
        });
        return;
    }
    Coverage coverage(bitmap, PenReach(static_cast<int64_t>(std::floor(cx - a)),
                                       static_cast<int64_t>(std::floor(cy - b)),
                                       static_cast<int64_t>(std::ceil(cx + a)),
                                       static_cast<int64_t>(std::ceil(cy + b)), pen.width));
    outline([&](int y, int x0, int x1) {
        const int from = std::max(x0, coverage.Box().left - pen.width);
        const int to = std::min(x1, coverage.Box().right + pen.width);
        for (int x = from; x <= to; ++x)
            coverage.Stamp(x, y, pen.width);
    });
    coverage.Apply(bitmap, pen);
}

}  // namespace qv::raster
