#pragma once

#include <QPixmap>

#include "editor/core/EditorState.h"

namespace qv::editor {

// The pictures of the tool selection window's buttons, 28 x 28, drawn in a few plain colours
// on a see-through background.
QPixmap ToolPicture(Tool tool);

}  // namespace qv::editor
