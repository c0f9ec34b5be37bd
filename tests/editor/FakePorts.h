/*
 * Test doubles for the editor's ports, plus a TestEditor that wires them into a real Editor. Each
 * fake records what the core tells it in public fields the tests read, and answers the core's
 * questions from queues the tests fill beforehand. The document and tool-window fakes call back
 * into the editor when closed or activated, as the platform's windows do, so the core sees the
 * same re-entrant calls it would in use. TestEditor builds every fake and a fresh settings folder
 * before the Editor itself, then connects the callbacks once the Editor exists.
 */
#pragma once

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/core/Editor.h"
#include "editor/documents/Documents.h"
#include "editor/toolwindows/AllSizes.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"
#include "tests/common/FakeCommonPorts.h"

namespace qv::editor::testing {

// A main window that remembers what the core told it. Items start enabled, visible and
// unchecked, as in the window's design.
class FakeMainWindow : public MainWindowPort {
  public:
    // Stores the inverse, so an item the core never touched reads as enabled.
    void SetItemEnabled(MenuItem item, bool on) override { disabled[item] = !on; }
    // Get yields false for a missing item, so absent entries report enabled.
    bool ItemEnabled(MenuItem item) const override { return !Get(disabled, item); }
    // The answers of the New Icon Set window, in order; cancelled when none is left.
    std::optional<IconSetRequest> AskIconSet() override {
        if (iconSets.empty()) return std::nullopt;
        IconSetRequest request = iconSets.front();
        iconSets.pop_front();
        return request;
    }
    std::deque<IconSetRequest> iconSets;
    std::optional<AddSizeRequest> AskAddSize() override {
        if (addSizes.empty()) return std::nullopt;
        AddSizeRequest request = addSizes.front();
        addSizes.pop_front();
        return request;
    }
    std::deque<AddSizeRequest> addSizes;
    // Both arguments are ignored; the answer comes only from the formats queue, front first.
    std::optional<int> AskEntryFormat(int, bool) override {
        if (formats.empty()) return std::nullopt;
        const int bits = formats.front();
        formats.pop_front();
        return bits;
    }
    std::deque<int> formats;
    // The questions before a change of format, and their answers in order (No when none left).
    struct FormatQuestion {
        std::string text;
        raster::Bitmap before, after;
    };
    // Every call is recorded, even when no answer is queued, so tests can check the text and
    // bitmaps shown before a refusal.
    bool ConfirmEntryFormat(const std::string& text, const raster::Bitmap& before,
                            const raster::Bitmap& after) override {
        formatQuestions.push_back({text, before, after});
        if (formatAnswers.empty()) return false;
        const bool yes = formatAnswers.front();
        formatAnswers.pop_front();
        return yes;
    }
    std::vector<FormatQuestion> formatQuestions;
    std::deque<bool> formatAnswers;
    void SetItemChecked(MenuItem item, bool on) override { checked[item] = on; }
    // Not part of the port; tests use it to read back what SetItemChecked stored.
    bool ItemChecked(MenuItem item) const { return Get(checked, item); }
    void SetItemVisible(MenuItem item, bool on) override { hidden[item] = !on; }
    void SetItemCaption(MenuItem item, const std::string& c) override { captions[item] = c; }
    void SetToolButtonEnabled(ToolButton button, bool on) override { buttonDisabled[button] = !on; }
    void ShowBar(bool shown) override { barShown = shown; }
    void ShowPixelPosition(const std::string& x, const std::string& y,
                           const std::string& a) override {
        mouseX = x;
        mouseY = y;
        alpha = a;
    }
    // status keeps only the last text and starts as "unset" so tests can tell it was never set;
    // statuses keeps every text in order.
    void SetStatusText(const std::string& text) override {
        status = text;
        statuses.push_back(text);
    }
    void SetPlacement(const WindowPlacement& p) override { placement = p; }
    WindowPlacement Placement() const override { return placement; }
    void Show() override { ++showRequests; }
    void UseTodaysShortcuts(bool today) override { todaysShortcuts = today; }
    void Close() override { ++closeRequests; }
    // Counts nesting: each true adds one and each false takes one away, so balanced calls leave
    // zero.
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    // A button never mentioned reads as enabled, matching ItemEnabled.
    bool ButtonEnabled(ToolButton button) const {
        const auto it = buttonDisabled.find(button);
        return it == buttonDisabled.end() || !it->second;
    }

    std::map<MenuItem, bool> disabled, checked, hidden;
    std::map<MenuItem, std::string> captions;
    std::map<ToolButton, bool> buttonDisabled;
    bool barShown = false;
    std::string mouseX, mouseY, alpha;
    std::string status = "unset";
    std::vector<std::string> statuses;
    WindowPlacement placement;
    int closeRequests = 0;
    int showRequests = 0;
    bool todaysShortcuts = false;
    int busyDepth = 0;

  private:
    // Missing keys count as false.
    static bool Get(const std::map<MenuItem, bool>& map, MenuItem item) {
        const auto it = map.find(item);
        return it != map.end() && it->second;
    }
};

using qv::testing::FakeDialogs;
using qv::testing::FakeProcesses;
using qv::testing::Message;

// Document views that behave like the platform's: showing a window activates it, and closing
// one runs its unload, which may refuse.
class FakeDocuments : public DocumentWindowPort {
  public:
    // Like the platform, a new window is activated at once; the core hears of it only once the
    // editor pointer is set.
    void Create(int slot) override {
        created.push_back(slot);
        open.insert(slot);
        if (editor != nullptr) DocumentActivate(*editor, slot);
    }
    void SetCaption(int slot, const std::string& caption) override { captions[slot] = caption; }
    void SetSizeTwips(int slot, int width, int height) override { sizes[slot] = {width, height}; }
    // The slot leaves open only when the core's unload agrees; a refusal keeps it open, and with
    // no editor nothing happens.
    void Close(int slot) override {
        if (editor != nullptr && DocumentUnload(*editor, slot)) open.erase(slot);
    }
    // Activating a window also restores it, so Minimised reports false afterwards.
    void Activate(int slot) override {
        activated.push_back(slot);
        minimised.erase(slot);
        if (editor != nullptr) DocumentActivate(*editor, slot);
    }
    void Repaint(int slot, const raster::Rect& area) override { repaints.push_back({slot, area}); }
    void SetPointer(int slot, Pointer shape) override { pointers[slot] = shape; }
    // Tests mark windows minimised by adding to the set directly.
    bool Minimised(int slot) const override { return minimised.count(slot) != 0; }
    void ShowEntries(int slot) override { entriesShown.push_back(slot); }
    void ShowEntryChange(int slot) override { entryChanges.push_back(slot); }
    std::vector<int> entriesShown;
    std::vector<int> entryChanges;

    Editor* editor = nullptr;
    std::vector<int> created;
    std::vector<int> activated;
    std::set<int> open;
    std::map<int, std::string> captions;
    std::map<int, std::pair<int, int>> sizes;
    std::set<int> minimised;
    std::vector<std::pair<int, raster::Rect>> repaints;
    std::map<int, Pointer> pointers;
};

// A tool window that closes like the platform's: its close runs the unload in the core.
template <class Port>
class FakeToolWindow : public Port {
  public:
    void Open() override {
        ++opens;
        shown = true;
    }
    // A window already hidden does nothing, so unload runs once per opening; shown is cleared
    // first, so a Close called again from within unload returns early.
    void Close() override {
        if (!shown) return;
        shown = false;
        if (unload) unload();
    }
    void Place(const ToolWindowPlace& p) override { place = p; }
    ToolWindowPlace Place() const override { return place; }

    std::function<void()> unload;
    bool shown = false;
    int opens = 0;
    ToolWindowPlace place{-100, -100};
};

class FakePalette : public FakeToolWindow<PaletteWindowPort> {
  public:
    void ShowColours(ColourNumber fore, ColourNumber back) override {
        foreground = fore;
        background = back;
    }
    void ShowAlpha(int fore, int back) override {
        foregroundAlpha = fore;
        backgroundAlpha = back;
    }
    void EnableAlpha(bool enabled) override { alphaEnabled = enabled; }
    ColourNumber foreground = 12345, background = 12345;
    int foregroundAlpha = -1, backgroundAlpha = -1;
    bool alphaEnabled = false;
};

// The All Sizes window: the document it shows, and how often it was given one.
class FakeAllSizes : public FakeToolWindow<AllSizesPort> {
  public:
    // all counts towards wholeShows as well as shows; the current entry is copied so tests see it
    // as it was given, even if the caller later changes it.
    void ShowEntries(const IconDocument* entries, bool all,
                     const raster::Bitmap* current) override {
        document = entries;
        currentShown = current != nullptr ? std::optional<raster::Bitmap>(*current) : std::nullopt;
        ++shows;
        wholeShows += all ? 1 : 0;
    }
    const IconDocument* document = nullptr;
    std::optional<raster::Bitmap> currentShown;  // the current entry given as it will be
    int shows = 0;
    int wholeShows = 0;
};

class FakeToolSelection : public FakeToolWindow<ToolSelectionPort> {
  public:
    void SetWidth(int twips) override { width = twips; }
    void PressButton(int button) override { pressed = button; }
    int width = 1560;
    int pressed = 0;
};

// The preview window: what its panels, pictures and zoom control show.
class FakePreview : public FakeToolWindow<PreviewWindowPort> {
  public:
    void SetWidth(int twips) override { width = twips; }
    void SetHeight(int twips) override { height = twips; }
    void SetPanelShown(PreviewPanel panel, bool on) override { panels[panel] = on; }
    void SetPanelTop(PreviewPanel panel, int top) override { tops[panel] = top; }
    void ShowIconPreview(const raster::Bitmap& image) override { icon = image; }
    // A null image clears the stored undo picture rather than keeping the last one.
    void ShowUndoPreview(const raster::Bitmap* image) override {
        undo = image != nullptr ? std::optional<raster::Bitmap>(*image) : std::nullopt;
    }
    void SetPictureBorder(int style) override { border = style; }
    void SetZoomValue(int v) override { zoomValue = v; }
    void SetZoomMinimum(int v) override { zoomMinimum = v; }
    void SetZoomLabel(const std::string& text) override { zoomLabel = text; }

    int width = 0, height = 2535, border = -1, zoomValue = 34, zoomMinimum = 34;
    std::map<PreviewPanel, bool> panels;
    std::map<PreviewPanel, int> tops;
    std::optional<raster::Bitmap> icon, undo;
    std::string zoomLabel = "unset";
};

// The system's window background is a pale yellow, so tests tell it from white.
class FakeSystemColours : public SystemColourPort {
  public:
    // The argument is ignored: every system colour asked for gets the same value.
    raster::Pixel SystemColour(int) const override { return raster::MakePixel(255, 255, 224); }
};

// The desktop's clipboard: a picture, or nothing (hasBitmap alone marks a picture whose pixels
// the test does not need).
class FakeClipboard : public raster::ClipboardPort {
  public:
    // Either flag or a stored picture counts as a bitmap on the clipboard.
    bool HasBitmap() const override { return hasBitmap || picture.has_value(); }
    // Holds the words as given: with their alpha when kept, opaque otherwise.
    void PutBitmap(const raster::Bitmap& bitmap, raster::ClipboardAlpha alpha) override {
        picture = bitmap;
        putAlpha = alpha;
    }
    // Gives the words as held, or each over white.
    std::optional<raster::ClipboardPicture> GetBitmap(int maxSide,
                                                      raster::ClipboardAlpha alpha) override {
        // Every read is counted, including those that find nothing.
        ++reads;
        if (!picture) return std::nullopt;
        raster::ClipboardPicture got{picture->Width(), picture->Height(), std::nullopt};
        // A picture wider or taller than maxSide comes back with its size and no pixels; for
        // example, 300 by 20 with maxSide 256 returns width 300, height 20 and empty pixels.
        if (got.width > maxSide || got.height > maxSide) return got;
        got.pixels = picture;
        // Only OverWhite flattens the pixels; any other mode returns the words exactly as held.
        if (alpha == raster::ClipboardAlpha::OverWhite) {
            for (int y = 0; y < got.height; ++y) {
                // Walks each row by pointer, from the row's start to width pixels past it.
                for (raster::Pixel* p = got.pixels->Row(y); p != got.pixels->Row(y) + got.width;
                     ++p) {
                    // Alpha sits in the top byte; over blends each channel onto white with
                    // rounding, so a=0 gives (0+65025+127)/255 = 255, a=255 keeps c, and a=128
                    // with c=0 gives 32512/255 = 127.
                    const int a = static_cast<int>(*p >> 24);
                    const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
                    *p = raster::MakePixel(over(raster::Red(*p)), over(raster::Green(*p)),
                                           over(raster::Blue(*p)));
                }
            }
        }
        return got;
    }
    raster::ClipboardAlpha putAlpha = raster::ClipboardAlpha::OverWhite;
    bool hasBitmap = false;
    std::optional<raster::Bitmap> picture;
    int reads = 0;
};

// Casting to unsigned char before toupper keeps bytes above 127 from reaching it as negative
// values, which the C library does not accept.
inline std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An editor wired to fakes, with its settings file in a folder of its own.
struct TestEditor {
    // Members are built in declaration order, so the fakes and folder exist before the Editor
    // receives them; the settings file and recovery path both sit inside the new folder.
    explicit TestEditor(const std::string& commandLine = "")
        : folder(MakeFolder()),
          editor(EditorPorts{mainWindow, dialogs, documents, clipboard, processes, palette,
                             toolSelection, preview, allSizes, systemColours},
                 folder + "/QRVL.INI", commandLine, folder + "/recovery") {
        // The callbacks are connected after the Editor's constructor has run, so window calls made
        // during construction do not re-enter the core.
        documents.editor = &editor;
        // Each lambda holds this, so the TestEditor must stay where it was built for as long as
        // the windows can close.
        palette.unload = [this] { PaletteUnload(editor); };
        toolSelection.unload = [this] { ToolSelectionUnload(editor); };
        preview.unload = [this] { PreviewUnload(editor); };
        allSizes.unload = [this] { AllSizesUnload(editor); };
    }
    // Removes the folder and everything written into it.
    ~TestEditor() { std::filesystem::remove_all(folder); }

    // mkdtemp replaces the XXXXXX with unique characters in the buffer and creates that directory,
    // so each TestEditor gets a folder of its own.
    static std::string MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qv-editor-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    FakeMainWindow mainWindow;
    FakeDialogs dialogs;
    FakeDocuments documents;
    FakeClipboard clipboard;
    FakeProcesses processes;
    FakePalette palette;
    FakeToolSelection toolSelection;
    FakePreview preview;
    FakeAllSizes allSizes;
    FakeSystemColours systemColours;
    // Declared before editor because the Editor's constructor reads it.
    std::string folder;
    Editor editor;
};

}  // namespace qv::editor::testing
