#include "thumbnailer/Thumbnailer.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "common/AtomicFile.h"
#include "common/picture/Fit.h"
#include "common/picture/IcoReader.h"
#include "common/picture/Limits.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"

namespace qv::thumbnailer {

namespace {

// The usage on the stream given, returning the status: 0 when asked for, 2 after wrong arguments.
int Usage(std::FILE* stream, int status) {
    std::fprintf(stream,
                 "usage: quorvell-thumbnailer -s SIZE INPUT OUTPUT\n"
                 "  writes OUTPUT, a PNG of the largest picture of the icon or cursor "
                 "INPUT,\n  fitted into SIZE x SIZE pixels (1 to %d)\n",
                 kMaxThumbnailSize);
    return status;
}
int Usage() {
    return Usage(stderr, 2);
}

// The largest entry of an icon or cursor file, or the picture of a PNG file, which many
// favicons are under an icon's name; within the size of the largest icon entries either way.
std::optional<raster::RgbaImage> IconPicture(const picture::ByteSource& source) {
    if (picture::LooksLikeIco(source)) {
        auto chosen = picture::DecodePreferredEntry(source, picture::ReadIconEntries(source),
                                                    picture::LargestEntryFirst);
        if (!chosen) return std::nullopt;
        return std::move(chosen->pixels);
    }
    const auto header = source.ReadVector(0, 32);
    const auto info = picture::ReadPngInfo(header);
    if (!info || info->width > picture::kMaxIconSide || info->height > picture::kMaxIconSide) {
        return std::nullopt;
    }
    return picture::ReadPngFile(source);
}

}  // namespace

std::optional<raster::RgbaImage> MakeThumbnail(const picture::ByteSource& source, int size) {
    const auto pixels = IconPicture(source);
    if (!pixels) return std::nullopt;
    return picture::Fit(*pixels, size);
}

int RunThumbnailer(int argc, const char* const argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) return Usage(stdout, 0);
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0) return Usage();
    const char* sizeText = argv[2];
    const char* sizeEnd = sizeText + std::strlen(sizeText);
    int size = 0;
    const auto parsed = std::from_chars(sizeText, sizeEnd, size);
    if (parsed.ec != std::errc() || parsed.ptr != sizeEnd || size < 1 || size > kMaxThumbnailSize) {
        return Usage();
    }
    const char* input = argv[3];
    const char* output = argv[4];
    // A reader gone from an output pipe is a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Only a regular file is read, told before it is opened: a FIFO without a writer would hold
    // the open, and a device has no end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(input, error)) {
        std::fprintf(stderr, "quorvell-thumbnailer: %s: not a regular file\n", input);
        return 1;
    }

    const picture::FileSource source(input);
    const auto thumbnail = source.IsOpen() ? MakeThumbnail(source, size) : std::nullopt;
    if (!thumbnail) {
        std::fprintf(stderr, "quorvell-thumbnailer: %s: not a readable icon or cursor\n", input);
        return 1;
    }
    const std::string png = picture::EncodePng(*thumbnail);
    // The file manager reads the thumbnail at once and keeps its own copy.
    if (png.empty() || !WriteFileInPlaceIfEmpty(output, png, Flush::No)) {
        std::fprintf(stderr, "quorvell-thumbnailer: %s: could not be written\n", output);
        return 3;
    }
    return 0;
}

}  // namespace qv::thumbnailer
