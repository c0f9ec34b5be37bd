/*
 * Picks the editor's icon entry and frames its image.
 */
#include "editor/core/EditorPicture.h"

#include "common/picture/Picture.h"

namespace qv::editor {

bool EditorEntryFirst(const picture::IconEntry& a, const picture::IconEntry& b) {
    auto is32 = [](const picture::IconEntry& e) { return e.width == 32 && e.height == 32; };
    // Two entries that are neither 32 x 32 compare equal, which leaves their order as it was.
    if (is32(a) != is32(b)) return is32(a);
    return is32(a) && a.bits > b.bits;
}

raster::Bitmap EditorImage(const raster::Bitmap& picture) {
    return picture::CutArea(picture, 0, 0);
}

}  // namespace qv::editor
