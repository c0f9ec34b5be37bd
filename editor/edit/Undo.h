#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// Records the active document's image as a new undo step before a change: up to 11 steps are
// kept, the oldest dropped first, and a new step makes every redo impossible.
void TakeUndoSnapshot(Editor& editor);

}  // namespace qv::editor
