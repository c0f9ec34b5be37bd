#include "common/picture/Picture.h"

#include "common/picture/BmpReader.h"
#include "common/raster/Blit.h"

namespace qv::picture {

Picture LoadPicture(const std::filesystem::path& file, EntryRule rule) {
    const FileSource source(file);
    if (!source.IsOpen()) return {};
    return LoadPicture(source, rule);
}

Picture LoadPicture(const ByteSource& source, EntryRule rule) {
    Picture picture;
    if (LooksLikeBmp(source)) {
        if (auto bitmap = ReadBmp(source)) {
            picture.kind = PictureKind::Bitmap;
            picture.image = std::move(*bitmap);
        }
        return picture;
    }
    if (!LooksLikeIco(source)) return picture;
    picture.entries = ReadIconEntries(source);
    if (auto chosen = DecodePreferredEntry(source, picture.entries, rule)) {
        picture.kind = PictureKind::Icon;
        picture.image = EntryOverWhite(std::move(chosen->pixels), chosen->entry);
        return picture;
    }
    picture.entries.clear();
    return picture;
}

raster::Bitmap EditorImage(const raster::Bitmap& picture) {
    return CutArea(picture, 0, 0);
}

raster::Bitmap CutArea(const raster::Bitmap& picture, int x, int y, int size) {
    raster::Bitmap area(size, size, raster::kWhite);
    raster::BitBlt(area, 0, 0, size, size, picture, x, y, raster::RasterOp::Copy);
    return area;
}

}  // namespace qv::picture
