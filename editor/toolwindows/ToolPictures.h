#pragma once

#include <QPixmap>

namespace qv::editor {

// The pictures of the tool selection window's buttons, 28 x 28, drawn in a few plain colours
// on a see-through background; tool is the CurrentTool number 0..7.
QPixmap ToolPicture(int tool);

}  // namespace qv::editor
