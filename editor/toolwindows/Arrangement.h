#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

enum class ToolWindow { Palette, ToolSelection, Preview, AllSizes };

// The default place of a tool window in the main window's client area, from the main window's
// outer size: the tool selection at the top-left corner, the preview at the top-right corner, the
// palette at the bottom-right corner above the status bar (the client area starts under the bar
// while it is shown), All Sizes at the top right of the tool selection, in the room left free
// between the others.
void PlaceToolWindow(Editor& editor, ToolWindow window);

}  // namespace qv::editor
