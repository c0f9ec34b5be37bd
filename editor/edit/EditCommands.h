#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// A click on an Edit menu item, by its index; the Flip and Rotate items only open their menus.
void EditCommand(Editor& editor, int index);

// Cut (3), Copy (4) and Delete (7) of the standing selection.
void CutCopyDelete(Editor& editor, int index);

// Puts the selected area on the clipboard.
void CopySelectionToClipboard(Editor& editor);

// Paste (5) and Paste Opaque (6) of the clipboard's picture, which may not exceed the icon: a
// smaller one floats at the top-left corner, a whole icon's replaces the image at once.
void PasteClipboard(Editor& editor, int index);

// The whole icon becomes a standing selection that cannot be moved.
void SelectAll(Editor& editor);

}  // namespace qv::editor
