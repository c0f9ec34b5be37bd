#include "converter/PictureFiles.h"

#include <new>
#include <utility>

#include "common/Units.h"
#include "common/picture/BmpReader.h"
#include "common/picture/Picture.h"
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
    picture::PictureKind kind;
    const std::string& notThisKind;
};

constexpr const char* kBitmapFilter = "Bitmaps Files (*.bmp)|*.bmp";
const FileKind kBitmaps{
    kBitmapFilter,       kBitmapFilter, "BMP", "*.bmp", picture::PictureKind::Bitmap,
    messages::kNotBitmap};
const FileKind kIcons{"Icon Files (*.ico *.cur)|*.ico;*.cur",
                      "Icon Files (*.ico)|*.ico",
                      "ICO",
                      "*.ico",
                      picture::PictureKind::Icon,
                      messages::kNotIcon};

void ShowWarning(Converter& converter, const std::string& title, const std::string& text) {
    converter.ports.dialogs.ShowMessage(title, MessageIcon::Exclamation, MessageButtons::Ok, text);
}

// The widest and tallest picture a window can show (Qt's largest widget side); its size in twips
// also stays within an int.
constexpr int kLargestSide = 16777215;

// Pic_Test: the chosen file loaded once to learn its kind. A file whose first bytes already
// name the other kind is not decoded at all; a picture too large for the memory left, or for a
// window, is no picture either.
picture::Picture TrialLoad(const std::string& path, picture::PictureKind wanted) {
    const picture::FileSource source(path);
    if (!source.IsOpen()) return {};
    const bool bitmap = picture::LooksLikeBmp(source);
    if (bitmap != (wanted == picture::PictureKind::Bitmap)) {
        return {bitmap ? picture::PictureKind::Bitmap : picture::PictureKind::None, {}, {}};
    }
    try {
        picture::Picture loaded = picture::LoadPicture(source, picture::EntryRule::Converter);
        if (loaded.image.Width() > kLargestSide || loaded.image.Height() > kLargestSide) return {};
        return loaded;
    } catch (const std::exception&) {  // memory, or a decoding thread, the system refused
        return {};
    }
}

// Pic_Load's load and Pic_Sel's resize: the window at the frame's top-left corner, exactly the
// picture's size.
void PictureWindowLoad(Converter& converter, raster::Bitmap picture) {
    ConverterState& state = converter.state;
    state.PictureLoaded = kTrue;
    state.SelectMode = kFalse;
    PictureWindowPort& window = converter.ports.pictureWindow;
    window.Create();
    state.Pic_Sel = std::move(picture);
    window.Fit(PixelsToTwips(state.Pic_Sel.Width()), PixelsToTwips(state.Pic_Sel.Height()));
    window.Show();
}

void Load(Converter& converter, const FileKind& kind) {
    const auto choice =
        converter.ports.dialogs.OpenFile(kind.initialName, kind.openFilter, kind.extension);
    if (!choice) return;
    MainWindowPort& window = converter.ports.mainWindow;
    window.SetBusy(true);
    picture::Picture test = TrialLoad(choice->path, kind.kind);
    if (test.kind != kind.kind) {
        window.SetBusy(false);
        ShowWarning(converter, "Load Error", kind.notThisKind);
        return;
    }
    if (IsSet(converter.state.PictureLoaded)) ClosePictureWindow(converter);
    PictureWindowLoad(converter, std::move(test.image));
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
    state.AreaDragging = kFalse;
    state.Pic_Sel = raster::Bitmap();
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

}  // namespace qv::converter
