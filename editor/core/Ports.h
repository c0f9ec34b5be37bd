#pragma once

#include <optional>
#include <string>

#include "common/Colours.h"
#include "common/Ports.h"
#include "common/raster/ClipboardPort.h"
#include "common/raster/Rect.h"
#include "editor/core/IconDocument.h"
#include "editor/core/MenuItems.h"

namespace qv::editor {

// A tool window's place in twips, relative to the main window's client area.
struct ToolWindowPlace {
    int top = 0, left = 0;
};

// Mouse pointer shapes over a canvas.
enum class Pointer { Default, Cross, UpArrow, SizeAll };

// What the New Icon Set window asks for.
struct IconSetRequest {
    std::string sizes;
    bool cursor = false;
};

// What the Add Size window asks for: the size as typed, and whether the new entry is remade from
// the current one or blank.
struct AddSizeRequest {
    std::string size;
    bool remade = true;
};

// The main window as the core drives it: menu items and toolbar buttons, the bar with the
// pixel-position labels, the status text, the placement, the busy pointer. Check marks and
// enabled states are set only by the core; the core reads back only what it set.
class MainWindowPort {
  public:
    virtual ~MainWindowPort() = default;
    virtual void SetItemEnabled(MenuItem item, bool enabled) = 0;
    virtual bool ItemEnabled(MenuItem item) const = 0;
    virtual void SetItemChecked(MenuItem item, bool checked) = 0;
    virtual void SetItemVisible(MenuItem item, bool visible) = 0;
    virtual void SetItemCaption(MenuItem item, const std::string& caption) = 0;
    virtual void SetToolButtonEnabled(ToolButton button, bool enabled) = 0;
    // Gives every menu item its keys of kMenuKeys: today's, or the programs' own.
    virtual void UseTodaysShortcuts(bool today) = 0;
    virtual void ShowBar(bool shown) = 0;
    // The texts of the MouseX and MouseY labels, and of the alpha label beside them: the alpha of
    // the pixel there, empty where there is none to show (a classic document, outside the entry).
    virtual void ShowPixelPosition(const std::string& x, const std::string& y,
                                   const std::string& alpha) = 0;
    virtual void SetStatusText(const std::string& text) = 0;  // panel 1, shown at once
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual WindowPlacement Placement() const = 0;
    virtual void Show() = 0;   // at once, as placed, before start-up goes on
    virtual void Close() = 0;  // as the window's close box
    virtual void SetBusy(bool busy) = 0;
    // The New Icon Set window, modal: the sizes as typed or chosen ("16, 32, 48") and the kind,
    // or nothing when cancelled.
    virtual std::optional<IconSetRequest> AskIconSet() = 0;
    // The Entry Format window, modal, offering the current format first: the depth of a bitmap
    // (1, 4, 8, 24 or 32) or 0 for PNG; nothing when cancelled.
    virtual std::optional<int> AskEntryFormat(int bits, bool png) = 0;
    // The question before an entry takes another format: what it loses, said in text, beside
    // the entry as it is and as it would become (words with their alpha); true for Yes.
    virtual bool ConfirmEntryFormat(const std::string& text, const raster::Bitmap& before,
                                    const raster::Bitmap& after) = 0;
    // The Add Size window, modal; nothing when cancelled.
    virtual std::optional<AddSizeRequest> AskAddSize() = 0;
};

// The document windows' views. Create shows the window of a slot (its activation then reaches
// the core); Close asks it to close (its unload, in the core, may refuse).
class DocumentWindowPort {
  public:
    virtual ~DocumentWindowPort() = default;
    virtual void Create(int slot) = 0;
    virtual void SetCaption(int slot, const std::string& caption) = 0;
    virtual void SetSizeTwips(int slot, int width, int height) = 0;
    virtual void Close(int slot) = 0;
    // Brings the window of a slot to the front, restored if minimised, and activates it (its
    // activation then reaches the core).
    virtual void Activate(int slot) = 0;
    // The canvas pixels (of the drawing area, right and bottom exclusive) that changed.
    virtual void Repaint(int slot, const raster::Rect& area) = 0;
    virtual void SetPointer(int slot, Pointer pointer) = 0;
    virtual bool Minimised(int slot) const = 0;
    // The document's entries or its current entry changed: a modern document's window shows its
    // entry strip and sizes its canvas to the current entry; a document made classic again shows
    // its canvas alone.
    virtual void ShowEntries(int slot) = 0;
    // The current entry's pixels changed: the strip follows.
    virtual void ShowEntryChange(int slot) = 0;
};

// A tool window (palette, tool selection). Open shows it; Close closes it as its close box
// does, which runs its unload in the core. Places are in twips.
class ToolWindowPort {
  public:
    virtual ~ToolWindowPort() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Place(const ToolWindowPlace& place) = 0;
    virtual ToolWindowPlace Place() const = 0;
};

// The palette window: shows the two colour boxes the core holds, and their alpha.
class PaletteWindowPort : public ToolWindowPort {
  public:
    virtual void ShowColours(ColourNumber foreground, ColourNumber background) = 0;
    // Each drawing colour's alpha (0 to 255), its box showing it over a checkerboard.
    virtual void ShowAlpha(int foreground, int background) = 0;
    // Whether the transparent swatch and the alpha settings can be used: while a modern document
    // is active. Disabled, the boxes show their colours opaque, as classic documents draw them.
    virtual void EnableAlpha(bool enabled) = 0;
};

// The tool selection window: its width in twips and its one pressed button (1..8).
class ToolSelectionPort : public ToolWindowPort {
  public:
    virtual void SetWidth(int twips) = 0;
    virtual void PressButton(int button) = 0;
};

// The preview window's three panels, top to bottom as designed.
enum class PreviewPanel { Icon, Undo, Zoom };

// The preview window: its panels, their pictures, the zoom scroll bar and label. Sizes and
// tops in twips.
class PreviewWindowPort : public ToolWindowPort {
  public:
    virtual void SetWidth(int twips) = 0;
    virtual void SetHeight(int twips) = 0;
    virtual void SetPanelShown(PreviewPanel panel, bool shown) = 0;
    virtual void SetPanelTop(PreviewPanel panel, int top) = 0;
    // The icon's real-size picture; the undo picture, or none to show nothing.
    virtual void ShowIconPreview(const raster::Bitmap& image) = 0;
    virtual void ShowUndoPreview(const raster::Bitmap* image) = 0;
    // The border style of both pictures: 0 none, 1 a single line.
    virtual void SetPictureBorder(int style) = 0;
    // The scroll bar's value, set without reporting it back as a change; the label's text.
    virtual void SetZoomValue(int value) = 0;
    // The scroll bar's lowest value (its largest zoom), set without reporting a change.
    virtual void SetZoomMinimum(int value) = 0;
    virtual void SetZoomLabel(const std::string& text) = 0;
};

// The All Sizes window: every entry of a modern document at its real size, on a light and on a
// dark background, the current one marked. Placed, it takes no more room than it finds free
// there beside the other tool windows.
class AllSizesPort : public ToolWindowPort {
  public:
    // The document whose entries to show, or none (no document open, or a classic one). Every
    // entry is shown anew when `whole`, or when the document, its number of entries or its
    // current entry differ from the last shown; else the current entry alone, which a stroke
    // changes. The current entry shows `current` when given: its pixels with what floats over
    // them landed.
    virtual void ShowEntries(const IconDocument* document, bool whole,
                             const raster::Bitmap* current) = 0;
};

struct EditorPorts {
    MainWindowPort& mainWindow;
    DialogPort& dialogs;
    DocumentWindowPort& documents;
    raster::ClipboardPort& clipboard;
    ProcessPort& processes;
    PaletteWindowPort& palette;
    ToolSelectionPort& toolSelection;
    PreviewWindowPort& preview;
    AllSizesPort& allSizes;
    const SystemColourPort& systemColours;
};

}  // namespace qv::editor
