#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The four routines that enable and disable menu items and toolbar buttons together.
void SetUndoRedoEnabled(Editor& editor, bool undo, bool redo);
void UpdatePasteEnabled(Editor& editor);
void SetSelectionCommandsEnabled(Editor& editor, bool enabled);
void UpdateNoDocumentCommands(Editor& editor);

}  // namespace qv::editor
