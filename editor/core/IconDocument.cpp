#include "editor/core/IconDocument.h"

#include <utility>

namespace qv::editor {

bool Editable(const picture::IconFileEntry& entry) {
    return !entry.damaged && entry.pixels.Width() > 0 && entry.pixels.Height() > 0 &&
           entry.pixels.Width() <= kLargestEditedSide &&
           entry.pixels.Height() <= kLargestEditedSide;
}

IconDocument ClassicDocument(raster::Bitmap image) {
    IconDocument document;
    picture::IconFileEntry entry;
    entry.width = image.Width();
    entry.height = image.Height();
    entry.pixels = picture::RgbaImage(std::move(image));
    document.file.entries.push_back(std::move(entry));
    return document;
}

std::optional<IconDocument> ModernDocument(picture::IconFile file) {
    const int first = FirstCurrentEntry(file);
    if (first < 0) return std::nullopt;
    IconDocument document;
    document.file = std::move(file);
    document.current = first;
    document.classic = false;
    return document;
}

int FirstCurrentEntry(const picture::IconFile& file) {
    int best = -1, bestDepth = -1, first = -1;
    for (int i = 0; i < static_cast<int>(file.entries.size()); ++i) {
        const picture::IconFileEntry& entry = file.entries[static_cast<std::size_t>(i)];
        if (!Editable(entry)) continue;
        if (first < 0) first = i;
        const int depth = entry.png ? 32 : entry.bits;
        if (entry.width == 32 && entry.height == 32 && depth > bestDepth) {
            best = i;
            bestDepth = depth;
        }
    }
    return best >= 0 ? best : first;
}

int NextEntry(const IconDocument& document, int step) {
    const int count = static_cast<int>(document.file.entries.size());
    for (int i = document.current + step; i >= 0 && i < count; i += step) {
        if (Editable(document.file.entries[static_cast<std::size_t>(i)])) return i;
    }
    return document.current;
}

std::string EntryLabel(const picture::IconFileEntry& entry) {
    std::string label = std::to_string(entry.width) + " x " + std::to_string(entry.height) + " · ";
    if (entry.damaged) return label + "damaged";
    if (entry.png) return label + "PNG";
    return label + std::to_string(entry.bits) + "-bit";
}

}  // namespace qv::editor
