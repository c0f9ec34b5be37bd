#pragma once

#include "common/ui/FixedWindows.h"

namespace qv::editor {

// DVhelp: the editor's Quick Help page, every tip in one size, at a fixed place on the screen.
ui::QuickHelpPage EditorQuickHelp();

}  // namespace qv::editor
