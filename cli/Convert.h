#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture/PictureReader.h"
#include "common/raster/RgbaImage.h"

namespace qv::cli {

// What `convert` writes.
enum class OutputKind { Ico, Icns, Png, Bmp, Cur, Ani, Xcursor };

// A kind by its name ("ico", ...) or by a file's extension (letter case aside).
std::optional<OutputKind> KindNamed(std::string_view name);
std::optional<OutputKind> KindOfFile(const std::filesystem::path& file);
// The kinds that can be written yet: the cursor kinds come with the cursor work.
bool Writable(OutputKind kind);

// The sizes a kind takes: an icon 1 to 256, an Apple icon 16, 32, 64, 128, 256, 512 and 1024;
// none for the others.
bool SizeAllowed(OutputKind kind, int size);
// The sizes written when none are asked for, from the picture's longer side.
std::vector<int> DefaultSizes(OutputKind kind, int longerSide);

// The picture as a file of the kind: an icon set of the sizes, a PNG file of the picture, a
// 24-bit bitmap over white; nothing for a kind not written yet.
std::optional<std::string> EncodePicture(const raster::RgbaImage& pixels, OutputKind kind,
                                         const std::vector<int>& sizes);

struct ConvertRequest {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    std::optional<OutputKind> kind;  // else OUT's extension
    std::vector<int> sizes;          // empty: the kind's default
    bool force = false;
};

// Converts every input, several at once: one input to the file OUT (or into the folder OUT when
// it is one), several into the folder OUT (made when missing), each named after its input's
// stem. An existing file is never replaced without force, nor is an output written twice in one
// call. Failures go to err as "FILE: reason", and the others are still done. Returns the exit
// status: 0 when every input was done, 1 when any failed (or the folder cannot be written, before
// any work), 2 for a request that cannot be carried out as asked (its reason on err).
int Convert(const ConvertRequest& request, picture::PictureReaderPort& reader, std::FILE* err,
            std::FILE* progress);

}  // namespace qv::cli
