#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The View menu, given the clicked item's index: arranges, hides and shows the tool windows and
// the preview's panels, and shows or hides the main bar.
void ViewCommand(Editor& editor, int index);

}  // namespace qv::editor
