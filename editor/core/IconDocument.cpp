/*
 * Builds and inspects icon documents: classic ones from a single bitmap, and modern ones from a
 * whole icon file or from typed sizes. It also picks which entry is current. Editable gates every
 * choice of current entry, so FirstCurrentEntry, NextEntry and ModernDocument never move the
 * document onto a damaged, empty or oversized entry. ParseIconSizes turns the New Icon Set text
 * into the sizes NewIconSetDocument takes, and EntryLabel and WhyNotEditable give the entry strip
 * its text.
 */
#include "editor/core/IconDocument.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

namespace qv::editor {

bool Editable(const picture::IconFileEntry& entry) {
    // A zero or negative side counts as not editable, as does a side over kLargestEditedSide in
    // either direction.
    return !entry.damaged && entry.pixels.Width() > 0 && entry.pixels.Height() > 0 &&
           entry.pixels.Width() <= kLargestEditedSide &&
           entry.pixels.Height() <= kLargestEditedSide;
}

std::string WhyNotEditable(const picture::IconFileEntry& entry) {
    if (Editable(entry)) return {};
    // Non-positive sizes share the damaged wording; only a readable but oversized entry reaches
    // the second message.
    if (entry.damaged || entry.pixels.Width() <= 0 || entry.pixels.Height() <= 0)
        return "Damaged: its pixels cannot be read. It is saved as it was read.";
    return "Larger than " + std::to_string(kLargestEditedSide) +
           " pixels a side: it cannot be edited. It is saved as it was read.";
}

IconDocument ClassicDocument(raster::Bitmap image) {
    IconDocument document;
    picture::IconFileEntry entry;
    entry.width = image.Width();
    entry.height = image.Height();
    // The document keeps current 0 and classic true from its defaults, so it is classic with this
    // one entry current.
    entry.pixels = raster::RgbaImage(std::move(image));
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

IconDocument NewIconSetDocument(std::vector<int> sizes, bool cursor) {
    // Sorting largest first makes the default current entry 0 the largest: sizes 16, 48, 32 become
    // entries 48, 32, 16.
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    IconDocument document;
    document.classic = false;
    document.file.kind = cursor ? picture::IconKind::Cursor : picture::IconKind::Icon;
    for (const int side : sizes) {
        picture::IconFileEntry entry;
        entry.SetPixels(raster::RgbaImage(side, side, 0));
        // Only the 256 side is stored as PNG; every other entry is a 32-bit bitmap.
        entry.png = side == 256;
        entry.bits = 32;
        document.file.entries.push_back(std::move(entry));
    }
    return document;
}

std::optional<std::vector<int>> ParseIconSizes(const std::string& text) {
    std::vector<int> sizes;
    std::size_t at = 0;
    while (at < text.size()) {
        // Commas and spaces only separate, and runs of them, or leading and trailing ones, are
        // skipped: "16,,32 " gives 16 and 32.
        if (text[at] == ',' || text[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0)
            ++end;
        // Any other character leaves the digit run empty and rejects the whole text. A run of more
        // than three digits is rejected before stoi, which also keeps stoi from overflowing.
        if (end == at || end - at > 3) return std::nullopt;
        const int side = std::stoi(text.substr(at, end - at));
        // A value outside 1 to kLargestNewSide, or a repeat, fails the whole text: "16 32 16"
        // gives nothing rather than two sizes.
        if (side < 1 || side > kLargestNewSide ||
            std::find(sizes.begin(), sizes.end(), side) != sizes.end()) {
            return std::nullopt;
        }
        sizes.push_back(side);
        at = end;
    }
    // Empty text, or text of separators alone, names no size and fails.
    if (sizes.empty()) return std::nullopt;
    return sizes;
}

int FirstCurrentEntry(const picture::IconFile& file) {
    int best = -1, bestDepth = -1, first = -1;
    for (int i = 0; i < static_cast<int>(file.entries.size()); ++i) {
        const picture::IconFileEntry& entry = file.entries[static_cast<std::size_t>(i)];
        if (!Editable(entry)) continue;
        if (first < 0) first = i;
        // A PNG entry counts as 32 bits whatever its bits field holds.
        const int depth = entry.png ? 32 : entry.bits;
        // Strictly greater keeps the earlier entry on a tie. With 32 x 32 entries of 8 bits, PNG
        // and 32 bits at indices 1, 2 and 3, entry 2 wins.
        if (entry.width == 32 && entry.height == 32 && depth > bestDepth) {
            best = i;
            bestDepth = depth;
        }
    }
    return best >= 0 ? best : first;
}

int NextEntry(const IconDocument& document, int step) {
    const int count = static_cast<int>(document.file.entries.size());
    // With step 1 or -1, the walk skips entries Editable rejects and stops at either end of the
    // list.
    for (int i = document.current + step; i >= 0 && i < count; i += step) {
        if (Editable(document.file.entries[static_cast<std::size_t>(i)])) return i;
    }
    return document.current;
}

std::string EntryLabel(const picture::IconFileEntry& entry) {
    const picture::EntrySize shown = picture::ShownSize(entry);
    const std::string size = std::to_string(shown.width) + " x " + std::to_string(shown.height);
    // Damaged is checked before PNG, so a damaged PNG entry is labelled damaged.
    if (entry.damaged) return size + " · damaged";
    if (entry.png) return size + " · PNG";
    // A classic document's image has no depth of its own: its save chooses one.
    if (entry.bits == 0) return size;
    return size + " · " + std::to_string(entry.bits) + "-bit";
}

}  // namespace qv::editor
