#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The standing selection's pixels turned to their complements, written back into the image.
void InvertSelection(Editor& editor);

// Mirrors the selection's pixels: 0 left and right, 1 top and bottom.
void FlipSelection(Editor& editor, int index);

// Turns the square of the selection's width at its top-left corner by 90 degrees: 0 right
// (clockwise) in place, 1 left into the square standing on the selection's bottom-left corner.
// White is read where the square runs past the image; what lands outside is dropped.
void RotateSelection(Editor& editor, int index);

}  // namespace qv::editor
