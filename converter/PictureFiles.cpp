#include "converter/PictureFiles.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "common/Units.h"
#include "common/picture/AppIcons.h"
#include "common/picture/IcoReader.h"
#include "common/picture/IconFile.h"
#include "common/picture/Limits.h"
#include "common/picture/Picture.h"
#include "common/picture/PictureFile.h"
#include "common/picture/PngEntry.h"
#include "converter/AreaSelection.h"

namespace qv::converter {

namespace {

using picture::Refusal;

enum class Outcome { Loaded, NotThisKind, Cancelled };

// What tells the bitmap commands from the icon commands. Cursor files are icons too: the icon
// dialog opens them, and saves icons only.
struct FileKind {
    const char* openFilter;
    const char* saveFilter;
    const char* extension;
    const char* openName;
    const char* saveName;
    const std::string& notThisKind;
};

constexpr const char* kBitmapFilter = "Bitmaps Files (*.bmp)|*.bmp";
// Open Bitmap takes every picture format it reads, bitmaps first among them.
constexpr const char* kPictureFilter =
    "Pictures (*.bmp *.png *.jpg *.jpeg *.gif *.webp *.tif *.tiff *.svg *.svgz *.icns)|"
    "*.bmp;*.png;*.jpg;*.jpeg;*.gif;*.webp;*.tif;*.tiff;*.svg;*.svgz;*.icns|"
    "Bitmaps Files (*.bmp)|*.bmp|All Files (*)|*";
// Open Bitmap's name starts empty: "*.bmp" would hide every other picture the filter shows.
const FileKind kBitmaps{kPictureFilter, kBitmapFilter, "BMP", "", "*.bmp", messages::kNotBitmap};
const FileKind kIcons{"Icon Files (*.ico *.cur)|*.ico;*.cur",
                      "Icon Files (*.ico)|*.ico",
                      "ICO",
                      "*.ico",
                      "*.ico",
                      messages::kNotIcon};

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
    raster::RgbaImage alpha;
};

LoadedPicture WithAlpha(raster::RgbaImage pixels, raster::Bitmap shown) {
    if (picture::AllOpaque(pixels)) return {std::move(shown), {}};
    return {std::move(shown), std::move(pixels)};
}

LoadedPicture FromRgba(raster::RgbaImage pixels) {
    // An opaque picture's words are its colours: one copy serves both.
    if (picture::AllOpaque(pixels)) return {std::move(pixels).TakeWords(), {}};
    raster::Bitmap shown = picture::OverWhite(pixels);
    return {std::move(shown), std::move(pixels)};
}

// Open Bitmap's picture: every picture format the suite reads, told by the content; an icon or
// cursor is never one, whatever its name.
Outcome ReadAnyPicture(Converter& converter, const std::string& path, LoadedPicture& loaded,
                       Refusal& refusal) {
    picture::PictureFileRead read =
        picture::ReadPictureFile(path, converter.ports.pictureReader, false);
    refusal = read.refusal;
    if (!read.pixels) return Outcome::NotThisKind;
    loaded = read.opaque ? LoadedPicture{std::move(*read.pixels).TakeWords(), {}}
                         : FromRgba(std::move(*read.pixels));
    return Outcome::Loaded;
}

std::string EntryLine(const picture::IconEntry& entry) {
    return std::to_string(entry.width) + " x " + std::to_string(entry.height) + ", " +
           std::to_string(entry.bits) + (entry.bits == 1 ? " bit" : " bits") +
           (entry.png ? " (PNG)" : "");
}

// Open Icon's picture. A file of several entries lists them, largest first, the one the
// converter's rule takes selected; the user's choice opens.
Outcome ReadIcon(Converter& converter, const std::string& path, LoadedPicture& loaded,
                 Refusal& refusal) {
    const picture::FileSource source(path);
    refusal = Refusal::NotAPicture;
    if (!source.IsOpen()) return Outcome::NotThisKind;
    if (!picture::LooksLikeIco(source)) {
        // A PNG file named as an icon, as many favicons are, is the icon of its picture.
        std::uint8_t signature[8];
        if (picture::SavedKindOf(path) != picture::SavedKind::Icon || !source.Read(0, signature) ||
            !picture::IsPng(signature))
            return Outcome::NotThisKind;
        auto pixels = picture::ReadPngFile(source);
        if (!pixels) {
            refusal = picture::WhyNotRead(source);
            return Outcome::NotThisKind;
        }
        loaded = FromRgba(std::move(*pixels));
        return Outcome::Loaded;
    }
    // An icon file from here on: what is not read of it is damaged.
    refusal = Refusal::Damaged;
    const auto entries =
        picture::RankEntries(picture::ReadIconEntries(source), picture::LargestEntryFirst);
    auto decoded = picture::DecodePreferredEntry(source, entries, picture::LargestEntryFirst);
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
// left, or for a window, is no picture either. refusal says why a file was not taken.
Outcome TrialLoad(Converter& converter, const std::string& path, const FileKind& kind,
                  LoadedPicture& loaded, Refusal& refusal) {
    try {
        const Outcome outcome = &kind == &kIcons ? ReadIcon(converter, path, loaded, refusal)
                                                 : ReadAnyPicture(converter, path, loaded, refusal);
        if (outcome == Outcome::Loaded &&
            (loaded.shown.Width() > kLargestSide || loaded.shown.Height() > kLargestSide)) {
            refusal = Refusal::TooWide;
            return Outcome::NotThisKind;
        }
        return outcome;
    } catch (const std::exception&) {  // memory, or a decoding thread, the system refused
        refusal = Refusal::OutOfMemory;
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
        converter.ports.dialogs.OpenFile(kind.openName, kind.openFilter, kind.extension);
    if (!choice) return;
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetBusy(true);
    LoadedPicture loaded;
    Refusal refusal = Refusal::NotAPicture;
    const Outcome outcome = TrialLoad(converter, choice->path, kind, loaded, refusal);
    if (outcome != Outcome::Loaded) {
        window.SetBusy(false);
        if (outcome == Outcome::NotThisKind) {
            ShowWarning(converter, "Load Error", messages::NotLoaded(kind.notThisKind, refusal));
        }
        return;
    }
    if (IsSet(converter.state.PictureLoaded)) ClosePictureWindow(converter);
    PictureWindowLoad(converter, std::move(loaded));
    if (&kind == &kBitmaps)
        converter.state.PictureSvg = picture::SvgDocumentOf(choice->path).value_or("");
    window.SetBusy(false);
}

// Whether a save goes on: never without a picture; before an area is selected or the picture
// fitted the preview is empty, and writing it would give a blank file, so the user is told what
// to do first.
bool ReadyToSave(Converter& converter) {
    const ConverterState& state = converter.state;
    if (!IsSet(state.PictureLoaded)) return false;
    if (IsSet(state.SelectMode) || IsSet(state.FitMode)) return true;
    ShowWarning(converter, "Nothing Selected", messages::kNothingSelected);
    return false;
}

// Reports a file that could not be written; the old file, if any, is whole.
void ReportUnsaved(Converter& converter, bool written, const std::string& what,
                   const std::string& path) {
    if (!written) ShowWarning(converter, "Save Error", messages::NotSaved(what, path));
}

}  // namespace

std::string messages::NotLoaded(const std::string& notThisKind, Refusal refusal) {
    if (refusal == Refusal::NotAPicture) return notThisKind;
    // The window's limit is the converter's own.
    const std::string reason = refusal == Refusal::TooWide
                                   ? "The picture is wider or higher than a window can show (" +
                                         std::to_string(kLargestSide) + " pixels)."
                                   : picture::RefusalReason(refusal);
    return notThisKind + kCR + reason;
}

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
    state.Pic_Alpha = raster::RgbaImage();
    state.PictureSvg.clear();
    ClearPreview(converter, PreviewTarget::Kept);
    RefreshPreview(converter);
}

void SaveBMP(Converter& converter) {
    if (!ReadyToSave(converter)) return;
    const auto choice = converter.ports.dialogs.SaveFile(kBitmaps.saveName, kBitmaps.saveFilter,
                                                         kBitmaps.extension);
    if (!choice) return;
    ReportUnsaved(converter, picture::WriteBitmapFile(choice->path, converter.state.Pic_Prev),
                  "bitmap", choice->path);
}

void SaveICO(Converter& converter) {
    if (!ReadyToSave(converter)) return;
    const auto choice =
        converter.ports.dialogs.SaveFile(kIcons.saveName, kIcons.saveFilter, kIcons.extension);
    if (!choice) return;
    ConverterState& state = converter.state;
    const picture::Icon icon = picture::ClassicIcon(state.Pic_Prev);
    // The preview shows the icon as saved: white, now transparent, shows as white.
    state.Pic_Prev = icon.OverWhite();
    RefreshPreview(converter);
    ReportUnsaved(converter, picture::WriteIconFile(choice->path, icon), "icon", choice->path);
}

void SaveIconSet(Converter& converter) {
    if (!ReadyToSave(converter)) return;
    const auto choice =
        converter.ports.dialogs.SaveFile(kIcons.saveName, kIcons.saveFilter, kIcons.extension);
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

void SaveAppIcons(Converter& converter) {
    if (!IsSet(converter.state.PictureLoaded)) {
        ShowWarning(converter, "Nothing Open", messages::kNothingOpen);
        return;
    }
    // A name in the folder chosen: the files of every platform are named after it.
    const auto choice = converter.ports.dialogs.SaveFile("app", "All Files (*)|*", "");
    if (!choice) return;
    const std::filesystem::path chosen(choice->path);
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetBusy(true);
    picture::AppIcons icons;
    try {
        icons = AppIconsOfPicture(converter, chosen.filename().string());
    } catch (const std::bad_alloc&) {
        icons.refusal = picture::RefusalReason(Refusal::OutOfMemory);
    }
    window.SetBusy(false);
    if (!icons.refusal.empty()) {
        ShowWarning(converter, "Save Error",
                    messages::NotSaved("icons", choice->path) + kCR + icons.refusal);
        return;
    }
    picture::AppIconsWritten written = picture::WriteAppIcons(chosen.parent_path(), icons, false);
    if (!written.existing.empty()) {
        std::string text = "These files are there already:";
        for (const std::filesystem::path& there : written.existing)
            text += kCR + there.string();
        text += std::string(1, kCR) + "Replace them?";
        if (converter.ports.dialogs.ShowMessage("Save Icons", MessageIcon::Question,
                                                MessageButtons::YesNoDefaultNo,
                                                text) != Answer::Yes) {
            return;
        }
        written = picture::WriteAppIcons(chosen.parent_path(), icons, true);
    }
    if (written.failed) {
        ShowWarning(converter, "Save Error", messages::NotSaved("icons", written.failed->string()));
    }
}

}  // namespace qv::converter
