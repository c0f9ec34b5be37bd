#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/raster/RgbaImage.h"

namespace qv::picture {

// True when the bytes start with the PNG signature.
bool IsPng(std::span<const std::uint8_t> bytes);

struct PngInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // channels x bit depth, as the header declares
};

// The size and depth from the PNG header, without decoding.
std::optional<PngInfo> ReadPngInfo(std::span<const std::uint8_t> bytes);

// True when the PNG header declares more pixels than the limits allow, which is why ReadPngInfo
// refuses it.
bool PngBeyondLimits(std::span<const std::uint8_t> bytes);

// True when every chunk up to IEND fits in the bytes that follow its header. libpng allocates a
// chunk's claimed length before reading it, so a lying length must be caught first.
bool PngChunksFit(std::span<const std::uint8_t> bytes);

// Decodes a PNG-compressed icon entry or PNG file with its alpha, 16-bit samples rounded to 8 bits
// (v x 255 / 65535); gamma and colour profile chunks change no pixel. Nothing for damaged data or
// a size beyond the limits (checked before anything is allocated).
std::optional<raster::RgbaImage> DecodePngRgba(std::span<const std::uint8_t> bytes);

// Quick to write (a file read back at once: every row filtered by Sub, the fastest deflate) or
// small (a file kept: each row's filter chosen, a thorough deflate).
enum class PngCompression { Quick, Small };

// Filtered rows up to this many bytes are compressed in one buffer, the fastest way; larger
// pictures are compressed as they are filtered, in bounded memory.
inline constexpr std::size_t kPngWholeDataLimit = std::size_t{64} << 20;

// The bytes of an 8-bit RGBA PNG file of the picture (signature, IHDR, IDAT, IEND; the same bytes
// on every run); empty when it cannot be encoded.
std::string EncodePng(const raster::RgbaImage& image,
                      PngCompression compression = PngCompression::Quick,
                      std::size_t wholeDataLimit = kPngWholeDataLimit);

}  // namespace qv::picture
