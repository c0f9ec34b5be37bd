#pragma once

#include <optional>

#include "common/raster/Draw.h"
#include "editor/canvas/Geometry.h"

namespace qv::editor {

// The line, box and ellipse tools. During a drag the active document's SelectionRect holds the
// start point (X1, Y1) and the current end point (X2, Y2), both at icon pixel centres in canvas
// pixels.

// A move of a shape drag: erases the last rubber band, moves the end point to the centre of
// the icon pixel under the mouse (squared with SHIFT, CTRL or ALT) and draws the new band.
void TrackShape(Editor& editor, int shift, float x, float y);

// The rubber band of the current tool on the canvas, with the canvas pen (invert during a drag,
// so a second call erases it): a line, a filled box, or a box outline for the box and circles.
void DrawRubberBand(Editor& editor);
// The outline of the ellipse last computed, on the canvas, one pixel wide.
void DrawRubberEllipse(Editor& editor);

// Makes the drag rectangle square: the longer side wins, a side of length zero stays zero.
void ConstrainSquare(Editor& editor);

// The platform's ellipse (centre, radius and aspect) inscribed in the rectangle (x1, y1)-(x2,
// y2); nothing when the rectangle has no width.
struct Ellipse {
    float centreX = 0, centreY = 0, radius = 0, aspect = 0;
};
std::optional<Ellipse> EllipseIn(int x1, int y1, int x2, int y2);

// The rubber band's ellipse in the rectangle: sets the Circle values and returns the width
// |x2 - x1|, or 0 (values untouched) when no ellipse fits.
int ComputeEllipse(Editor& editor, int x1, int y1, int x2, int y2);

// Draws a finished shape of a tool into the image through the corners (icon pixels, either
// order) with the pen, whose width is the brush's; returns the icon rectangle to repaint, grown
// by the pen's reach for wide pens.
IconCorners DrawShape(raster::Bitmap& image, Tool tool, IconCorners c, const raster::Pen& pen);

}  // namespace qv::editor
