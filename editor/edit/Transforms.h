#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The standing selection's pixels turned to their complements, written back into the image.
void InvertSelection(Editor& editor);

// Mirrors the selection's pixels: 0 left and right, 1 top and bottom.
void FlipSelection(Editor& editor, int index);

// Turns the selection by 90 degrees, 0 right (clockwise) and 1 left. In a classic document the
// square of the selection's width at its top-left corner turns: right in place, left into the
// square standing on the selection's bottom-left corner; white is read where the square runs
// past the image, and what lands outside is dropped. In a modern one the selection's whole
// picture turns and floats at its top-left corner, a floating selection's too, and is clipped to
// the entry when put down.
void RotateSelection(Editor& editor, int index);

}  // namespace qv::editor
