#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The icon preview takes the active document's image (while its panel is shown), and the All
// Sizes window its current entry (while it is shown): each change of the pixels comes through
// here.
void RefreshIconPreview(Editor& editor);
// The All Sizes window (while it is shown) takes the active modern document's entries, or none:
// every one when `whole` (the entries changed), else the current one.
void RefreshAllSizes(Editor& editor, bool whole);
// The undo preview shows what the next Undo of the active document brings back, or nothing
// (while its panel is shown).
void RefreshUndoPreview(Editor& editor);
// The pictures emptied (each while its panel or window is shown), as when a document closes.
void ClearPreviews(Editor& editor);

}  // namespace qv::editor
