/*
 * Prints a tab-separated description of each file's pictures. A regular file that reads as an icon
 * or cursor container gives one line per entry; anything else falls back to the general picture
 * reader and gives a single line with index 0. Line is the only formatter, so every row has the
 * same nine columns. A file that cannot be read is reported on err and sets the status to 1, but
 * the loop still goes on to the remaining files.
 */
#include "cli/Info.h"

#include <string>
#include <system_error>

#include "common/picture/IconFile.h"
#include "common/picture/PictureFile.h"

namespace qv::cli {

namespace {

namespace fs = std::filesystem;

// Frame is always written as 0 and duration as "-", since nothing here reads animation.
void Line(std::FILE* out, const fs::path& file, const char* kind, std::size_t index, int width,
          int height, const std::string& depth, const std::string& hotspot) {
    std::fprintf(out, "%s\t%s\t%zu\t%d\t%d\t%s\t%s\t0\t-\n", file.c_str(), kind, index, width,
                 height, depth.c_str(), hotspot.c_str());
}

}  // namespace

int Info(const std::vector<fs::path>& files, picture::PictureReaderPort& reader, std::FILE* out,
         std::FILE* err) {
    int status = 0;
    for (const fs::path& file : files) {
        std::error_code error;
        // When the path is no regular file, or the check itself fails, the icon reader is skipped
        // and ReadPictureFile gives the reason for the refusal.
        const std::optional<picture::IconFile> icon =
            fs::is_regular_file(file, error) ? picture::ReadIconFileAt(file) : std::nullopt;
        if (icon) {
            const bool cursor = icon->kind == picture::IconKind::Cursor && !icon->pngFile;
            // A file read as PNG is labelled "png" whatever its IconKind, and so it never gets a
            // hotspot.
            const char* kind = icon->pngFile ? "png" : cursor ? "cursor" : "icon";
            for (std::size_t i = 0; i < icon->entries.size(); ++i) {
                const picture::IconFileEntry& entry = icon->entries[i];
                // Damage is checked first, so a damaged PNG entry shows "damaged" rather than
                // "png".
                const std::string depth = entry.damaged ? "damaged"
                                          : entry.png   ? "png"
                                                        : std::to_string(entry.bits);
                const std::string hotspot =
                    cursor ? std::to_string(entry.hotspotX) + "," + std::to_string(entry.hotspotY)
                           : "-";
                const picture::EntrySize size = picture::ShownSize(entry);
                Line(out, file, kind, i, size.width, size.height, depth, hotspot);
            }
            continue;
        }
        const picture::PictureFileRead read = picture::ReadPictureFile(file, reader, true);
        // Without pixels, the refusal's reason goes to err and the status becomes 1, but the
        // remaining files are still read.
        if (!read.pixels) {
            std::fprintf(err, "%s: %s\n", file.c_str(),
                         picture::RefusalReason(read.refusal).c_str());
            status = 1;
            continue;
        }
        Line(out, file, "picture", 0, read.pixels->Width(), read.pixels->Height(), "-", "-");
    }
    return status;
}

}  // namespace qv::cli
