#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The View menu, given the clicked item's index: the palette, the main bar and the tool
// selection window are shown and hidden here.
void ViewCommand(Editor& editor, int index);

}  // namespace qv::editor
