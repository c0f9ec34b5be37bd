#include "converter/PictureFiles.h"

#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/Units.h"
#include "common/picture/BmpReader.h"
#include "common/picture/IcoReader.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"
#include "converter/AreaSelection.h"

namespace qv::converter {

namespace {

// What tells the bitmap commands from the icon commands. Cursor files are icons too: the icon
// dialog opens them, and saves icons only.
struct FileKind {
    const char* openFilter;
    const char* saveFilter;
    const char* extension;
    const char* initialName;
    const std::string& notThisKind;
};

constexpr const char* kBitmapFilter = "Bitmaps Files (*.bmp)|*.bmp";
// Open Bitmap takes every picture format it reads, bitmaps first among them.
constexpr const char* kPictureFilter =
    "Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff *.svg)|"
    "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.webp;*.tif;*.tiff;*.svg|"
    "Bitmaps Files (*.bmp)|*.bmp|All Files (*)|*";
const FileKind kBitmaps{kPictureFilter, kBitmapFilter, "BMP", "*.bmp", messages::kNotBitmap};
const FileKind kIcons{"Icon Files (*.ico *.cur)|*.ico;*.cur", "Icon Files (*.ico)|*.ico", "ICO",
                      "*.ico", messages::kNotIcon};

void ShowWarning(Converter& converter, const std::string& title, const std::string& text) {
    converter.ports.dialogs.ShowMessage(title, MessageIcon::Exclamation, MessageButtons::Ok, text);
}

// The widest and tallest picture a window can show (Qt's largest widget side); its size in twips
// also stays within an int.
constexpr int kLargestSide = 16777215;

// A picture as the converter keeps it: shown over white, and with its transparency when it has
// any (empty when opaque).
struct LoadedPicture {
    raster::Bitmap shown;
    picture::RgbaImage alpha;
};

LoadedPicture WithAlpha(picture::RgbaImage pixels, raster::Bitmap shown) {
    if (picture::AllOpaque(pixels)) return {std::move(shown), {}};
    return {std::move(shown), std::move(pixels)};
}

LoadedPicture FromRgba(picture::RgbaImage pixels) {
    // An opaque picture's words are its colours: one copy serves both.
    if (picture::AllOpaque(pixels)) return {std::move(pixels).TakeWords(), {}};
    raster::Bitmap shown = picture::OverWhite(pixels);
    return {std::move(shown), std::move(pixels)};
}

// Open Bitmap's picture: a bitmap or a PNG file through the suite's own readers, the other
// formats through the platform's; the kind told by the content. An icon or cursor is never one,
// whatever its name.
std::optional<LoadedPicture> ReadAnyPicture(Converter& converter, const std::string& path) {
    const picture::FileSource source(path);
    if (!source.IsOpen()) return std::nullopt;
    if (picture::LooksLikeBmp(source)) {
        auto bitmap = picture::ReadBmpRgba(source);
        if (!bitmap) return std::nullopt;
        if (bitmap->opaque) return LoadedPicture{std::move(bitmap->pixels).TakeWords(), {}};
        return FromRgba(std::move(bitmap->pixels));
    }
    if (picture::LooksLikeIco(source)) return std::nullopt;
    std::uint8_t signature[8];
    if (source.Read(0, signature) && picture::IsPng(signature)) {
        auto pixels = picture::ReadPngFile(source);
        if (!pixels) return std::nullopt;
        return FromRgba(std::move(*pixels));
    }
    auto pixels = converter.ports.pictureReader.ReadPicture(path);
    if (!pixels) return std::nullopt;
    return FromRgba(std::move(*pixels));
}

std::string EntryLine(const picture::IconEntry& entry) {
    return std::to_string(entry.width) + " x " + std::to_string(entry.height) + ", " +
           std::to_string(entry.bits) + (entry.bits == 1 ? " bit" : " bits") +
           (entry.png ? " (PNG)" : "");
}

enum class Outcome { Loaded, NotThisKind, Cancelled };

// Open Icon's picture. A file of several entries lists them, largest first, the one the
// converter's rule takes selected; the user's choice opens.
Outcome ReadIcon(Converter& converter, const std::string& path, LoadedPicture& loaded) {
    const picture::FileSource source(path);
    if (!source.IsOpen() || !picture::LooksLikeIco(source)) return Outcome::NotThisKind;
    const auto entries =
        picture::RankEntries(picture::ReadIconEntries(source), picture::EntryRule::Converter);
    auto decoded = picture::DecodePreferredEntry(source, entries, picture::EntryRule::Converter);
    if (!decoded) return Outcome::NotThisKind;
    if (entries.size() > 1) {
        std::vector<std::string> lines;
        std::size_t selected = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            lines.push_back(EntryLine(entries[i]));
            if (entries[i].index == decoded->entry.index) selected = i;
        }
        MainWindowPort& window = converter.ports.mainWindow;
        window.SetBusy(false);
        const auto chosen = window.ChooseIconEntry(lines, selected);
        window.SetBusy(true);
        if (!chosen) return Outcome::Cancelled;
        if (*chosen != selected) {
            auto pixels = picture::DecodeIconEntryRgba(source, entries[*chosen]);
            if (!pixels) return Outcome::NotThisKind;
            decoded = picture::DecodedEntry{entries[*chosen], std::move(*pixels)};
        }
    }
    raster::Bitmap shown = picture::EntryOverWhite(decoded->pixels, decoded->entry);
    loaded = WithAlpha(std::move(decoded->pixels), std::move(shown));
    return Outcome::Loaded;
}

// Pic_Test: the chosen file loaded once to learn its kind; a picture too large for the memory
// left, or for a window, is no picture either.
Outcome TrialLoad(Converter& converter, const std::string& path, const FileKind& kind,
                  LoadedPicture& loaded) {
    try {
        Outcome outcome = Outcome::NotThisKind;
        if (&kind == &kIcons) {
            outcome = ReadIcon(converter, path, loaded);
        } else if (auto picture = ReadAnyPicture(converter, path)) {
            loaded = std::move(*picture);
            outcome = Outcome::Loaded;
        }
        if (outcome == Outcome::Loaded &&
            (loaded.shown.Width() > kLargestSide || loaded.shown.Height() > kLargestSide)) {
            return Outcome::NotThisKind;
        }
        return outcome;
    } catch (const std::exception&) {  // memory, or a decoding thread, the system refused
        return Outcome::NotThisKind;
    }
}

// Pic_Load's load and Pic_Sel's resize: the window at the frame's top-left corner, exactly the
// picture's size.
void PictureWindowLoad(Converter& converter, LoadedPicture picture) {
    ConverterState& state = converter.state;
    state.PictureLoaded = kTrue;
    state.SelectMode = kFalse;
    state.FitMode = kFalse;
    PictureWindowPort& window = converter.ports.pictureWindow;
    window.Create();
    state.Pic_Sel = std::move(picture.shown);
    state.Pic_Alpha = std::move(picture.alpha);
    window.Fit(PixelsToTwips(state.Pic_Sel.Width()), PixelsToTwips(state.Pic_Sel.Height()));
    window.Show();
}

void Load(Converter& converter, const FileKind& kind) {
    const auto choice =
        converter.ports.dialogs.OpenFile(kind.initialName, kind.openFilter, kind.extension);
    if (!choice) return;
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetBusy(true);
    LoadedPicture loaded;
    const Outcome outcome = TrialLoad(converter, choice->path, kind, loaded);
    if (outcome != Outcome::Loaded) {
        window.SetBusy(false);
        if (outcome == Outcome::NotThisKind) ShowWarning(converter, "Load Error", kind.notThisKind);
        return;
    }
    if (IsSet(converter.state.PictureLoaded)) ClosePictureWindow(converter);
    PictureWindowLoad(converter, std::move(loaded));
    window.SetBusy(false);
}

// Reports a file that could not be written; the old file, if any, is whole.
void ReportUnsaved(Converter& converter, bool written, const std::string& what,
                   const std::string& path) {
    if (!written) ShowWarning(converter, "Save Error", messages::NotSaved(what, path));
}

}  // namespace

std::string messages::NotSaved(const std::string& what, const std::string& path) {
    return std::string("WARNING!") + kCR + "The " + what + " could not be saved to:" + kCR + path;
}

void LoadBMP(Converter& converter) {
    Load(converter, kBitmaps);
}

void LoadICO(Converter& converter) {
    Load(converter, kIcons);
}

void ClosePictureWindow(Converter& converter) {
    ConverterState& state = converter.state;
    if (!IsSet(state.PictureLoaded)) return;
    converter.ports.pictureWindow.Close();
    state.PictureLoaded = kFalse;
    state.SelectMode = kFalse;
    state.FitMode = kFalse;
    state.AreaDragging = kFalse;
    state.Pic_Sel = raster::Bitmap();
    state.Pic_Alpha = picture::RgbaImage();
    ClearPreview(converter, PreviewTarget::Kept);
    RefreshPreview(converter);
}

void SaveBMP(Converter& converter) {
    const auto choice = converter.ports.dialogs.SaveFile(kBitmaps.initialName, kBitmaps.saveFilter,
                                                         kBitmaps.extension);
    if (!choice) return;
    ReportUnsaved(converter, picture::WriteBitmapFile(choice->path, converter.state.Pic_Prev),
                  "bitmap", choice->path);
}

void SaveICO(Converter& converter) {
    const auto choice =
        converter.ports.dialogs.SaveFile(kIcons.initialName, kIcons.saveFilter, kIcons.extension);
    if (!choice) return;
    ConverterState& state = converter.state;
    converter.IconSaving.Add(state.Pic_Prev);
    const auto icon = converter.IconSaving.MakeIcon(0);
    converter.IconSaving.Clear();
    // The preview shows the icon as saved: white, now transparent, shows as white.
    state.Pic_Prev = icon->OverWhite();
    RefreshPreview(converter);
    ReportUnsaved(converter, picture::WriteIconFile(choice->path, *icon), "icon", choice->path);
}

void SaveIconSet(Converter& converter) {
    const auto choice =
        converter.ports.dialogs.SaveFile(kIcons.initialName, kIcons.saveFilter, kIcons.extension);
    if (!choice) return;
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetBusy(true);
    bool written = false;
    try {
        written = picture::WriteIconSetFile(choice->path, IconSetEntries(converter));
    } catch (const std::bad_alloc&) {  // reported as any file that could not be written
    }
    window.SetBusy(false);
    ReportUnsaved(converter, written, "icon", choice->path);
}

}  // namespace qv::converter
