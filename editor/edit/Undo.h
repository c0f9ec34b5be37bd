#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// Records the active document's image as a new undo step before a change, putting a floating
// selection down first.
void TakeUndoSnapshot(Editor& editor);
// The same before a change to what floats, which stays floating: the step holds the image as
// the canvas shows it, the floating selection landed on the copy.
void TakeShownUndoSnapshot(Editor& editor);

// Records the active document whole as a new undo step, before a command that adds, removes or
// remakes entries or changes its kind.
void TakeDocumentSnapshot(Editor& editor);

// Edit > Undo: keeps the current image for a later redo, then steps back.
void UndoCommand(Editor& editor);

// One step through the active document's history: direction 0 back (undo), 1 forward (redo).
void StepUndo(Editor& editor, int direction);

}  // namespace qv::editor
