#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The splash window's load: reads the settings while the splash shows.
void SplashLoad(Editor& editor);

// The main window's load, once the splash has gone: command states, recent files, bar, grid and
// brush marks, placement, then the file named on the command line.
void MainWindowLoad(Editor& editor);

// Closing the main window: every document's close prompt (stopping at the first refusal), then
// the state is captured and the settings written. False when the closing is refused.
bool MainWindowQueryUnload(Editor& editor);

}  // namespace qv::editor
