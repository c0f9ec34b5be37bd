#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The icon preview takes the active document's image (while its panel is shown).
void RefreshIconPreview(Editor& editor);
// The undo preview shows what the next Undo of the active document brings back, or nothing
// (while its panel is shown).
void RefreshUndoPreview(Editor& editor);
// Both pictures emptied (each while its panel is shown), as when a document closes.
void ClearPreviews(Editor& editor);

}  // namespace qv::editor
