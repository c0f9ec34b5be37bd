/*
 * Runs the app-icons command. It checks the target folder, reads the picture, builds every
 * requested platform's files in memory, writes them, and then prints the web link lines. Each step
 * that fails reports on err and returns 1 before the next step begins. So nothing is written
 * unless the picture was read and every icon was encoded, and the links are printed only when the
 * write reports Done.
 */
#include "cli/PlatformIcons.h"

#include <unistd.h>

#include <new>
#include <system_error>

#include "common/picture/PictureFile.h"

namespace qv::cli {

int WritePlatformIcons(const PlatformIconsRequest& request, picture::PictureReaderPort& reader,
                       std::FILE* out, std::FILE* err) {
    std::error_code error;
    // This error is not consulted. The is_directory and access checks that follow catch both a
    // failed creation and an existing folder that cannot be written into; X_OK is needed to create
    // entries inside a folder.
    std::filesystem::create_directories(request.folder, error);
    if (!std::filesystem::is_directory(request.folder, error) ||
        ::access(request.folder.c_str(), W_OK | X_OK) != 0) {
        std::fprintf(err, "%s: the folder cannot be written\n", request.folder.c_str());
        return 1;
    }
    const picture::PictureFileRead read = picture::ReadPictureFile(request.picture, reader, true);
    if (!read.pixels) {
        std::fprintf(err, "%s: %s\n", request.picture.c_str(),
                     picture::RefusalReason(read.refusal).c_str());
        return 1;
    }
    // A drawing is carried as it is where a platform takes one.
    const std::optional<std::string> svg = picture::SvgDocumentOf(request.picture);
    picture::AppIcons icons;
    // Building holds every fitted size and its PNG data in memory, so an allocation failure
    // becomes the usual out-of-memory refusal.
    try {
        icons = picture::MakeAppIcons(
            picture::RgbaView::Of(*read.pixels),
            {request.name, request.platforms, svg ? *svg : "", request.background});
    } catch (const std::bad_alloc&) {
        icons.refusal = picture::RefusalReason(picture::Refusal::OutOfMemory);
    }
    if (!icons.refusal.empty()) {
        std::fprintf(err, "%s: %s\n", request.picture.c_str(), icons.refusal.c_str());
        return 1;
    }
    const picture::AppIconsWritten written =
        picture::WriteAppIcons(request.folder, icons, request.force);
    // This list is filled only without force; in that case WriteAppIcons has written nothing.
    for (const std::filesystem::path& there : written.existing)
        std::fprintf(err, "%s: exists already (use --force to replace it)\n", there.c_str());
    if (written.failed) std::fprintf(err, "%s: could not be written\n", written.failed->c_str());
    if (!written.Done()) return 1;
    std::fputs(icons.links.c_str(), out);
    return 0;
}

}  // namespace qv::cli
