#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

enum class ToolWindow { Palette, ToolSelection, Preview, AllSizes };

// The tool windows' sizes as designed, in twips, here because their places follow from them.
// The palette window's outer size; the column of the two alpha settings adds its width beside
// the colour boxes (the window's view keeps it inside the area).
inline constexpr int kPaletteWidth = 4650, kPaletteHeight = 735;
inline constexpr int kPaletteAlphaColumnWidth = 540;
// The preview window's width when it opens (its panels' width plus the frame) and the designed
// width of its panels.
inline constexpr int kPreviewPanelWidth = 765;
inline constexpr int kPreviewWidth = kPreviewPanelWidth + 90;
// The tool selection window's width when it opens.
inline constexpr int kToolSelectionWidth = 630;

// The default place of a tool window in the main window's client area, from the main window's
// outer size: the tool selection at the top-left corner, the preview at the top-right corner, the
// palette at the bottom-right corner above the status bar (the client area starts under the bar
// while it is shown), All Sizes at the top right of the tool selection, in the room left free
// between the others.
void PlaceToolWindow(Editor& editor, ToolWindow window);

}  // namespace qv::editor
