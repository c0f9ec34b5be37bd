/*
 * Decides how a picture file is read, judging by its content, and says why when it is not read.
 * ReadPictureFile first rejects anything that is not a regular file. It then checks for an icon, a
 * bitmap, an Apple icon and a PNG file, in that order, using the suite's own decoders, and hands
 * everything else to the PictureReaderPort. When the suite's bitmap or PNG reader fails,
 * WhyNotRead separates files that are too large from damaged ones. RefusalReason turns each
 * Refusal into a sentence, and SvgDocumentOf returns an SVG file's text, inflating gzip data.
 */
#include "common/picture/PictureFile.h"

#include <cstdint>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/picture/BmpReader.h"
#include "common/picture/Icns.h"
#include "common/picture/IcoReader.h"
#include "common/picture/Limits.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"

namespace qv::picture {

namespace {

PictureFileRead Refused(Refusal refusal) {
    // The result has no pixels and opaque set to false; the refusal is the only thing it carries.
    return {std::nullopt, false, refusal};
}

}  // namespace

std::string RefusalReason(Refusal refusal) {
    switch (refusal) {
        case Refusal::NotAPicture:
            return "It cannot be read: it is missing, no regular file, or not readable.";
        case Refusal::Damaged:
            return "The file is damaged, cut short, or stored in a way that cannot be read.";
        case Refusal::TooManyPixels:
            // kMaxPixels is 2^28, so this prints 268435456.
            return "The picture has more pixels than can be opened (" + std::to_string(kMaxPixels) +
                   ").";
        case Refusal::TooWide:
            return "The picture is wider or higher than can be shown.";
        case Refusal::OutOfMemory:
            return "There is not enough memory to open the picture.";
        case Refusal::SvgTooLarge:
            return "The drawing is larger than can be opened (" +
                   std::to_string(kMaxSvgBytes >> 20) + " MB of text).";
        case Refusal::RefersOutside:
            return "The drawing refers to other files or to the network, which are never read.";
        case Refusal::TooComplex:
            return "The drawing is too complex to be drawn in reasonable time.";
        case Refusal::NoSize:
            return "The drawing has no width or no height.";
        case Refusal::EmbeddedPicture:
            return "A picture embedded in the drawing cannot be drawn.";
        case Refusal::AnIcon:
            return "It is an icon: open it with Open Icon.";
        case Refusal::UnknownFormat:
            return "It is not a picture the converter can read.";
    }
    // This is reached only for a value outside the enumerators.
    return {};
}

std::optional<std::string> SvgDocumentOf(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload reports a missing or inaccessible path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const FileSource source(path);
    // The raw size is checked first; a compressed document is held to the same limit while it is
    // inflated.
    if (!source.IsOpen() || source.Size() > kMaxSvgBytes) return std::nullopt;
    // Only markup or gzip data is read whole: a large photo is not read again for nothing.
    const std::vector<std::uint8_t> head = source.ReadVector(0, 1);
    // The first byte must be '<', whitespace, 0x1f (the first gzip byte) or 0xef (the first
    // byte-order-mark byte). An empty file gives nothing.
    if (head.empty() || (head[0] != '<' && head[0] != 0x1f && head[0] != 0xef && head[0] != ' ' &&
                         head[0] != '\t' && head[0] != '\r' && head[0] != '\n')) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes = source.ReadVector(0, static_cast<std::size_t>(source.Size()));
    std::string text;
    // The gzip magic number is 1f 8b.
    if (bytes.size() >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b) {
        // InflateSvgz returns a Refusal only on failure, so any value here means there is no
        // document.
        if (InflateSvgz(bytes, text)) return std::nullopt;
    } else {
        text.assign(bytes.begin(), bytes.end());
    }
    // Markup, after any byte order mark and white space, with an <svg> element in it.
    std::string_view start = text;
    // The byte-order mark is also skipped in inflated text. A file that starts with 0xef but has
    // no full mark fails the '<' test below.
    if (start.starts_with("\xef\xbb\xbf")) start.remove_prefix(3);
    while (!start.empty() && (start.front() == ' ' || start.front() == '\t' ||
                              start.front() == '\r' || start.front() == '\n')) {
        start.remove_prefix(1);
    }
    if (!start.starts_with('<') || start.find("<svg") == std::string_view::npos)
        return std::nullopt;
    return text;
}

Refusal WhyNotRead(const ByteSource& source) {
    const bool beyond =
        BmpBeyondLimits(source) || PngBeyondLimits(source.ReadVector(0, 8 + 8 + 13));
    return beyond ? Refusal::TooManyPixels : Refusal::Damaged;
}

PictureFileRead ReadPictureFile(const std::filesystem::path& path, PictureReaderPort& platform,
                                bool icons) {
    std::error_code error;
    // The type is checked before opening, so a FIFO or device is never opened.
    if (!std::filesystem::is_regular_file(path, error)) return Refused(Refusal::NotAPicture);
    const FileSource source(path);
    if (!source.IsOpen()) return Refused(Refusal::NotAPicture);
    // Icons are checked before bitmaps, and are refused unless the caller wants them.
    if (LooksLikeIco(source)) {
        if (!icons) return Refused(Refusal::AnIcon);
        // The entries are ranked by the same rule that the decode then applies.
        auto chosen = DecodePreferredEntry(
            source, RankEntries(ReadIconEntries(source), LargestEntryFirst), LargestEntryFirst);
        if (!chosen) return Refused(Refusal::Damaged);
        // The icon pixels are not scanned, so opaque stays false; the refusal field is ignored
        // when there are pixels.
        return {std::move(chosen->pixels), false, Refusal::NotAPicture};
    }
    if (LooksLikeBmp(source)) {
        if (auto bitmap = ReadBmpRgba(source))
            return {std::move(bitmap->pixels), bitmap->opaque, Refusal::NotAPicture};
        return Refused(WhyNotRead(source));
    }
    // The head is zeroed, and a file shorter than 8 bytes skips the Apple icon and PNG checks and
    // goes to the platform.
    std::uint8_t head[8] = {};
    const bool headRead = source.Read(0, head);
    if (headRead && IsIcns(head)) {
        // An Apple icon: its largest PNG entry, walked and checked before it is decoded. Far
        // beyond any real one: seven PNG entries of the largest size the walk takes would not
        // reach it.
        constexpr std::uint64_t kLargestIcns = std::uint64_t{1} << 28;
        // The whole file is capped at 2^28 bytes (256 MiB) before it is read into memory.
        if (source.Size() > kLargestIcns) return Refused(Refusal::TooManyPixels);
        const std::vector<std::uint8_t> bytes =
            source.ReadVector(0, static_cast<std::size_t>(source.Size()));
        const IcnsPngRead largest = LargestIcnsPng(bytes);
        // An Apple icon whose blocks walk whole but hold no PNG data goes to the platform.
        // NotAPicture from the platform becomes Damaged, because the format is known.
        if (!largest.entry && largest.withoutPng) {
            // Older formats and JPEG 2000, whose pixels the platform's reader checks first.
            PictureRead read = platform.ReadPicture(path);
            if (read.pixels) return {std::move(read.pixels), false, Refusal::NotAPicture};
            return Refused(read.refusal == Refusal::NotAPicture ? Refusal::Damaged : read.refusal);
        }
        // A walk that fails carries its own refusal.
        if (!largest.entry) return Refused(largest.refusal);
        if (auto pixels = DecodePngRgba(largest.entry->png))
            return {std::move(*pixels), false, Refusal::NotAPicture};
        return Refused(Refusal::Damaged);
    }
    if (headRead && IsPng(head)) {
        if (auto pixels = ReadPngFile(source))
            return {std::move(*pixels), false, Refusal::NotAPicture};
        // WhyNotRead chooses between TooManyPixels and Damaged.
        return Refused(WhyNotRead(source));
    }
    PictureRead read = platform.ReadPicture(path);
    if (read.pixels) return {std::move(read.pixels), false, Refusal::NotAPicture};
    // The platform's readers know no format of it: nothing the suite reads.
    return Refused(read.refusal == Refusal::NotAPicture ? Refusal::UnknownFormat : read.refusal);
}

}  // namespace qv::picture
