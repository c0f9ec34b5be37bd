#include "thumbnailer/Thumbnailer.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/AtomicFile.h"
#include "common/picture/Fit.h"
#include "common/picture/IcoReader.h"
#include "common/picture/PngEntry.h"

namespace qv::thumbnailer {

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: quorvell-thumbnailer -s SIZE INPUT OUTPUT\n"
                 "  writes OUTPUT, a PNG of the largest picture of the icon or cursor "
                 "INPUT,\n  fitted into SIZE x SIZE pixels (1 to %d)\n",
                 kMaxThumbnailSize);
    return 2;
}

}  // namespace

std::optional<picture::RgbaImage> MakeThumbnail(const picture::ByteSource& source, int size) {
    const auto chosen = picture::DecodePreferredEntry(source, picture::ReadIconEntries(source),
                                                      picture::EntryRule::Converter);
    if (!chosen) return std::nullopt;
    return picture::Fit(chosen->pixels, size);
}

int RunThumbnailer(int argc, const char* const argv[]) {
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
