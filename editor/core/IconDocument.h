#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/picture/IconFile.h"

namespace qv::editor {

// What a document holds: the entries of its icon or cursor file and the one being edited.
// A classic document holds one opaque 32 x 32 entry and is saved as it always was, white being
// transparent; a modern one keeps every entry as read and is written back entry by entry.
struct IconDocument {
    picture::IconFile file;
    int current = 0;
    bool classic = true;

    picture::IconFileEntry& Current() { return file.entries[static_cast<std::size_t>(current)]; }
    const picture::IconFileEntry& Current() const {
        return file.entries[static_cast<std::size_t>(current)];
    }
    // The current entry's pixels as the words the tools draw on: straight alpha in the top
    // byte, always 255 in a classic document.
    raster::Bitmap& Image() { return Current().pixels.Words(); }
    const raster::Bitmap& Image() const { return Current().pixels.Words(); }
    bool Cursor() const { return file.kind == picture::IconKind::Cursor; }
    // Entries changed by hand since they were read or remade from another one.
    std::vector<bool> changedByHand;
    bool ChangedByHand(int entry) const {
        return static_cast<std::size_t>(entry) < changedByHand.size() &&
               changedByHand[static_cast<std::size_t>(entry)];
    }
    void SetChangedByHand(int entry, bool changed) {
        if (changedByHand.size() < file.entries.size()) changedByHand.resize(file.entries.size());
        changedByHand[static_cast<std::size_t>(entry)] = changed;
    }
    // What Cut, Delete and lifting a selection leave: black, transparent in a modern document
    // (black under it, so that no bitmap entry of fewer than 32 bits inverts the screen there).
    raster::Pixel Cleared() const { return classic ? raster::kBlack : raster::Pixel{0}; }
    // Where nothing is: white, which a classic icon saves as transparent, or transparent.
    raster::Pixel Blank() const { return classic ? raster::kWhite : raster::Pixel{0}; }
};

// The largest side of an entry the editor shows and edits (the canvas draws only what its
// window shows, whatever the entry); larger ones are kept as they are, as damaged ones are.
inline constexpr int kLargestEditedSide = 1024;
// The largest side New Icon Set makes.
inline constexpr int kLargestNewSide = 256;
// Whether an entry can be made current.
bool Editable(const picture::IconFileEntry& entry);
// Why an entry cannot be made current, as the entry strip tells it; empty when it can.
std::string WhyNotEditable(const picture::IconFileEntry& entry);

// A classic document showing image (32 x 32, opaque).
IconDocument ClassicDocument(raster::Bitmap image);
// A modern document of a file read whole, its first entry current; nothing when no entry can be
// shown.
std::optional<IconDocument> ModernDocument(picture::IconFile file);

// A new icon set: a transparent entry of each size, largest first (the one current), 32-bit
// bitmaps but for 256, which is PNG; a cursor's hotspots at (0, 0).
IconDocument NewIconSetDocument(std::vector<int> sizes, bool cursor);
// The sizes typed for an icon set: whole numbers from 1 to kLargestNewSide, apart by commas or
// spaces, each once; nothing when the text is anything else or names none.
std::optional<std::vector<int>> ParseIconSizes(const std::string& text);

// The entry a document opens at: the 32 x 32 one of greatest depth (PNG counting as 32 bits;
// the first in file order on a tie), else the first; only editable entries. -1 when there is
// none.
int FirstCurrentEntry(const picture::IconFile& file);
// The entry that can be shown after (step 1) or before (step -1) the current one, or the current
// one at either end.
int NextEntry(const IconDocument& document, int step);

// How the entry strip names an entry: "48 x 48 · 32-bit", "256 x 256 · PNG", "256 x 256 ·
// damaged"; a classic image, whose depth its save chooses, by its size alone.
std::string EntryLabel(const picture::IconFileEntry& entry);

}  // namespace qv::editor
