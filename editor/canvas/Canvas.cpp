#include "editor/canvas/Canvas.h"

#include <algorithm>
#include <vector>

#include "common/raster/Blit.h"

namespace qv::editor {

namespace {

// A grid over cells of fewer than 3 device pixels would hide the icon (at 1:1, all of it).
constexpr int kSmallestGridCell = 3;

bool GridShown(const Editor& editor, const DocumentWindow& window) {
    return editor.state.GridOn && window.CellSize >= kSmallestGridCell;
}
bool LineGrid(const Editor& editor) {
    return editor.state.GridType == 0;
}

// Puts the grid over an area of the canvas (canvas pixels), cells of z pixels, into the bitmap
// that holds the canvas from origin: the line grid one pixel along the right and bottom edge of
// every cell (the outer edges fall outside the canvas), the dotted grid a dot at every cell's
// centre. Computed, not kept: a 256 x 256 entry at 8:1 would need 16 MB.
void CombineGrid(raster::Bitmap& canvas, bool lines, int z, const raster::Rect& area,
                 const raster::Rect& bounds) {
    const raster::Rect r = raster::Intersect(area, bounds);
    if (r.Empty()) return;
    const int offset = lines ? 0 : z / 2;
    // The first column of the pattern at or right of the area's left edge.
    int first = (r.left + z - 1 - offset) / z * z + offset;
    if (lines && first == 0) first = z;
    for (int y = r.top; y < r.bottom; ++y) {
        raster::Pixel* row = canvas.Row(y - bounds.top) - bounds.left;
        if (lines && y > 0 && y % z == 0) {
            std::fill(row + r.left, row + r.right, raster::kBlack);
        } else if (lines || y % z == offset) {
            for (int x = first; x < r.right; x += z)
                row[x] = raster::kBlack;
        }
    }
}

raster::Rect Union(const raster::Rect& a, const raster::Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The canvas bitmap pixels the selection frame runs on.
raster::Rect FrameArea(const DocumentSlot& slot) {
    const int z = slot.ZoomFactor, cell = slot.Window->CellSize;
    const int right = slot.Window->ImageWidth() * cell, bottom = slot.Window->ImageHeight() * cell;
    const CanvasRect& r = slot.SelectionRect;
    const int x2 = CanvasPixel(r.X2, z, cell), y2 = CanvasPixel(r.Y2, z, cell);
    return raster::RectFromCorners(CanvasPixel(r.X1, z, cell), CanvasPixel(r.Y1, z, cell),
                                   x2 >= right ? right - 1 : x2, y2 >= bottom ? bottom - 1 : y2);
}

// Transparency shows over a light checkerboard whose squares are whole icon pixels, about 8
// device pixels across or more. Opaque pixels, all of a classic document's, show as they are.
constexpr int kCheckDevicePixels = 8;

// The entry's cells shown by a view of the canvas (logical pixels at zoom z), clipped to the
// entry; a cell partly shown counts.
IconRect CellsShown(const raster::Rect& shown, int z, int width, int height) {
    const auto floorDiv = [](int v, int d) { return v >= 0 ? v / d : -((-v + d - 1) / d); };
    IconRect cells{std::max(floorDiv(shown.left, z), 0), std::max(floorDiv(shown.top, z), 0),
                   std::min(floorDiv(shown.right + z - 1, z), width),
                   std::min(floorDiv(shown.bottom + z - 1, z), height)};
    if (cells.Right <= cells.Left || cells.Bottom <= cells.Top) return {};
    return cells;
}

raster::Pixel OverCheckerboard(raster::Pixel pixel, int ix, int iy, int checkCells) {
    if ((pixel >> 24) == 255) return pixel;
    const raster::Pixel under =
        ((ix / checkCells + iy / checkCells) & 1) ? raster::kCheckerDark : raster::kCheckerLight;
    return raster::SourceOver(pixel, under);
}

// A modern document's floating pixels on the canvas (left and top in canvas pixels), each cell as
// it would land: a paste over the image under it (absent where fully transparent, the image showing
// as it is), any other picture as it is, over the checkerboard where not opaque; in XOR mode its
// colour bits combined with the canvas.
void ShowFloatingWithAlpha(const EditorState& state, DocumentWindow& window,
                           const DocumentSlot& slot, int left, int top, int checkCells) {
    const int z = window.CellSize;
    const IconRect& source = slot.FloatSource;
    const raster::Bitmap& pixels = FloatingPixels(state, slot);
    const bool copy = state.FloatCopyMode, over = FloatsOverImage(state, slot);
    const raster::Rect bounds = CanvasBounds(window);
    for (int sy = source.Top; sy < source.Bottom; ++sy) {
        for (int sx = source.Left; sx < source.Right; ++sx) {
            const auto pixel = raster::GetPixel(pixels, sx, sy);
            if (!pixel || (over && (*pixel >> 24) == 0)) continue;
            const int cx = left + (sx - source.Left) * z, cy = top + (sy - source.Top) * z;
            const raster::Rect cell = raster::Intersect({cx, cy, cx + z, cy + z}, bounds);
            if (cell.Empty()) continue;
            const int ix = cx / z, iy = cy / z;
            const raster::Pixel landing =
                over ? raster::SourceOver(*pixel, window.Image().At(ix, iy)) : *pixel;
            const raster::Pixel shown = copy ? OverCheckerboard(landing, ix, iy, checkCells) : 0;
            for (int y = cell.top; y < cell.bottom; ++y) {
                raster::Pixel* row = window.EditIcon.Row(y - bounds.top) - bounds.left;
                for (int x = cell.left; x < cell.right; ++x)
                    row[x] = copy ? shown : row[x] ^ (*pixel & raster::kColourBits);
            }
        }
    }
}

}  // namespace

int CanvasPixel(int c, int z, int cell) {
    if (z == cell) return c;
    // Floor division, so positions left of the canvas keep their icon pixel.
    const int icon = c >= 0 ? c / z : -((-c + z - 1) / z);
    return icon * cell + (c - icon * z) * cell / z;
}

raster::Rect CanvasBounds(const DocumentWindow& window) {
    const int cell = window.CellSize;
    const IconRect& c = window.Cells;
    return {c.Left * cell, c.Top * cell, c.Right * cell, c.Bottom * cell};
}

void SizeCanvas(Editor& editor, int slotNumber) {
    DocumentSlot& slot = editor.state.Documents[slotNumber];
    DocumentWindow& window = *slot.Window;
    // A hair below whole numbers still counts as whole: 1.25 x 8 must give 10.
    window.CellSize = std::max(1, static_cast<int>(slot.ZoomFactor * window.DeviceScale + 1e-6));
    window.Cells = {0, 0, window.ImageWidth(), window.ImageHeight()};
    if (!window.Document.classic) {
        // Until its view tells, a modern document's canvas holds no more than a 256 x 256
        // entry's at 8:1.
        constexpr raster::Rect kUntold{0, 0, 2048, 2048};
        window.Cells = CellsShown(window.Shown.value_or(kUntold), slot.ZoomFactor,
                                  window.ImageWidth(), window.ImageHeight());
    }
    const int width = (window.Cells.Right - window.Cells.Left) * window.CellSize;
    const int height = (window.Cells.Bottom - window.Cells.Top) * window.CellSize;
    // A bitmap of the right size is drawn again, not made anew.
    if (window.EditIcon.Width() != width || window.EditIcon.Height() != height)
        window.EditIcon = raster::Bitmap(width, height, raster::kWhite);
}

bool SetCanvasView(Editor& editor, int slotNumber, const raster::Rect& shown, int roomWidth,
                   int roomHeight) {
    if (slotNumber < 1 || slotNumber > kSlots) return false;
    DocumentSlot& slot = editor.state.Documents[slotNumber];
    if (!slot.Window) return false;
    DocumentWindow& window = *slot.Window;
    window.RoomWidth = roomWidth;
    window.RoomHeight = roomHeight;
    if (window.Shown == shown) return false;
    window.Shown = shown;
    if (window.Document.classic) return false;
    const IconRect before = window.Cells;
    const IconRect after =
        CellsShown(shown, slot.ZoomFactor, window.ImageWidth(), window.ImageHeight());
    if (after.Left == before.Left && after.Top == before.Top && after.Right == before.Right &&
        after.Bottom == before.Bottom)
        return false;
    SizeCanvas(editor, slotNumber);
    if (slotNumber != editor.state.ActiveDocument) return false;
    RenderWholeCanvas(editor);
    return true;
}

void SetCanvasScale(Editor& editor, int slotNumber, double scale) {
    if (slotNumber < 1 || slotNumber > kSlots) return;
    DocumentSlot& slot = editor.state.Documents[slotNumber];
    // Scales beyond any screen's are taken as the nearest sensible one.
    scale = std::clamp(scale == scale ? scale : 1.0, 0.25, 8.0);
    if (!slot.Window || slot.Window->DeviceScale == scale) return;
    slot.Window->DeviceScale = scale;
    SizeCanvas(editor, slotNumber);
    if (slotNumber == editor.state.ActiveDocument) RenderWholeCanvas(editor);
}

void RenderPixelRect(Editor& editor, int x1, int y1, int x2, int y2) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || !CheckAnyDocumentOpen(state)) return;
    DocumentSlot& slot = state.Active();
    DocumentWindow& window = *slot.Window;
    const int z = window.CellSize;

    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const IconRect& cells = window.Cells;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, window.ImageWidth() - 1);
    y2 = std::min(y2, window.ImageHeight() - 1);
    if (x1 > x2 || y1 > y2) return;  // nothing of the icon: the frame stays as it is
    // Only the cells the bitmap holds are drawn.
    x1 = std::max(x1, cells.Left);
    y1 = std::max(y1, cells.Top);
    x2 = std::min(x2, cells.Right - 1);
    y2 = std::min(y2, cells.Bottom - 1);
    const raster::Rect bounds = CanvasBounds(window);
    raster::Rect changed;
    if (x1 <= x2 && y1 <= y2) {
        // Each icon row is magnified once and copied to the canvas rows of its cell; the grid
        // goes over them while it is on.
        const int width = (x2 - x1 + 1) * z;
        const int checkCells = (kCheckDevicePixels + z - 1) / z;
        thread_local std::vector<raster::Pixel> row;
        row.resize(static_cast<std::size_t>(width));
        for (int iy = y1; iy <= y2; ++iy) {
            const raster::Pixel* in = window.Image().Row(iy);
            for (int ix = x1; ix <= x2; ++ix)
                std::fill_n(row.begin() + (ix - x1) * z, z,
                            OverCheckerboard(in[ix], ix, iy, checkCells));
            for (int cy = iy * z; cy < (iy + 1) * z; ++cy) {
                std::copy(row.begin(), row.end(),
                          window.EditIcon.Row(cy - bounds.top) + x1 * z - bounds.left);
            }
        }
        changed = {x1 * z, y1 * z, (x2 + 1) * z, (y2 + 1) * z};
        if (GridShown(editor, window))
            CombineGrid(window.EditIcon, LineGrid(editor), z, changed, bounds);
    }

    if (slot.SelectionFloating) {
        const IconRect& source = slot.FloatSource;
        const int fw = source.Right - source.Left, fh = source.Bottom - source.Top;
        const bool copy = state.FloatCopyMode;
        const int left = CanvasPixel(slot.SelectionRect.X1, slot.ZoomFactor, z);
        const int top = CanvasPixel(slot.SelectionRect.Y1, slot.ZoomFactor, z);
        if (window.Document.classic) {
            raster::StretchBlt(window.EditIcon, left - bounds.left, top - bounds.top, fw * z,
                               fh * z, FloatingPixels(state, slot), source.Left, source.Top, fw, fh,
                               copy ? raster::RasterOp::Copy : raster::RasterOp::Invert);
        } else {
            ShowFloatingWithAlpha(state, window, slot, left, top, (kCheckDevicePixels + z - 1) / z);
        }
        changed = Union(changed, {left, top, left + fw * z, top + fh * z});
    }
    ShowCanvasArea(editor, changed);
    if (slot.SelectionActive) DrawSelectionFrame(editor);
}

void ShowDocumentChange(Editor& editor, const DocumentChange& change) {
    if (!editor.state.ActiveOpen()) return;
    const IconCorners& a = change.area;
    switch (change.kind) {
        case DocumentChange::Kind::Pixels:
        case DocumentChange::Kind::Floating:
            if (change.canvas == DocumentChange::Canvas::Paint) {
                PaintCanvasCells(editor, a, change.colour);
            } else if (change.canvas == DocumentChange::Canvas::Covered) {
                break;
            } else if (change.canvas == DocumentChange::Canvas::Shown) {
                // What floated was drawn over the canvas without the grid: it goes back over it.
                ApplyGrid(editor, editor.state.Active().Window->EditIcon, a.x1, a.y1, a.x2, a.y2);
            } else {
                RenderPixelRect(editor, a.x1, a.y1, a.x2, a.y2);
            }
            break;
        case DocumentChange::Kind::Entries:
            // The view has taken the entry's size first: the canvas holds what it shows of it.
            SizeCanvas(editor, editor.state.ActiveDocument);
            RenderWholeCanvas(editor);
            break;
        case DocumentChange::Kind::History:
        case DocumentChange::Kind::Saved:
        case DocumentChange::Kind::Stroke:
            break;
    }
}

void PaintCanvasCells(Editor& editor, const IconCorners& cells, raster::Pixel colour) {
    if (!editor.state.ActiveOpen()) return;
    // A colour not opaque shows over the checkerboard, which differs from cell to cell.
    if ((colour >> 24) != 255) {
        RenderPixelRect(editor, cells.x1, cells.y1, cells.x2, cells.y2);
        return;
    }
    DocumentWindow& window = *editor.state.Active().Window;
    const int cell = window.CellSize;
    const raster::Rect area{cell * cells.x1, cell * cells.y1, cell * (cells.x2 + 1),
                            cell * (cells.y2 + 1)};
    const raster::Rect bounds = CanvasBounds(window);
    raster::FillRect(window.EditIcon,
                     {area.left - bounds.left, area.top - bounds.top, area.right - bounds.left,
                      area.bottom - bounds.top},
                     colour);
    ApplyGrid(editor, window.EditIcon, cells.x1, cells.y1, cells.x2 + 1, cells.y2 + 1);
    ShowCanvasArea(editor, area);
}

void RenderWholeCanvas(Editor& editor) {
    if (!editor.state.ActiveOpen()) return;
    const DocumentWindow& window = *editor.state.Active().Window;
    RenderPixelRect(editor, 0, 0, window.ImageWidth() - 1, window.ImageHeight() - 1);
}

void ApplyGrid(Editor& editor, raster::Bitmap& canvas, int x1, int y1, int x2, int y2) {
    if (!editor.state.ActiveOpen()) return;
    const DocumentSlot& slot = editor.state.Active();
    if (!GridShown(editor, *slot.Window)) return;
    const int z = slot.Window->CellSize;
    CombineGrid(canvas, LineGrid(editor), z, {z * x1, z * y1, z * (x2 + 1), z * (y2 + 1)},
                CanvasBounds(*slot.Window));
}

void DrawSelectionFrame(Editor& editor) {
    if (!editor.state.ActiveOpen()) return;
    DocumentSlot& slot = editor.state.Active();
    DocumentWindow& window = *slot.Window;
    window.CanvasPen.mode = raster::PenMode::Invert;
    window.CanvasPen.style =
        slot.SelectionFloating ? raster::PenStyle::Solid : raster::PenStyle::Dotted;
    const raster::Rect area = FrameArea(slot);
    const raster::Rect bounds = CanvasBounds(window);
    raster::DrawFrame(window.EditIcon, area.left - bounds.left, area.top - bounds.top,
                      area.right - 1 - bounds.left, area.bottom - 1 - bounds.top, window.CanvasPen);
    window.CanvasPen.style = raster::PenStyle::Solid;
    ShowCanvasArea(editor, area);
}

void ShowCanvasArea(Editor& editor, const raster::Rect& area) {
    if (!editor.state.ActiveOpen()) return;
    const raster::Rect shown = raster::Intersect(area, CanvasBounds(*editor.state.Active().Window));
    if (!shown.Empty()) editor.ports.documents.Repaint(editor.state.ActiveDocument, shown);
}

void ShowKeyCursorCell(Editor& editor) {
    if (!editor.state.ActiveOpen()) return;
    const DocumentSlot& slot = editor.state.Active();
    const int cell = slot.Window->CellSize;
    const int m = kKeyCursorMargin;
    ShowCanvasArea(editor, {slot.KeyCursorX * cell - m, slot.KeyCursorY * cell - m,
                            (slot.KeyCursorX + 1) * cell + m, (slot.KeyCursorY + 1) * cell + m});
}

const raster::Bitmap& FloatingPixels(const EditorState& state, const DocumentSlot& slot) {
    // The copy mode shows the picture as it is; the XOR mode its copy with the pixels that must
    // leave the image unchanged made black (an opaque paste's background colour).
    return state.FloatCopyMode ? slot.Window->FloatPixels : slot.Window->FloatXorPixels;
}

bool FloatsOverImage(const EditorState& state, const DocumentSlot& slot) {
    return state.FloatCopyMode && slot.FloatKeepsUnder;
}

void LandSelection(const EditorState& state, const DocumentSlot& slot, raster::Bitmap& target) {
    const int z = slot.ZoomFactor;
    const CanvasRect& r = slot.SelectionRect;
    const int x1 = std::min(r.X1, r.X2) / z, y1 = std::min(r.Y1, r.Y2) / z;
    const int x2 = std::max(r.X1, r.X2) / z, y2 = std::max(r.Y1, r.Y2) / z;
    // The pixels the canvas shows while it floats: what floats is what lands.
    const raster::Bitmap& pixels = FloatingPixels(state, slot);
    if (FloatsOverImage(state, slot)) {
        // A paste lies over the image: its soft edges blend, its transparent pixels leave it.
        for (int y = std::max(y1, 0); y < std::min(y2, target.Height()); ++y) {
            for (int x = std::max(x1, 0); x < std::min(x2, target.Width()); ++x) {
                const auto from = raster::GetPixel(pixels, slot.FloatSource.Left + x - x1,
                                                   slot.FloatSource.Top + y - y1);
                if (from) target.At(x, y) = raster::SourceOver(*from, target.At(x, y));
            }
        }
        return;
    }
    raster::BitBlt(target, x1, y1, x2 - x1, y2 - y1, pixels, slot.FloatSource.Left,
                   slot.FloatSource.Top,
                   state.FloatCopyMode ? raster::RasterOp::Copy : raster::RasterOp::Invert);
}

namespace {

// The target (a copy of the image) takes what floats over a modern document's entry; a classic
// document's previews never showed what floats.
void LandWhatFloats(const EditorState& state, const DocumentSlot& slot, raster::Bitmap& target) {
    if (slot.SelectionFloating && !slot.Window->Document.classic)
        LandSelection(state, slot, target);
}

}  // namespace

raster::Bitmap ImageAsItWillBe(const EditorState& state, const DocumentSlot& slot) {
    raster::Bitmap image = slot.Window->Image();
    LandWhatFloats(state, slot, image);
    return image;
}

void CopyImageTo(Editor& editor, raster::Bitmap& target) {
    if (!editor.state.ActiveOpen()) return;
    // Assigned, so that a target of the same size keeps its pixels' memory.
    const DocumentSlot& slot = editor.state.Active();
    target = slot.Window->Image();
    LandWhatFloats(editor.state, slot, target);
}

}  // namespace qv::editor
