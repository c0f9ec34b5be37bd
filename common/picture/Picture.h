#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "common/picture/ByteSource.h"
#include "common/picture/IcoReader.h"
#include "common/picture/RgbaPicture.h"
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

// A PNG file's picture with its alpha; nothing for damaged data or a size beyond the limits.
std::optional<raster::RgbaImage> ReadPngFile(const ByteSource& source);

// A bitmap (ReadBmpRgba), a PNG file, or the entry of an icon the rule picks, with its alpha;
// nothing for any other file.
std::optional<RgbaPicture> LoadRgbaPicture(const ByteSource& source, EntryRule rule);

bool AllOpaque(const raster::RgbaImage& image);

// The icon set of a picture file, as LoadRgbaPicture reads it with the converter's entry: the
// whole picture fitted into every standard size up to its longer side. A large uncompressed bitmap
// is fitted row by row as it is decoded, never whole in memory. Nothing for any other file.
std::optional<std::vector<raster::RgbaImage>> IconSetOfFile(const ByteSource& source);

// A picture with alpha as the platform draws it over white (blended as a 32-bit icon entry is).
// Throws std::bad_alloc when memory runs out.
raster::Bitmap OverWhite(const raster::RgbaImage& pixels);

// The size x size area of the picture whose top-left corner is (x, y); white outside it.
raster::Bitmap CutArea(const raster::Bitmap& picture, int x, int y, int size = 32);

}  // namespace qv::picture
