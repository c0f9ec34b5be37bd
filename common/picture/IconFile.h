#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/raster/Pixel.h"
#include "common/raster/RgbaImage.h"

namespace qv::picture {

// The bytes an entry was read from, kept until it changes so that it is written back as it was.
struct KeptBytes {
    int index = 0;          // its place in the file's directory
    std::string directory;  // its 16 directory bytes; empty for a PNG file read as an icon
    std::string payload;    // its data
    bool cursor = false;    // the directory's bytes 4 to 7 are a hotspot, not planes and depth
};

// One image of an icon or cursor file, whole: what it shows, how it is stored, and the bytes it
// came from. Sizes and depths are those of the data; the directory's are not trusted.
struct IconFileEntry {
    int width = 0;
    int height = 0;
    bool png = false;
    int bits = 0;  // a bitmap's depth (1, 2, 4, 8, 16, 24 or 32); 32 for PNG; 0 when unknown
    // Straight alpha, the colour under alpha 0 kept. Below 32 bits alpha is 0 where the AND
    // mask is set, and such a pixel whose colour is not black inverts the screen.
    raster::RgbaImage pixels;
    std::vector<raster::Pixel> palette;  // bitmaps of 8 bits and fewer, as stored
    int hotspotX = 0;                    // a cursor's
    int hotspotY = 0;
    bool damaged = false;  // could not be decoded: only its kept bytes are there
    std::optional<KeptBytes> kept;

    bool Changed() const { return !kept.has_value(); }
    // Drops the kept bytes: the entry is written from its pixels. A damaged entry, which has
    // none, keeps its bytes until it takes pixels.
    void MarkChanged();
    // New pixels, of any size; the entry is then changed and no longer damaged.
    void SetPixels(raster::RgbaImage image);
    // Whether the pixel inverts the screen: masked, not black, in a bitmap of fewer than 32 bits.
    bool Inverts(int x, int y) const;
    // Whether the hotspot lies on the entry's pixels (a damaged entry's is not known). One read
    // outside is kept while the entry is untouched; written anew, it is moved onto the nearest
    // pixel.
    bool HotspotInside() const;
};

// The size an entry shows as: its pixels', or for a damaged entry, which has none, its
// directory's (0 standing for 256; 32 x 32 when it has no directory).
struct EntrySize {
    int width = 0;
    int height = 0;
};
EntrySize ShownSize(const IconFileEntry& entry);

enum class IconKind { Icon = 1, Cursor = 2 };

// An icon or cursor file with every entry in file order and the bytes it was read from.
struct IconFile {
    IconKind kind = IconKind::Icon;
    // Written as a PNG file of its one entry: read from one (favicons named .ico often are), or
    // to be saved under a .png name.
    bool pngFile = false;
    std::vector<IconFileEntry> entries;
    std::string original;

    // Every entry is the one in its place in the bytes read, of the kind read: none changed,
    // added, removed or moved since.
    bool Unchanged() const;
    // Read from a PNG file of 16 bits a sample, which a changed save writes with 8.
    bool SixteenBitPng() const;
};

// What a name makes of a file saved under it: .ico an icon, .cur a cursor, .png a PNG file
// (letter case aside); Other for any other name, which leaves the file as it is.
enum class SavedKind { Icon, Cursor, Png, Other };
SavedKind SavedKindOf(const std::string& path);
// Makes the file the kind its name asks for. A PNG file read stays one under another name while
// it is unchanged (a favicon named .ico); changed, it becomes an icon. Png needs one entry.
void TakeSavedKind(IconFile& file, SavedKind kind);
// Whether a file can be saved as a PNG file: one entry, and no hotspot to lose.
bool HoldsAsPng(const IconFile& file);

// Reads an icon or cursor file, or a PNG file as an icon of one entry. Entries that cannot be
// decoded are kept as damaged; nothing when the bytes are neither kind of file or the directory
// is cut short.
std::optional<IconFile> ReadIconFile(std::string bytes);
// The same for a file on disk; nothing also when it cannot be read or is larger than any icon.
std::optional<IconFile> ReadIconFileAt(const std::filesystem::path& path);

// The bytes of the file. Unchanged: the bytes read. A PNG file: its entry as 8-bit RGBA PNG.
// Otherwise every entry in its place, an unchanged one with its own directory and data bytes
// (its byte count and offset those of the data as written; its hotspot or planes and depth
// written anew when the file's kind is not the one it was read from); a changed one in its
// format and depth when they hold its pixels exactly (a palette entry may take another palette of
// its size; below 32 bits alpha only 0 or 255), else at the smallest depth that does; PNG entries
// as 8-bit RGBA. With placed, also each entry's directory and data bytes as written: what it
// keeps once the file is saved.
std::string EncodeIconFile(const IconFile& file, std::vector<KeptBytes>* placed = nullptr);

// A file the editor keeps as it always has: an icon of one 32 x 32 bitmap entry of 1, 4, 8 or
// 24 bits that the classic rules would not change: no opaque pure white (which they make
// transparent) and no pixel inverting the screen (which they draw over white).
bool IsClassic(const IconFile& file);

}  // namespace qv::picture
