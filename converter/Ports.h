#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/Colours.h"
#include "common/Ports.h"
#include "common/picture/PictureReader.h"
#include "common/raster/Rect.h"

namespace qv::converter {

// The converter's main window as the core drives it: placement, the preview's border and
// picture, closing, the busy pointer.
class MainWindowPort {
  public:
    virtual ~MainWindowPort() = default;
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual WindowPlacement Placement() const = 0;
    // Border style of Pic_Prev: 0 none, 1 single line.
    virtual void SetPreviewBorder(int style) = 0;
    virtual int PreviewBorder() const = 0;
    // The preview's screen image changed: show it.
    virtual void RepaintPreview() = 0;
    virtual void Close() = 0;  // as the window's close box
    virtual void SetBusy(bool busy) = 0;
    // Checks or unchecks the Today's Shortcuts item and gives every item its keys of kMenuKeys:
    // today's, or the program's own.
    virtual void UseTodaysShortcuts(bool today) = 0;
    // "Icon Entries": the entries of an icon file, one line each, the given one selected. The
    // chosen line, or nothing when the user cancels.
    virtual std::optional<std::size_t> ChooseIconEntry(const std::vector<std::string>& entries,
                                                       std::size_t selected) = 0;
};

// Mouse pointer shapes over the picture.
enum class Pointer { Default, SizeAll };

// The picture window Pic_Load, which shows the core's Pic_Sel. The core creates and closes it;
// the user cannot (it has no control box).
class PictureWindowPort {
  public:
    virtual ~PictureWindowPort() = default;
    // Creates the window at the top-left corner of the frame's client area, not yet shown.
    virtual void Create() = 0;
    // Sizes the window to the picture (twips), keeping it at the top-left corner.
    virtual void Fit(int widthTwips, int heightTwips) = 0;
    virtual void Show() = 0;
    virtual void Close() = 0;
    // The pixels of Pic_Sel that changed (right and bottom exclusive).
    virtual void Repaint(const raster::Rect& area) = 0;
    virtual void SetPointer(Pointer pointer) = 0;
};

struct ConverterPorts {
    MainWindowPort& mainWindow;
    PictureWindowPort& pictureWindow;
    DialogPort& dialogs;
    ProcessPort& processes;
    const SystemColourPort& systemColours;
    picture::PictureReaderPort& pictureReader;
};

}  // namespace qv::converter
