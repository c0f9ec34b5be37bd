/*
 * Carries out the convert subcommand, turning pictures into ico, icns, png or bmp files. Convert
 * first checks the request: the inputs and output are named, the kind comes from --to or from the
 * output's extension, the kind is writable, every size is allowed, and the target folder is
 * writable. It then maps each input to an output path and settles inputs that share an output.
 * RunBatch runs one item per input: ReadPictureFile, a choice of sizes, EncodePicture and an
 * atomic write. The failures are printed afterwards in input order.
 */
#include "cli/Convert.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

#include "cli/Batch.h"
#include "common/AtomicFile.h"
#include "common/picture/Fit.h"
#include "common/picture/Icns.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "common/picture/PictureFile.h"
#include "common/picture/PngEntry.h"

namespace qv::cli {

namespace fs = std::filesystem;

namespace {

struct KindName {
    OutputKind kind;
    const char* name;
};
// Names are lower case for KindNamed's comparison; cur, ani and xcursor are recognised here, but
// Writable refuses them.
constexpr KindName kKinds[] = {
    {OutputKind::Ico, "ico"},         {OutputKind::Icns, "icns"}, {OutputKind::Png, "png"},
    {OutputKind::Bmp, "bmp"},         {OutputKind::Cur, "cur"},   {OutputKind::Ani, "ani"},
    {OutputKind::Xcursor, "xcursor"},
};

// Gives "" for a kind missing from kKinds.
const char* NameOf(OutputKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) return k.name;
    }
    return "";
}

std::string Lower(std::string text) {
    // The unsigned char parameter keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void Say(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%s\n", line.c_str());
}

// Whether a folder can take new files: it exists (made when missing) and is writable.
bool FolderWritable(const fs::path& folder) {
    // The error_code overloads keep failures from throwing; a failed create shows up in the
    // is_directory and access checks.
    std::error_code error;
    fs::create_directories(folder, error);
    // W_OK | X_OK: creating entries in a folder needs both write and search permission.
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

// Case-insensitive: "PNG" and "png" both give OutputKind::Png.
std::optional<OutputKind> KindNamed(std::string_view name) {
    const std::string lower = Lower(std::string(name));
    for (const KindName& k : kKinds) {
        if (lower == k.name) return k.kind;
    }
    return std::nullopt;
}

std::optional<OutputKind> KindOfFile(const fs::path& file) {
    // extension() includes the dot, so ".ico" becomes "ico". No extension, or a lone ".", gives
    // nothing.
    const std::string extension = file.extension().string();
    if (extension.size() < 2) return std::nullopt;
    return KindNamed(std::string_view(extension).substr(1));
}

// These four are the kinds EncodePicture can encode.
bool Writable(OutputKind kind) {
    return kind == OutputKind::Ico || kind == OutputKind::Icns || kind == OutputKind::Png ||
           kind == OutputKind::Bmp;
}

// Every other kind allows no size, so --sizes with png or bmp ends with status 2.
bool SizeAllowed(OutputKind kind, int size) {
    if (kind == OutputKind::Ico) return size >= 1 && size <= 256;
    if (kind == OutputKind::Icns) {
        return std::find(picture::kIcnsSides.begin(), picture::kIcnsSides.end(), size) !=
               picture::kIcnsSides.end();
    }
    return false;
}

// Png and bmp get an empty list, which EncodePicture ignores for those kinds.
std::vector<int> DefaultSizes(OutputKind kind, int longerSide) {
    if (kind == OutputKind::Ico) return picture::IconSetSizes(longerSide);
    // A Mac takes every size from its icon, enlarged by whole factors where the picture is
    // smaller.
    if (kind == OutputKind::Icns) return {picture::kIcnsSides.begin(), picture::kIcnsSides.end()};
    return {};
}

std::optional<std::string> EncodePicture(const raster::RgbaImage& pixels, OutputKind kind,
                                         const std::vector<int>& sizes) {
    switch (kind) {
        case OutputKind::Ico: {
            // Largest first, as the icon writers put them.
            std::vector<int> sorted = sizes;
            // For example, --sizes 16,256,32 becomes 256, 32, 16.
            std::sort(sorted.begin(), sorted.end(), std::greater<>());
            return picture::EncodeIconSet(
                picture::FitCentred(picture::RgbaView::Of(pixels), sorted));
        }
        case OutputKind::Icns: {
            const std::vector<raster::RgbaImage> fitted =
                picture::FitCentred(picture::RgbaView::Of(pixels), sizes);
            std::vector<std::string> pngs;
            for (const raster::RgbaImage& entry : fitted)
                pngs.push_back(picture::EncodePng(entry, picture::PngCompression::Small));
            std::vector<picture::SidedPng> sided;
            // Pairs each side with the PNG at the same index, so the order of sizes is kept.
            for (std::size_t i = 0; i < sizes.size(); ++i)
                sided.push_back({sizes[i], pngs[i]});
            return picture::EncodeIcns(sided);
        }
        case OutputKind::Png:
            return picture::EncodePng(pixels, picture::PngCompression::Small);
        case OutputKind::Bmp:
            return picture::EncodeBitmap(picture::OverWhite(pixels));
        default:
            return std::nullopt;
    }
}

int Convert(const ConvertRequest& request, picture::PictureReaderPort& reader, std::FILE* err,
            std::FILE* progress) {
    if (request.inputs.empty() || request.output.empty()) {
        Say(err, "quorvell convert: name the pictures and the output (-o OUT)");
        return 2;
    }
    std::error_code error;
    // A missing output gives an error through the error_code, not an exception, and is then
    // treated as a file name.
    const bool intoFolder = request.inputs.size() > 1 || fs::is_directory(request.output, error);
    // A folder has no extension to go by, so writing into one needs --to; otherwise "-o b.ICO"
    // gives Ico.
    const std::optional<OutputKind> kind = request.kind ? request.kind
                                           : intoFolder ? std::nullopt
                                                        : KindOfFile(request.output);
    if (!kind) {
        Say(err, intoFolder ? "quorvell convert: --to is needed to write into a folder"
                            : "quorvell convert: --to is needed: " + request.output.string() +
                                  " names no kind of file");
        return 2;
    }
    if (!Writable(*kind)) {
        Say(err, std::string("quorvell convert: --to ") + NameOf(*kind) + ": not yet");
        return 2;
    }
    // For example, "--to ico --sizes 16,300" stops at 300 with status 2, before any work.
    for (const int size : request.sizes) {
        if (!SizeAllowed(*kind, size)) {
            Say(err, "quorvell convert: size " + std::to_string(size) + " is not one a " +
                         NameOf(*kind) + " file takes");
            return 2;
        }
    }
    // A bare output such as "out.ico" has an empty parent, so "." is checked.
    if (!FolderWritable(intoFolder                             ? request.output
                        : request.output.parent_path().empty() ? fs::path(".")
                                                               : request.output.parent_path())) {
        Say(err, (intoFolder ? request.output : request.output.parent_path()).string() +
                     ": the folder cannot be written");
        // Status 1, not 2: the command was well formed but cannot be carried out.
        return 1;
    }

    // Each output once: a second input of the same stem would replace the first's.
    std::vector<fs::path> outputs;
    std::map<fs::path, std::size_t> firstOf;
    for (const fs::path& input : request.inputs) {
        // "pics/cat.png" into folder "icons" gives "icons/cat.ico"; a single input writes OUT as
        // given.
        fs::path output = intoFolder ? request.output / input.stem() : request.output;
        if (intoFolder) output += std::string(".") + NameOf(*kind);
        outputs.push_back(output);
    }
    // Without force a later input of the same output fails; with it, the last one is written
    // (the earlier are left out, so that every run gives the same file).
    std::vector<std::string> clashes(request.inputs.size());
    std::vector<bool> replaced(request.inputs.size(), false);
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // first is false when an earlier input already maps to this output.
        const auto [at, first] = firstOf.try_emplace(outputs[i], i);
        if (first) continue;
        if (request.force) {
            // Only the last input is written: for a/x.png, b/x.png and c/x.png, items 0 and 1 are
            // marked replaced and item 2 writes.
            replaced[at->second] = true;
            at->second = i;
        } else {
            // The first input still writes; each later one fails and names it.
            clashes[i] = outputs[i].string() + ": written from " +
                         request.inputs[at->second].string() + " already (use --force)";
        }
    }
    const std::vector<std::string> failures = RunBatch(
        request.inputs.size(),
        [&](std::size_t i) -> std::string {
            if (!clashes[i].empty()) return clashes[i];
            // A replaced item counts as done without reading or writing anything.
            if (replaced[i]) return {};
            const fs::path& output = outputs[i];
            std::error_code exists;
            // symlink_status makes a link at the output count as existing, even one whose target
            // is missing.
            if (!request.force && fs::exists(fs::symlink_status(output, exists)))
                return output.string() + ": exists already (use --force to replace it)";
            picture::PictureFileRead read =
                picture::ReadPictureFile(request.inputs[i], reader, true);
            if (!read.pixels) {
                return request.inputs[i].string() + ": " + picture::RefusalReason(read.refusal);
            }
            const raster::RgbaImage& pixels = *read.pixels;
            // For example, a 48 x 32 picture written as ico gets IconSetSizes(48).
            const std::vector<int> sizes =
                request.sizes.empty()
                    ? DefaultSizes(*kind, std::max(pixels.Width(), pixels.Height()))
                    : request.sizes;
            const std::optional<std::string> bytes = EncodePicture(pixels, *kind, sizes);
            // An encoding refusal and a failed write give the same message.
            if (!bytes || !WriteFileAtomically(output, *bytes))
                return output.string() + ": could not be written";
            return {};
        },
        progress);
    // Printed only after every item has finished, in the order of the inputs; any failure makes
    // the status 1.
    int status = 0;
    for (const std::string& failure : failures) {
        if (failure.empty()) continue;
        Say(err, failure);
        status = 1;
    }
    return status;
}

}  // namespace qv::cli
