#pragma once

#include <functional>

#include "editor/core/Editor.h"

namespace qv::editor {

// Makes an entry of the active document current: a selection is put down and ends first, as
// choosing another tool does; the canvas takes the entry's size, the key cursor stays inside it,
// and the views show it. Entries that cannot be edited, and any entry during a drag, are refused
// (false).
bool ShowEntry(Editor& editor, int entry);

// The active document's entries changed as a whole by change (opened, an undo, an Icon command,
// another entry made current): the key cursor kept inside the current entry, the views told, the
// Icon menu's commands following. A change that only shows them leaves the document as modified
// as it was (modifies false).
void ChangeEntries(Editor& editor, const std::function<void(IconDocument&)>& change,
                   bool modifies = true);

// Page Down (step 1) and Page Up (step -1): the next or previous entry that can be shown.
bool StepEntry(Editor& editor, int step);

}  // namespace qv::editor
