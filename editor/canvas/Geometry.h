#pragma once

#include <cstdint>

#include "editor/core/Editor.h"

namespace qv::editor {

// One mouse event on a canvas. In a press or release, button is the one button; in a move, the
// mask of the buttons held. shift is the mask of SHIFT, CTRL and ALT. x and y are in canvas
// pixels of the drawing area (logical pixels at the document's zoom) and may lie outside it
// while a button is held.
struct CanvasMouse {
    int button = 0;
    int shift = 0;
    float x = 0;
    float y = 0;
};

// The icon pixel column (or row) under a canvas position at zoom z: nearest(v) \ z.
int IconPixelAt(float v, int z);

// A canvas point snapped per axis: mode 0 to the centre of the icon pixel under it, mode 1 to
// the nearest boundary between icon pixels. Other modes leave sx and sy as they are.
void SnapPoint(int z, float x, float y, int mode, int& sx, int& sy);

// The active document's SelectionRect in icon pixels (canvas x \ Z), corners swapped into
// order when normalise is set.
IconCorners ConvertSelectionRect(Editor& editor, bool normalise);

}  // namespace qv::editor
