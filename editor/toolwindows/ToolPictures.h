#pragma once

#include <QPixmap>

#include <QImage>

#include "common/picture/IconFile.h"
#include "editor/core/EditorState.h"

namespace qv::editor {

// The pictures of the tool selection window's buttons, 28 x 28, drawn in a few plain colours
// on a see-through background.
QPixmap ToolPicture(Tool tool);

// An entry as the strip and All Sizes show it: its pixels one for one, or `shown` (its pixels as
// they will be) when given, fitted into largest x largest when larger; a damaged entry, which has
// no pixels, a crossed frame of its size.
QImage EntryImage(const picture::IconFileEntry& entry, int largest,
                  const raster::Bitmap* shown = nullptr);

}  // namespace qv::editor
