#pragma once

#include <functional>
#include <optional>

#include "common/raster/Bitmap.h"

namespace qv::raster {

enum class PenMode {
    Copy,    // R2_COPYPEN: pixels take the pen colour
    Invert,  // R2_NOT: pixels take their complement; the colour is ignored
};

enum class PenStyle {
    Solid,
    Dotted,  // one pixel on, one off along the path; only for width 1 (wider pens draw solid)
};

struct Pen {
    Pixel colour = kBlack;  // drawn as it is, alpha included, in copy mode
    int width = 1;          // 1, 2 or 5 in the programs; any width >= 1 works
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};

// Every shape below touches each pixel at most once per call, so a shape drawn twice in invert
// mode restores the bitmap. Everything is clipped to the bitmap.

// The points of the line from (x1, y1) towards (x2, y2), the end point left out, each with its
// index along the line; only points inside clip are reported.
void LinePoints(int x1, int y1, int x2, int y2, const Rect& clip,
                const std::function<void(int x, int y, int index)>& point);

// A line from (x1, y1) to (x2, y2) without its end point. Wider pens stamp a width x width
// square centred on every point of the line, the end point included (like the platform's wide
// pens, which cover both ends).
void DrawLine(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen);

// The outline of the rectangle through the inclusive corners (x1, y1) and (x2, y2), given in any
// order, the pen centred on it.
void DrawFrame(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen);

// The rectangle with both corners included, every pixel treated by the pen's mode.
void FillBox(Bitmap& bitmap, int x1, int y1, int x2, int y2, const Pen& pen);

// The pixels of the filled ellipse with centre (cx, cy) and semi-axes a (horizontal) and b
// (vertical), pixel centres at integer coordinates: for every row within b of the centre, the
// run of pixel centres inside the ellipse grown by half a pixel, within the bounding box.
// Reported row by row, as inclusive runs [x0, x1], rows inside clip only.
void EllipseSpans(double cx, double cy, double a, double b, const Rect& clip,
                  const std::function<void(int y, int x0, int x1)>& span);

// The platform's ellipse from centre, radius and aspect: the horizontal semi-axis is the radius
// and the vertical one radius x aspect when the aspect is below 1; above 1 the vertical one is
// the radius and the horizontal one radius / aspect. A radius of 0 draws nothing. With a fill
// colour the inside is filled in copy mode first, then the outline is drawn with the pen.
void DrawEllipse(Bitmap& bitmap, double cx, double cy, double radius, double aspect, const Pen& pen,
                 std::optional<Pixel> fill = std::nullopt);

}  // namespace qv::raster
