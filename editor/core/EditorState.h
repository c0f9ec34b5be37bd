#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Colours.h"
#include "common/raster/Bitmap.h"
#include "common/raster/Draw.h"
#include "editor/core/IconDocument.h"
#include "editor/core/UndoHistory.h"

namespace qv::editor {

inline constexpr int kSlots = 15;
inline constexpr int kIconSize = 32;
inline constexpr int kRecentFiles = 5;

// The tools, by the numbers the settings store (ToolBox_CurrentTool); the tool selection
// window's button is the number + 1.
enum class Tool { Selector, Pencil, Fill, Line, Box, BoxF, Circle, CircleF };
inline constexpr int kTools = 8;
constexpr int ToolNumber(Tool tool) {
    return static_cast<int>(tool);
}

enum class CanvasPick { None, Colour, Hotspot };

// A drag rectangle in canvas pixels, not normalised: (X1, Y1) where the drag began.
struct CanvasRect {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// A rectangle in icon pixels, normalised, right and bottom exclusive.
struct IconRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// An icon rectangle with both corners included, in any order and possibly outside the image: what a
// tool changed and the canvas must show again.
struct IconCorners {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    friend constexpr bool operator==(const IconCorners&, const IconCorners&) = default;
};

// What changed in a document, told to its listeners once per change.
struct DocumentChange {
    enum class Kind {
        Pixels,    // the current entry's pixels over area
        Floating,  // what floats over area moved or changed: the entry shows it as it will land
        Entries,   // the entries, the current one or any entry's pixels replaced: every entry
        History,   // the undo history took or gave back a step
        Saved,     // written: every entry now holds the bytes the file has
        Stroke,    // a drag's changes, each told already, are over
    };
    // How the canvas takes changed pixels: drawn again from the entry; painted in one opaque
    // colour, each changed cell whole (the pencil's stamps, the grid put back over them); shown
    // already (a floating selection landing where the canvas shows it, the grid put back); or
    // covered by what floats, which shows instead (a lifted selection's place).
    enum class Canvas { Render, Paint, Shown, Covered };

    Kind kind = Kind::Pixels;
    int entry = 0;
    IconCorners area;
    Canvas canvas = Canvas::Render;
    raster::Pixel colour = 0;  // of a Paint
};
using DocumentListener = std::function<void(const DocumentChange&)>;

// What a document window owns: its document, its canvas, the selection's copies and the texts it
// carries. It lives from the window's load to its unload.
struct DocumentWindow {
    // The canvas's drawing area, CellSize pixels per icon pixel (the view adds the border).
    // CellSize is the zoom in the screen's own pixels; the zoom factor Z of the document stays
    // the logical one that mouse positions and the snap arithmetic use.
    raster::Bitmap EditIcon;
    int CellSize = 8;
    double DeviceScale = 1.0;  // the screen's device pixels per logical pixel
    // The icon pixels whose cells the canvas bitmap holds, its top-left one at the bitmap's
    // origin: the whole entry, or of a modern document those its view shows, so that the bitmap
    // takes the window's memory however large the entry and its zoom.
    IconRect Cells;
    // What a modern document's view shows of the canvas (logical pixels of the drawing area),
    // and the room it has for the drawing area without scroll bars; none until it tells.
    std::optional<raster::Rect> Shown;
    int RoomWidth = 0, RoomHeight = 0;
    IconDocument Document = ClassicDocument(raster::Bitmap(kIconSize, kIconSize, raster::kWhite));
    // A selection's pixels while it stands or floats: as they land in copy mode, and for the
    // XOR mode with the pixels that must leave the image unchanged made black.
    raster::Bitmap FloatPixels{kIconSize, kIconSize, raster::kWhite};
    raster::Bitmap FloatXorPixels{kIconSize, kIconSize, raster::kWhite};
    UndoHistory Undo;

    std::string Tag;       // the slot number as text
    std::string ImageTag;  // the document's path, or "[untitled N]"
    std::string Caption;
    bool CircleShown = false;
    // The canvas's pen; its colour is the drawing colour of the current press, which also
    // paints and fills the image.
    raster::Pen CanvasPen{raster::kBlack, 1, raster::PenStyle::Solid, raster::PenMode::Invert};

    // Told once of every change, in the order they subscribed (the views, then recovery).
    std::vector<DocumentListener> Listeners;

    // The image being edited: the current entry's pixels, changed only through the document's
    // edits (DocumentEdits.h).
    const raster::Bitmap& Image() const { return Document.Image(); }
    int ImageWidth() const { return Document.Image().Width(); }
    int ImageHeight() const { return Document.Image().Height(); }
};

// One of the 15 slots of the document table (entry 0 is never used).
struct DocumentSlot {
    std::unique_ptr<DocumentWindow> Window;  // DocumentWindows: made on first use after a close
    bool DocumentOpen = false;
    bool DocumentModified = false;
    int ZoomFactor = 8;
    int ZoomScrollValue = 34;
    CanvasRect SelectionRect;
    bool SelectionActive = false;
    bool SelectionFloating = false;
    bool SelectionMovable = false;
    int GrabX = 0, GrabY = 0;
    IconRect SelectionPixels;
    IconRect FloatSource;
    // A picture pasted into a modern document floats over the image and, in copy mode, lands
    // over it (source over): its fully transparent pixels leave the image as it is, partly
    // transparent ones blend with it.
    bool FloatKeepsUnder = false;
    // The keyboard's cell on the canvas, shown from the first arrow key until the mouse moves.
    int KeyCursorX = 0, KeyCursorY = 0;
    bool KeyCursorShown = false;
};

// The editor's one state record. Field names are the programs' own; every rule that reads or
// writes them lives in the editor's core.
struct EditorState {
    std::array<DocumentSlot, kSlots + 1> Documents;
    int ActiveDocument = 0;
    bool AnyDocumentOpen = false;

    Tool CurrentTool = Tool::Line;
    int BrushSize = 1;
    int DragButton = 0;
    // The icon pixel of the pencil's last stamp in a drag, where a modern document's next stamp
    // joins its line.
    int PencilX = 0, PencilY = 0;
    int KeyButton = 0;  // the button Space holds down, 0 for none
    // What the next press on a canvas takes instead of drawing (Icon > Pick Colour, Hotspot).
    CanvasPick Pick = CanvasPick::None;
    bool FloatCopyMode = true;
    float CircleCenterX = 0, CircleCenterY = 0, CircleAspect = 0, CircleRadius = 0;
    bool SelectionCommandsEnabled = false;
    bool UndoStepping = false;
    bool ClosingAll = false;
    bool CloseCancelled = false;

    // The preview window's real-size icon, kept current by every change to the image.
    raster::Bitmap Pic_Prev{kIconSize, kIconSize, raster::kWhite};
    // The preview window's undo picture: what the next Undo brings back, or nothing.
    std::optional<raster::Bitmap> UndoPreview;
    // The palette window's two colour boxes while it is open (ForCol and BckCol).
    ColourNumber ForCol = 0;
    ColourNumber BckCol = 0;
    // The alpha of each drawing colour, which only modern documents take (not kept in the
    // settings: a new session draws opaque).
    int ForAlpha = 255;
    int BckAlpha = 255;

    bool PaletteShown = true;
    bool ToolBoxShown = true;
    bool PreviewLoaded = false;
    bool IconPreviewShown = true;
    bool UndoPreviewShown = true;
    bool ZoomControlShown = true;
    // The All Sizes window: closed at each start, and its place kept only while the editor runs.
    bool AllSizesShown = false;
    int AllSizesTop = -1, AllSizesLeft = -1;
    int ZoomScroll = 34;  // the zoom control's scroll bar, whichever document it serves
    bool ToolBarShown = true;
    bool GridOn = true;
    int GridType = 0;
    bool TodaysShortcuts = false;

    int MainWindowState = 0;
    int MainWindowTop = 150;
    int MainWindowLeft = 1335;
    int MainWindowWidth = 7095;
    int MainWindowHeight = 6585;
    int PaletteTop = -1, PaletteLeft = -1;
    int ToolBoxTop = -1, ToolBoxLeft = -1;
    int PreviewTop = -1, PreviewLeft = -1;
    std::string PaletteForeColor = "&H00000000&";
    std::string PaletteBackColor = "&H80000005&";
    int PreviewBorder = 1;

    std::string ConverterPath = "(None)";
    std::string SetupPath = "(None)";
    bool SettingsLoading = false;
    std::array<std::string, kRecentFiles + 1> RecentFiles;  // entries 1..5; "" is empty
    int RecentCount = 0;

    DocumentSlot& Active() { return Documents[ActiveDocument]; }
    bool ActiveOpen() const { return Documents[ActiveDocument].DocumentOpen; }
    // An open document is active and it is modern: its entries take alpha.
    bool ActiveModern() const {
        return ActiveOpen() && !Documents[ActiveDocument].Window->Document.classic;
    }
};

// The any-document-open test: sets AnyDocumentOpen from slots 1 to 15 and returns it.
bool CheckAnyDocumentOpen(EditorState& state);

}  // namespace qv::editor
