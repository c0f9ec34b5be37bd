#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The routines that enable and disable menu items and toolbar buttons together.
void SetUndoRedoEnabled(Editor& editor, bool undo, bool redo);
void UpdatePasteEnabled(Editor& editor);
void SetSelectionCommandsEnabled(Editor& editor, bool enabled);
// Rotate Right and Left: with the other selection commands, and while the active modern
// document's selection floats.
void UpdateRotateEnabled(Editor& editor);
void UpdateNoDocumentCommands(Editor& editor);
// The Icon menu's items for the active document's kind and entries.
void UpdateIconCommands(Editor& editor);

}  // namespace qv::editor
