#pragma once

#include <optional>
#include <string>

#include "common/Ports.h"
#include "common/raster/Rect.h"

namespace qv::editor {

// The menus of the main window, whose items are addressed by index.
enum class Menu { File, Edit, EditFlip, EditRotate, View, Options, GridType, Brush, Help };

// A main window's place in twips and its state (0 normal, 1 minimised, 2 maximised).
struct WindowPlacement {
    int top = 0, left = 0, width = 0, height = 0;
    int state = 0;
};

// The main window as the core drives it: menu items and toolbar buttons by index, the bar, the
// status text, the placement, the busy pointer.
class MainWindowPort {
  public:
    virtual ~MainWindowPort() = default;
    virtual void SetItemEnabled(Menu menu, int index, bool enabled) = 0;
    virtual bool ItemEnabled(Menu menu, int index) const = 0;
    virtual void SetItemChecked(Menu menu, int index, bool checked) = 0;
    virtual bool ItemChecked(Menu menu, int index) const = 0;
    virtual void SetItemVisible(Menu menu, int index, bool visible) = 0;
    virtual void SetItemCaption(Menu menu, int index, const std::string& caption) = 0;
    virtual void SetToolButtonEnabled(int button, bool enabled) = 0;  // 1..12, separators counted
    virtual void ShowBar(bool shown) = 0;
    virtual void SetStatusText(const std::string& text) = 0;  // panel 1, shown at once
    virtual void SetPlacement(const WindowPlacement& placement) = 0;
    virtual WindowPlacement Placement() const = 0;
    virtual void Close() = 0;  // as the window's close box
    virtual void SetBusy(bool busy) = 0;
};

// Message boxes, file dialogs and the modal Help windows. Texts keep CR (character 13) between
// lines; the view shows each as a line break.
class DialogPort {
  public:
    virtual ~DialogPort() = default;
    virtual Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                               const std::string& text) = 0;
    // filter as "Icon Files (*.ico)|*.ico"; default extension without the dot, e.g. "ICO".
    virtual std::optional<FileChoice> OpenFile(const std::string& fileName,
                                               const std::string& filter,
                                               const std::string& defaultExtension) = 0;
    virtual std::optional<FileChoice> SaveFile(const std::string& fileName,
                                               const std::string& filter,
                                               const std::string& defaultExtension) = 0;
    virtual void ShowQuickHelp() = 0;
    virtual void ShowAbout() = 0;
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
    // The canvas pixels (of the drawing area, right and bottom exclusive) that changed.
    virtual void Repaint(int slot, const raster::Rect& area) = 0;
};

struct EditorPorts {
    MainWindowPort& mainWindow;
    DialogPort& dialogs;
    DocumentWindowPort& documents;
    ClipboardPort& clipboard;
    ProcessPort& processes;
};

}  // namespace qv::editor
