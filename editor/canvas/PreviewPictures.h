#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The icon preview takes the active document's image as it will be (while its panel is shown).
void RefreshIconPreview(Editor& editor);
// The All Sizes window (while it is shown) takes the active modern document's entries, or none:
// every one when `whole` (the entries changed), else the current one; the current one as it
// will be.
void RefreshAllSizes(Editor& editor, bool whole);
// The undo preview shows what the next Undo of the active document brings back, or nothing
// (while its panel is shown).
void RefreshUndoPreview(Editor& editor);
// The pictures emptied (each while its panel or window is shown), as when a document closes.
void ClearPreviews(Editor& editor);

}  // namespace qv::editor
