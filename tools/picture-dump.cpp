// picture-dump: what the suite reads from a picture file, and what it would save from it.
//
//   picture-dump FILE [--editor OUT.png] [--picture OUT.png] [--area X Y]
//                     [--icon OUT.ico] [--bitmap OUT.bmp]
//   picture-dump FILE --icon-set OUT.ico
//   picture-dump FILE --resave OUT.ico [--change N]
//   picture-dump FILE --app-icons FOLDER --name NAME
//   picture-dump FILE --icns-png OUT.png
//
// Prints "kind: N" and one line per icon entry. Exit status: 0 for a bitmap or an icon, 1 for
// anything else (at once for what is no regular file, a FIFO or a device), 2 for wrong
// arguments, 3 when an output file or standard output could not be written.
// --icon-set writes the whole picture (a bitmap, a PNG file, or the icon entry the converter
// takes) fitted into every standard size up to its longer side, with its alpha; it prints
// nothing and exits with 1 when the file is none of those.
// --resave reads an icon, cursor or PNG file whole and writes it back as the editor saves it,
// entry N (from 0) marked changed; it prints one line per entry and exits with 1 when the file is
// none of those, 2 when there is no entry N.
// --app-icons writes the icon files of every platform made of the same picture into FOLDER; it
// prints why and exits with 1 when they are refused or the file is none of those.
// --icns-png writes the largest PNG entry of an .icns file as it is stored; it prints why and
// exits with 1 when there is none.
#include <png.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/AtomicFile.h"
#include "common/picture/AppIcons.h"
#include "common/picture/Icns.h"
#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"

namespace {

using qv::picture::LargestEntryFirst;
using qv::picture::Picture;
using qv::raster::Bitmap;

struct Options {
    std::string file;
    std::string editorPng, picturePng, icon, bitmap, iconSet, resave, appIcons, name, icnsPng;
    std::optional<std::pair<int, int>> area;
    std::optional<int> change;
};

int Usage() {
    std::fputs(
        "usage: picture-dump FILE [--editor OUT.png] [--picture OUT.png] [--area X Y]\n"
        "                         [--icon OUT.ico] [--bitmap OUT.bmp]\n"
        "       picture-dump FILE --icon-set OUT.ico\n"
        "       picture-dump FILE --resave OUT.ico [--change N]\n"
        "       picture-dump FILE --app-icons FOLDER --name NAME\n"
        "       picture-dump FILE --icns-png OUT.png\n",
        stderr);
    return 2;
}

bool ParseInt(const char* text, int& value) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::optional<Options> Parse(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--editor") {
            if (!value(options.editorPng)) return std::nullopt;
        } else if (arg == "--picture") {
            if (!value(options.picturePng)) return std::nullopt;
        } else if (arg == "--icon") {
            if (!value(options.icon)) return std::nullopt;
        } else if (arg == "--icon-set") {
            if (!value(options.iconSet)) return std::nullopt;
        } else if (arg == "--resave") {
            if (!value(options.resave)) return std::nullopt;
        } else if (arg == "--app-icons") {
            if (!value(options.appIcons)) return std::nullopt;
        } else if (arg == "--name") {
            if (!value(options.name)) return std::nullopt;
        } else if (arg == "--icns-png") {
            if (!value(options.icnsPng)) return std::nullopt;
        } else if (arg == "--change") {
            int n = 0;
            if (i + 1 >= argc || !ParseInt(argv[++i], n)) return std::nullopt;
            options.change = n;
        } else if (arg == "--bitmap") {
            if (!value(options.bitmap)) return std::nullopt;
        } else if (arg == "--area") {
            int x = 0, y = 0;
            if (i + 2 >= argc || !ParseInt(argv[i + 1], x) || !ParseInt(argv[i + 2], y)) {
                return std::nullopt;
            }
            options.area = {x, y};
            i += 2;
        } else if (arg.rfind("--", 0) == 0 || !options.file.empty()) {
            return std::nullopt;
        } else {
            options.file = arg;
        }
    }
    if (options.file.empty()) return std::nullopt;
    const bool others = !options.editorPng.empty() || !options.picturePng.empty() ||
                        !options.icon.empty() || !options.bitmap.empty() || options.area;
    // One of the writes of a whole file at a time, or the others.
    const int wholes = !options.iconSet.empty() + !options.resave.empty() +
                       !options.appIcons.empty() + !options.icnsPng.empty();
    if (wholes > 1 || (wholes == 1 && others)) return std::nullopt;
    if (options.change && options.resave.empty()) return std::nullopt;
    if (options.appIcons.empty() != options.name.empty()) return std::nullopt;
    return options;
}

bool WritePng(const std::string& file, const Bitmap& bitmap) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_BGRA;  // our pixels' byte order in memory, alpha always 255
    return png_image_write_to_file(&image, file.c_str(), 0, bitmap.Data(),
                                   static_cast<png_int_32>(bitmap.BytesPerLine()), nullptr) != 0;
}

int WriteIconSet(const Options& options) {
    const qv::picture::FileSource source(options.file);
    if (!source.IsOpen()) return 1;
    const auto entries = qv::picture::IconSetOfFile(source);
    if (!entries) return 1;
    if (!qv::picture::WriteIconSetFile(options.iconSet, *entries)) {
        std::fputs("picture-dump: the icon set could not be written\n", stderr);
        return 3;
    }
    return 0;
}

int Resave(const Options& options) {
    auto file = qv::picture::ReadIconFileAt(options.file);
    if (!file) return 1;
    if (options.change) {
        if (*options.change < 0 || *options.change >= static_cast<int>(file->entries.size())) {
            return Usage();
        }
        file->entries[static_cast<std::size_t>(*options.change)].MarkChanged();
    }
    for (const auto& entry : file->entries) {
        std::printf("%dx%d bits=%d %s%s hotspot=%d,%d\n", entry.width, entry.height, entry.bits,
                    entry.png ? "png" : "bmp", entry.damaged ? " damaged" : "", entry.hotspotX,
                    entry.hotspotY);
    }
    // Written as the kind its name says, as the editor writes it.
    qv::picture::TakeSavedKind(*file, qv::picture::SavedKindOf(options.resave));
    if (!qv::WriteFileAtomically(options.resave, qv::picture::EncodeIconFile(*file))) {
        std::fputs("picture-dump: the file could not be written\n", stderr);
        return 3;
    }
    return 0;
}

int WriteAppIcons(const Options& options) {
    const qv::picture::FileSource source(options.file);
    if (!source.IsOpen()) return 1;
    const auto picture = qv::picture::LoadRgbaPicture(source, LargestEntryFirst);
    if (!picture) return 1;
    const qv::picture::AppIcons icons = qv::picture::MakeAppIcons(
        qv::picture::RgbaView::Of(picture->pixels, picture->opaque), {.name = options.name});
    if (!icons.refusal.empty()) {
        std::printf("%s\n", icons.refusal.c_str());
        return 1;
    }
    for (const qv::picture::AppIconFile& file : icons.files) {
        const std::filesystem::path path = std::filesystem::path(options.appIcons) / file.path;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error || !qv::WriteFileAtomically(path, file.bytes)) {
            std::fprintf(stderr, "picture-dump: %s could not be written\n", path.c_str());
            return 3;
        }
    }
    return 0;
}

int WriteIcnsPng(const Options& options) {
    const qv::picture::FileSource source(options.file);
    const auto bytes = source.ReadVector(0, static_cast<std::size_t>(source.Size()));
    const qv::picture::IcnsPngRead read = qv::picture::LargestIcnsPng(bytes);
    if (!read.entry) {
        std::printf("refused: %d\n", static_cast<int>(read.refusal));
        return 1;
    }
    std::printf("%dx%d\n", read.entry->width, read.entry->height);
    const std::string png(read.entry->png.begin(), read.entry->png.end());
    if (!qv::WriteFileAtomically(options.icnsPng, png)) {
        std::fputs("picture-dump: the PNG file could not be written\n", stderr);
        return 3;
    }
    return 0;
}

// Everything but the checks of the input and of standard output.
int Run(const Options& options) {
    if (!options.iconSet.empty()) return WriteIconSet(options);
    if (!options.resave.empty()) return Resave(options);
    if (!options.appIcons.empty()) return WriteAppIcons(options);
    if (!options.icnsPng.empty()) return WriteIcnsPng(options);

    // The editor and the converter may take different entries of an icon.
    const bool converterView = !options.picturePng.empty() || options.area.has_value();
    const bool editorView = !options.editorPng.empty() || !converterView ||
                            (!options.area && (!options.icon.empty() || !options.bitmap.empty()));
    std::optional<Picture> editor, converter;
    if (editorView) editor = qv::picture::LoadPicture(options.file, qv::editor::EditorEntryFirst);
    if (converterView) converter = qv::picture::LoadPicture(options.file, LargestEntryFirst);
    const Picture& any = editor ? *editor : *converter;

    std::printf("kind: %d\n", static_cast<int>(any.kind));
    for (const auto& entry : any.entries) {
        std::printf("%dx%d bits=%d %s\n", entry.width, entry.height, entry.bits,
                    entry.png ? "png" : "bmp");
    }
    if (any.kind == qv::picture::PictureKind::None) return 1;

    bool written = true;
    if (!options.editorPng.empty()) {
        written &= WritePng(options.editorPng, qv::editor::EditorImage(editor->image));
    }
    if (!options.picturePng.empty()) written &= WritePng(options.picturePng, converter->image);
    if (!options.icon.empty() || !options.bitmap.empty()) {
        const Bitmap area =
            options.area
                ? qv::picture::CutArea(converter->image, options.area->first, options.area->second)
                : qv::editor::EditorImage(editor->image);
        if (!options.icon.empty()) {
            written &= qv::picture::WriteIconFile(options.icon, qv::picture::ClassicIcon(area));
        }
        if (!options.bitmap.empty()) written &= qv::picture::WriteBitmapFile(options.bitmap, area);
    }
    if (!written) {
        std::fputs("picture-dump: an output file could not be written\n", stderr);
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto options = Parse(argc, argv);
    if (!options) return Usage();
    // A reader gone from standard output or an output pipe is a failed write (status 3), not
    // the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Only a regular file is read, told before it is opened: a FIFO without a writer would hold
    // the open, and a device has no end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(options->file, error)) {
        std::fprintf(stderr, "picture-dump: %s: not a regular file\n", options->file.c_str());
        return 1;
    }
    const int status = Run(*options);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("picture-dump: the output could not be written\n", stderr);
        return 3;
    }
    return status;
}
