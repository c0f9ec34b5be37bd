#pragma once

#include "common/picture/IcoReader.h"
#include "common/raster/Bitmap.h"

namespace qv::editor {

// The entry the editor takes from an icon with several, as a picture::EntryRule: the 32 x 32
// entries first, the most colours first among them; the rest keep their order, so without a
// 32 x 32 entry the first wins.
bool EditorEntryFirst(const picture::IconEntry& a, const picture::IconEntry& b);

// The editor's 32 x 32 image: the picture at its own size at the top-left corner over white.
raster::Bitmap EditorImage(const raster::Bitmap& picture);

}  // namespace qv::editor
