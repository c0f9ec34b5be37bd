#pragma once

#include <filesystem>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/picture/IcoReader.h"
#include "common/raster/Bitmap.h"

namespace qv::picture {

// The kinds the programs test for after loading a file.
enum class PictureKind : int {
    None = 0,
    Bitmap = 1,
    Icon = 3,
};

struct Picture {
    PictureKind kind = PictureKind::None;
    raster::Bitmap image;            // as the platform draws it; icons over white
    std::vector<IconEntry> entries;  // an icon's readable entries, in directory order
};

// Loads a picture file, its kind told from the content, not the name. An icon shows the entry
// the rule picks (falling back to the next one the rule prefers if that one is damaged). A file
// that is missing, empty, truncated, damaged or of another format gives kind None.
Picture LoadPicture(const std::filesystem::path& file, EntryRule rule);
Picture LoadPicture(const ByteSource& source, EntryRule rule);

// The editor's 32 x 32 image: the picture at its own size at the top-left corner over white.
raster::Bitmap EditorImage(const raster::Bitmap& picture);

// The size x size area of the picture whose top-left corner is (x, y); white outside it.
raster::Bitmap CutArea(const raster::Bitmap& picture, int x, int y, int size = 32);

}  // namespace qv::picture
