/*
 * Loads bitmaps, icons and PNG files, telling the format from the content rather than the file
 * name. Each loader checks for a bitmap first and then for an icon, so a file that passes the
 * bitmap check is never tried as an icon. LoadPicture produces a drawable bitmap, and
 * LoadRgbaPicture keeps the alpha. IconSetOfFile fits a large uncompressed bitmap while streaming
 * its rows; every other picture is loaded whole first and then fitted. OverWhite and CutArea work
 * on pictures that are already loaded.
 */
#include "common/picture/Picture.h"

#include <algorithm>
#include <new>
#include <thread>

#include "common/picture/BmpReader.h"
#include "common/picture/Fit.h"
#include "common/picture/IconPixels.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Limits.h"
#include "common/picture/PngEntry.h"
#include "common/raster/Blit.h"

namespace qv::picture {

Picture LoadPicture(const std::filesystem::path& file, EntryRule rule) {
    const FileSource source(file);
    // A file that cannot be opened yields the default Picture, whose kind is None.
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
        // A bitmap that fails to read returns kind None at once, without being tried as an icon.
        return picture;
    }
    if (!LooksLikeIco(source)) return picture;
    picture.entries = ReadIconEntries(source);
    if (auto chosen = DecodePreferredEntry(source, picture.entries, rule)) {
        picture.kind = PictureKind::Icon;
        picture.image = EntryOverWhite(std::move(chosen->pixels), chosen->entry);
        return picture;
    }
    // The entries are dropped when no entry decodes, so a picture of kind None never carries any.
    picture.entries.clear();
    return picture;
}

std::optional<raster::RgbaImage> ReadPngFile(const ByteSource& source) {
    std::uint8_t signature[8];
    // The whole file is decoded from memory: a file larger than any picture within the limits
    // can be is no PNG the suite reads.
    if (!source.Read(0, signature) || !IsPng(signature) || source.Size() > 8 * kMaxPixels) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes =
        source.ReadVector(0, static_cast<std::size_t>(source.Size()));
    return DecodePngRgba(bytes);
}

std::optional<RgbaPicture> LoadRgbaPicture(const ByteSource& source, EntryRule rule) {
    if (LooksLikeBmp(source)) {
        // The bitmap reader supplies its own opaque flag, so no pixels are scanned here.
        return ReadBmpRgba(source);
    }
    std::optional<raster::RgbaImage> pixels;
    if (LooksLikeIco(source)) {
        if (auto chosen = DecodePreferredEntry(source, ReadIconEntries(source), rule)) {
            pixels = std::move(chosen->pixels);
        }
    } else {
        // Any file that is neither a bitmap nor an icon is tried as PNG, and ReadPngFile refuses
        // other content by its signature.
        pixels = ReadPngFile(source);
    }
    if (!pixels) return std::nullopt;
    const bool opaque = AllOpaque(*pixels);
    return RgbaPicture{std::move(*pixels), opaque};
}

std::optional<std::vector<raster::RgbaImage>> IconSetOfFile(const ByteSource& source) {
    if (const auto size = StreamableBmpSize(source)) {
        const std::vector<int> sizes = IconSetSizes(std::max(size->width, size->height));
        // Every size shrinks a picture of more pixels than a decode takes two parts for.
        const int parts = DecodeParts(size->width, size->height);
        // Streaming is used only when the decode takes two parts and the longer side exceeds the
        // largest icon size, so every output is a reduction.
        if (parts == 2 && std::max(size->width, size->height) > sizes.back()) {
            CentredFitStream stream(size->width, size->height, true, sizes, parts);
            // Each chunk arrives either as BGR rows with a stride or as ready pixels, and is
            // passed on with its part number and row direction.
            const bool decoded = StreamBmp(source, [&](int part, const DecodedChunk& c) {
                if (c.bgr != nullptr) {
                    stream.AddRows(part, c.first, c.end, BgrRows{c.bgr, c.stride}, c.descending);
                } else {
                    stream.AddRows(part, c.first, c.end, c.pixels, c.descending);
                }
            });
            // A failed stream gives nothing, with no fallback to a whole load.
            if (!decoded) return std::nullopt;
            return stream.Finish();
        }
    }
    // Icons, PNG files and smaller bitmaps are loaded whole, using the largest icon entry.
    const auto picture = LoadRgbaPicture(source, LargestEntryFirst);
    if (!picture) return std::nullopt;
    const raster::RgbaImage& pixels = picture->pixels;
    return FitCentred(RgbaView::Of(pixels, picture->opaque),
                      IconSetSizes(std::max(pixels.Width(), pixels.Height())));
}

bool AllOpaque(const raster::RgbaImage& image) {
    // The pixels are ANDed together, so the alpha byte stays 255 only if every pixel's alpha is
    // 255. A single alpha of 0x80 caps it at 0x80. An empty image stays 0xffffffff and counts as
    // opaque.
    raster::RgbaPixel all = 0xffffffff;
    const raster::RgbaPixel* p = image.Data();
    for (std::size_t i = 0; i < image.Count(); ++i)
        all &= p[i];
    return raster::Alpha(all) == 255;
}

raster::Bitmap OverWhite(const raster::RgbaImage& pixels) {
    auto shown = raster::Bitmap::Uninitialised(pixels.Width(), pixels.Height());
    // Uninitialised gives nothing on failure, and that is turned into the exception the header
    // promises.
    if (!shown) throw std::bad_alloc();
    // BlendOverWhite has no branch, so the compiler does several pixels at once; a large
    // picture in two halves on two threads.
    auto blend = [&](std::size_t first, std::size_t end) {
        const raster::RgbaPixel* in = pixels.Data();
        raster::Pixel* out = shown->Data();
        for (std::size_t i = first; i < end; ++i)
            out[i] = BlendOverWhite(in[i], raster::Alpha(in[i]));
    };
    const std::size_t count = pixels.Count();
    // Below 2^20 pixels, or when hardware_concurrency reports 0 or 1, one thread blends
    // everything. A 1024 x 1024 picture, exactly 2^20 pixels, is split.
    if (count < (std::size_t{1} << 20) || std::thread::hardware_concurrency() < 2) {
        blend(0, count);
    } else {
        // The two halves never overlap; for a count of 3 they are [0,1) and [1,3). The join must
        // come before returning, because the lambda refers to local variables.
        std::thread helper([&] { blend(count / 2, count); });
        blend(0, count / 2);
        helper.join();
    }
    return std::move(*shown);
}

raster::Bitmap CutArea(const raster::Bitmap& picture, int x, int y, int size) {
    // The square is filled with white first, so whatever the copy does not cover stays white.
    raster::Bitmap area(size, size, raster::kWhite);
    raster::BitBlt(area, 0, 0, size, size, picture, x, y, raster::RasterOp::Copy);
    return area;
}

}  // namespace qv::picture
