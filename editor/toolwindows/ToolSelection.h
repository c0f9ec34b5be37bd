#pragma once

#include <array>
#include <string>

#include "editor/core/Editor.h"

namespace qv::editor {

// A button of the tool selection window: its key and tooltip. The button number is the tool's
// CurrentTool number + 1.
struct ToolKey {
    const char* key;
    const char* tooltip;
};
const std::array<ToolKey, kTools>& ToolKeys();

// Opening the tool selection window: flag and check mark, width, place, the current tool's
// button pressed.
void ToolSelectionLoad(Editor& editor);
// Closing it: flag and check mark cleared, its place kept.
void ToolSelectionUnload(Editor& editor);
// The place of the open window, kept in the state record for the settings.
void CaptureToolSelection(Editor& editor);

// A click on a button, told apart by its key; a key of no tool changes nothing. Any tool but
// the Selector puts the active document's selection down first.
void ToolButtonClick(Editor& editor, const std::string& key);

// Makes the Selector the current tool, pressing its button while the window is shown.
void MakeSelectorCurrent(Editor& editor);

}  // namespace qv::editor
