#pragma once

#include <string>

#include "editor/core/Editor.h"

namespace qv::editor {

// A menu item chosen by a click or its shortcut: ends a drag on the canvas first (a shortcut
// can come while a mouse button is held), then runs the item's menu handler.
void MenuCommand(Editor& editor, MenuItem item);

// Menu handlers, each given the clicked item's index.
void FileCommand(Editor& editor, int index);
void OptionsCommand(Editor& editor, int index);
// The Today's Shortcuts mark and the keys of the menus, as the option stands.
void ShowShortcuts(Editor& editor);
void GridTypeCommand(Editor& editor, int index);
void BrushCommand(Editor& editor, int index);
void HelpCommand(Editor& editor, int index);
// A main toolbar button, by its key ("New", "Open", "Save", "Cut", ...).
void ToolBarCommand(Editor& editor, const std::string& key);

// Starting the companion programs from the folders of the shared settings section, read again
// at each start.
void LaunchConverter(Editor& editor);
void LaunchSetup(Editor& editor);

}  // namespace qv::editor
