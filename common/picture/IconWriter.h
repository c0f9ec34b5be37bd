#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/raster/Bitmap.h"
#include "common/raster/RgbaImage.h"

namespace qv::picture {

// An icon as the platform holds it: a colour part and an AND mask (1 = transparent or
// inverting), both top row first.
struct Icon {
    raster::Bitmap colour;
    std::vector<std::uint8_t> mask;

    // The icon drawn over white, the way it shows on screen.
    raster::Bitmap OverWhite() const;
};

// The classic icon of a 32 x 32 image, white being the mask colour: every pixel that is exactly
// white becomes transparent (mask 1, colour black), every other pixel stays opaque with its
// colour. An image of another size is taken at the top-left corner over white.
Icon ClassicIcon(const raster::Bitmap& image);

// The bytes of a .ico file with the one icon: the colour bitmap at the smallest depth that keeps
// every colour exactly (4 or 8 bits with the icon's own palette, else 24), and the 1-bit mask.
std::string EncodeIcon(const Icon& icon);

// The bytes of a .ico file with the classic icon of an image, as both programs save one.
std::string EncodeClassicIcon(const raster::Bitmap& image);

// The bytes of a 24-bit .bmp file.
std::string EncodeBitmap(const raster::Bitmap& bitmap);

// The standard sizes of an icon set (16, 24, 32, 48, 64, 128, 256) up to a picture's longer
// side; 16 for a smaller picture.
std::vector<int> IconSetSizes(int longerSide);

// The bytes of a .ico file of square pictures with their alpha, in the order given: 32-bit
// entries whose AND mask is set where alpha is 0, those of 256 pixels PNG-compressed.
std::string EncodeIconSet(std::span<const raster::RgbaImage> entries);

// The same with the PNG data of those entries given by png, so that files written together can
// share it; empty PNG data refuses the set.
std::string EncodeIconSet(std::span<const raster::RgbaImage> entries,
                          const std::function<std::string(const raster::RgbaImage&)>& png);

// The pieces of an icon or cursor file, for every writer of one.

// The file's header: type 1 for an icon, 2 for a cursor.
void PutIconDirectory(std::string& out, std::size_t count, int type = 1);

// The colour count a directory entry gives a depth: that of its palette below 8 bits, else 0.
int DirectoryColours(int bits);

// A directory entry. Sides of 256 and more are stored as 0; planesOrX and bitsOrY are an icon's
// planes and bit count, a cursor's hotspot.
void PutDirectoryEntry(std::string& out, int width, int height, int colours, int planesOrX,
                       int bitsOrY, std::uint32_t bytes, std::uint32_t offset);

// The last two fields of a directory entry: the data's length and where it starts.
void PutDirectoryPlace(std::string& out, std::uint32_t bytes, std::uint32_t offset);

// The data of a bitmap entry of 1, 2, 4, 8, 16, 24 or 32 bits: header, palette, colours and the
// AND mask, set where alpha is 0. Below 32 bits the alpha is dropped and each pixel keeps its
// colour, so a masked colour other than black inverts the screen; 16 bits round each channel
// to 5 bits. palette (8 bits and fewer) holds every colour of the pixels, at most 2^bits.
std::string EncodeBitmapEntry(const raster::RgbaImage& pixels, int bits,
                              std::span<const raster::Pixel> palette = {});

// Write through a temporary file renamed over the target; false when the file could not be
// written (the old file, if any, stays whole).
bool WriteIconFile(const std::filesystem::path& file, const Icon& icon);
bool WriteBitmapFile(const std::filesystem::path& file, const raster::Bitmap& bitmap);
bool WriteIconSetFile(const std::filesystem::path& file,
                      std::span<const raster::RgbaImage> entries);

}  // namespace qv::picture
