/*
 * Draws the shape tools' rubber-band preview on the canvas bitmap and the finished shapes into an
 * icon image. TrackShape moves SelectionRect's free corner, calling DrawRubberBand, and
 * DrawRubberEllipse for circles, once before the move and once after. CircleShown records whether
 * an ellipse is on the canvas, keeping those calls paired. EllipseIn derives centre, radius and
 * aspect from a box, ComputeEllipse keeps them in the state for the preview, and DrawShape draws
 * the final shape.
 */
#include "editor/tools/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/raster/Draw.h"
#include "editor/canvas/Canvas.h"

namespace qv::editor {

namespace {

// Gives -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

}  // namespace

void TrackShape(Editor& editor, int shift, float x, float y) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    // The circle tools show the box outline as well as the ellipse.
    const bool circle = state.CurrentTool == Tool::Circle || state.CurrentTool == Tool::CircleF;
    DrawRubberBand(editor);
    if (circle && slot.Window->CircleShown) DrawRubberEllipse(editor);
    SnapPoint(slot.ZoomFactor, x, y, 0, slot.SelectionRect.X2, slot.SelectionRect.Y2);
    // Any non-zero shift state squares the box, not only the SHIFT bit.
    if (shift != 0) ConstrainSquare(editor);
    if (circle) {
        const CanvasRect& r = slot.SelectionRect;
        // A zero-width box gives 0, so no ellipse is drawn or recorded as shown.
        slot.Window->CircleShown = ComputeEllipse(editor, r.X1, r.Y1, r.X2, r.Y2) != 0;
        if (slot.Window->CircleShown) DrawRubberEllipse(editor);
    }
    DrawRubberBand(editor);
}

void DrawRubberBand(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    const int z = slot.ZoomFactor, cell = window.CellSize;
    const CanvasRect& r = slot.SelectionRect;
    const int x1 = CanvasPixel(r.X1, z, cell), y1 = CanvasPixel(r.Y1, z, cell);
    const int x2 = CanvasPixel(r.X2, z, cell), y2 = CanvasPixel(r.Y2, z, cell);
    raster::Pen pen = window.CanvasPen;
    // The preview is one pixel wide whatever the shape's pen width.
    pen.width = 1;
    // The bitmap holds the canvas from its bounds' corner on.
    const raster::Rect b = CanvasBounds(window);
    switch (state.CurrentTool) {
        case Tool::Line:
            raster::DrawLine(window.EditIcon, x1 - b.left, y1 - b.top, x2 - b.left, y2 - b.top,
                             pen);
            break;
        case Tool::BoxF:
            raster::FillBox(window.EditIcon, x1 - b.left, y1 - b.top, x2 - b.left, y2 - b.top, pen);
            break;
        case Tool::Box:
        case Tool::Circle:
        case Tool::CircleF:
            raster::DrawFrame(window.EditIcon, x1 - b.left, y1 - b.top, x2 - b.left, y2 - b.top,
                              pen);
            break;
        default:
            // Other tools draw no band and show nothing.
            return;
    }
    // The shown area uses canvas coordinates, not the bitmap's offset ones.
    ShowCanvasArea(editor, raster::RectFromCorners(x1, y1, x2, y2));
}

void DrawRubberEllipse(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || !(state.CircleRadius > 0)) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    // The ellipse's values are logical canvas pixels; the canvas bitmap may hold more.
    const double scale = static_cast<double>(window.CellSize) / slot.ZoomFactor;
    const double cx = state.CircleCenterX * scale, cy = state.CircleCenterY * scale;
    const double radius = state.CircleRadius * scale;
    raster::Pen pen = window.CanvasPen;
    pen.width = 1;
    const raster::Rect bounds = CanvasBounds(window);
    raster::DrawEllipse(window.EditIcon, cx - bounds.left, cy - bounds.top, radius,
                        state.CircleAspect, pen);
    const double aspect = state.CircleAspect;
    // Aspect below 1 means wider than tall, so radius is the horizontal half-axis; e.g. a 20 by 10
    // box gives radius 10 and aspect 0.5, so a is 10 and b is 5. The shown area adds one pixel
    // round them.
    const double a = aspect < 1 ? radius : radius / aspect;
    const double b = aspect < 1 ? radius * aspect : radius;
    ShowCanvasArea(editor, raster::RectFromCorners(static_cast<int>(std::floor(cx - a)) - 1,
                                                   static_cast<int>(std::floor(cy - b)) - 1,
                                                   static_cast<int>(std::ceil(cx + a)) + 1,
                                                   static_cast<int>(std::ceil(cy + b)) + 1));
}

void ConstrainSquare(Editor& editor) {
    if (!editor.state.ActiveOpen()) return;
    CanvasRect& r = editor.state.Active().SelectionRect;
    // Corner 1 stays; the shorter side grows to the longer and keeps its direction, e.g. dx 5, dy
    // -3 gives a 5 by -5 box; a zero side stays zero.
    const int dx = r.X2 - r.X1, dy = r.Y2 - r.Y1;
    const int d = std::max(std::abs(dx), std::abs(dy));
    r.X2 = r.X1 + d * Sign(dx);
    r.Y2 = r.Y1 + d * Sign(dy);
}

std::optional<Ellipse> EllipseIn(int x1, int y1, int x2, int y2) {
    // A zero width has no ellipse; a zero height gives aspect 0.
    const int w = std::abs(x2 - x1);
    if (w == 0) return std::nullopt;
    const int h = std::abs(y2 - y1);
    // E.g. (0, 0)-(9, 4) gives centre (4.5, 2), radius 4.5 (the larger side halved) and aspect
    // 4/9.
    return Ellipse{
        static_cast<float>(x1 + (x2 - x1) / 2.0), static_cast<float>(y1 + (y2 - y1) / 2.0),
        static_cast<float>(h < w ? w : h) / 2.0f, static_cast<float>(h) / static_cast<float>(w)};
}

int ComputeEllipse(Editor& editor, int x1, int y1, int x2, int y2) {
    EditorState& state = editor.state;
    const std::optional<Ellipse> ellipse = EllipseIn(x1, y1, x2, y2);
    if (!state.ActiveOpen() || !ellipse) return 0;
    state.CircleAspect = ellipse->aspect;
    state.CircleRadius = ellipse->radius;
    state.CircleCenterX = ellipse->centreX;
    state.CircleCenterY = ellipse->centreY;
    // Returns the box width, which is non-zero whenever an ellipse was stored, and 0 otherwise.
    return std::abs(x2 - x1);
}

IconCorners DrawShape(raster::Bitmap& image, Tool tool, IconCorners c, const raster::Pen& pen) {
    switch (tool) {
        case Tool::Line:
            raster::DrawLine(image, c.x1, c.y1, c.x2, c.y2, pen);
            // The line leaves out its end point; a one-pixel pen adds it.
            if (pen.width == 1) raster::SetPixel(image, c.x2, c.y2, pen.colour);
            break;
        case Tool::BoxF:
            raster::FillBox(image, c.x1, c.y1, c.x2, c.y2, pen);
            // A filled box gets its frame as well.
            [[fallthrough]];
        case Tool::Box:
            raster::DrawFrame(image, c.x1, c.y1, c.x2, c.y2, pen);
            break;
        case Tool::Circle:
        case Tool::CircleF:
            // A zero-width circle draws nothing, though its bounds are still returned.
            if (const std::optional<Ellipse> e = EllipseIn(c.x1, c.y1, c.x2, c.y2)) {
                std::optional<raster::Pixel> fill;
                if (tool == Tool::CircleF) fill = pen.colour;
                raster::DrawEllipse(image, e->centreX, e->centreY, e->radius, e->aspect, pen, fill);
            }
            break;
        default:
            break;
    }
    // Corners are ordered only after drawing, so the shapes were drawn from the corners as given.
    if (c.x2 < c.x1) std::swap(c.x1, c.x2);
    if (c.y2 < c.y1) std::swap(c.y1, c.y2);
    if (pen.width >= 2) {
        // E.g. pen width 3 grows each side by 2; a one-pixel pen leaves the box as it is.
        const int grow = pen.width / 2 + 1;
        c = {c.x1 - grow, c.y1 - grow, c.x2 + grow, c.y2 + grow};
    }
    return c;
}

}  // namespace qv::editor
