/*
 * Opens a file as an icon document, or says in one sentence why it cannot be opened. ReadDocument
 * tries the whole-file icon reader first and makes a classic document when IsClassic accepts the
 * file, a modern one otherwise. When the reader refuses the file, it falls back to the picture
 * loader. When nothing opens, WhyNotRead inspects the file's first bytes for the reason.
 * HotspotsOutside lists a cursor's entries whose hotspot lies outside them, and SaveFiltersOf
 * picks the save dialog's filters and extension from the document's kind.
 */
#include "editor/documents/DocumentFiles.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/picture/IconFile.h"
#include "common/picture/Limits.h"
#include "common/picture/Picture.h"
#include "editor/core/EditorPicture.h"

namespace qv::editor {

namespace {

namespace fs = std::filesystem;

// A classic document of a file the classic rules keep whole: its entry drawn over white (no pixel
// of it inverts), and the bytes it came from.
IconDocument ClassicOf(picture::IconFile file) {
    // Only the first entry is drawn.
    const raster::RgbaImage& pixels = file.entries[0].pixels;
    raster::Bitmap image(pixels.Width(), pixels.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const raster::RgbaPixel p = pixels.At(x, y);
            // A fully transparent pixel becomes white. Every other pixel is made opaque, so
            // partial transparency is dropped.
            image.At(x, y) = raster::Alpha(p) == 0 ? raster::kWhite : p | raster::kOpaqueBits;
        }
    }
    IconDocument document = ClassicDocument(std::move(image));
    document.Current().kept = std::move(file.entries[0].kept);
    // With the entry's bytes and the original file kept, saving unchanged writes the same file.
    document.file.original = std::move(file.original);
    return document;
}

// Why a file that is not a document is none, from what it starts with.
std::string WhyNotRead(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return "There is no such file.";
    if (fs::is_directory(status)) return "It is a folder.";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "It cannot be read.";
    // Six bytes cover the icon header: the reserved, type and count words.
    std::array<char, 6> head{};
    in.read(head.data(), head.size());
    if (in.gcount() == 0) return "It is empty.";
    if (head[0] == 'B' && head[1] == 'M') return "It is a bitmap, not an icon.";
    if (head[0] == '\x89' && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') {
        return "It is a PNG picture that is damaged or larger than " +
               std::to_string(picture::kMaxIconSide) + " pixels a side.";
    }
    // The header is two zero bytes, a type of 1 (icon) or 2 (cursor) stored low byte first, and a
    // count that is not zero.
    const bool iconHeader = head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) &&
                            head[3] == 0 && (head[4] != 0 || head[5] != 0);
    if (!iconHeader) return "It is not an icon, a cursor or a PNG picture.";
    // Reaching this point with a file the reader accepts means ModernDocument refused it.
    if (picture::ReadIconFileAt(path)) {
        return "None of its entries can be edited: each is damaged or larger than " +
               std::to_string(kLargestEditedSide) + " pixels a side.";
    }
    return "It is damaged: its list of entries is cut short, or it is larger than any icon.";
}

}  // namespace

DocumentRead ReadDocument(const std::string& path) {
    std::optional<picture::IconFile> file = picture::ReadIconFileAt(path);
    if (file && picture::IsClassic(*file)) return {ClassicOf(std::move(*file)), {}};
    if (file) {
        // When no modern document can be made, the call falls through to the reason.
        std::optional<IconDocument> modern = ModernDocument(std::move(*file));
        if (modern) return {std::move(modern), {}};
    } else {
        // An icon the whole-file reader refuses may still show its picture, as it always has.
        picture::Picture test = picture::LoadPicture(path, EditorEntryFirst);
        if (test.kind == picture::PictureKind::Icon)
            return {ClassicDocument(EditorImage(test.image)), {}};
    }
    return {std::nullopt, WhyNotRead(path)};
}

std::string HotspotsOutside(const IconDocument& document, bool changedOnly) {
    std::string lines;
    if (!document.Cursor()) return lines;
    for (const picture::IconFileEntry& entry : document.file.entries) {
        if (entry.HotspotInside() || (changedOnly && !entry.Changed())) continue;
        // Lines are separated by "\r", with none before the first.
        lines += std::string(lines.empty() ? "" : "\r") + std::to_string(entry.width) + " x " +
                 std::to_string(entry.height) + " at " + std::to_string(entry.hotspotX) + ", " +
                 std::to_string(entry.hotspotY);
    }
    return lines;
}

SaveFilters SaveFiltersOf(const IconDocument& document) {
    constexpr const char* kIcon = "Icon Files (*.ico)|*.ico";
    constexpr const char* kCursor = "Cursor Files (*.cur)|*.cur";
    // The leading bar lets this part be added to the end of a filter.
    constexpr const char* kPng = "|PNG Files (*.png)|*.png";
    if (document.classic) return {kIcon, "ICO"};
    // For example, a cursor gives "Cursor Files (*.cur)|*.cur|Icon Files (*.ico)|*.ico" with the
    // extension "CUR".
    if (document.Cursor()) return {std::string(kCursor) + "|" + kIcon, "CUR"};
    return {std::string(kIcon) + "|" + kCursor + (picture::HoldsAsPng(document.file) ? kPng : ""),
            "ICO"};
}

}  // namespace qv::editor
