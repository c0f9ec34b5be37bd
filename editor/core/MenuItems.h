/*
 * Names every main-window menu item as a menu plus the index its handler receives, lists the keys
 * each item takes under either shortcut scheme, and names the toolbar buttons by position.
 * MenuItem compares by menu and then by index through its defaulted three-way comparison, so it
 * can key ordered containers and be tested for equality. MainWindowPort::UseTodaysShortcuts
 * applies one column of kMenuKeys to every listed item. Gaps in the indices are positions that no
 * named item holds.
 */
#pragma once

#include <compare>
#include <string_view>

namespace qv::editor {

// The menus of the main window, whose items are addressed by index as the handlers dispatch.
enum class Menu { File, Edit, EditFlip, EditRotate, View, Options, GridType, Brush, Icon, Help };

struct MenuItem {
    Menu menu;
    int index;
    // The defaulted <=> compares menu first, then index, and also brings a defaulted ==.
    friend constexpr auto operator<=>(const MenuItem&, const MenuItem&) = default;
};

// Every item by name; the index is the one its menu's handler receives.
namespace item {
inline constexpr MenuItem FileNew{Menu::File, 0};
inline constexpr MenuItem FileOpen{Menu::File, 1};
inline constexpr MenuItem FileSaveAs{Menu::File, 2};
inline constexpr MenuItem FileSave{Menu::File, 3};
inline constexpr MenuItem FileConverter{Menu::File, 5};
inline constexpr MenuItem FileExit{Menu::File, 7};
// The separator sits at index 8, right after Exit, and the recent files start at 9.
inline constexpr MenuItem FileRecentSeparator{Menu::File, 8};
inline constexpr int kFirstRecentIndex = 9;  // entries 1..5 follow the separator
constexpr MenuItem FileRecent(int entry) {
    // Entries are counted from 1: FileRecent(1) is index 9 and FileRecent(5) is index 13.
    return {Menu::File, kFirstRecentIndex - 1 + entry};
}

inline constexpr MenuItem EditUndo{Menu::Edit, 0};
inline constexpr MenuItem EditRedo{Menu::Edit, 1};
inline constexpr MenuItem EditCut{Menu::Edit, 3};
inline constexpr MenuItem EditCopy{Menu::Edit, 4};
// Paste and Paste Opaque are always enabled and disabled together by UpdatePasteEnabled.
inline constexpr MenuItem EditPaste{Menu::Edit, 5};
inline constexpr MenuItem EditPasteOpaque{Menu::Edit, 6};
inline constexpr MenuItem EditDelete{Menu::Edit, 7};
inline constexpr MenuItem EditSelectAll{Menu::Edit, 8};
inline constexpr MenuItem EditInvert{Menu::Edit, 10};
inline constexpr MenuItem EditFlip{Menu::Edit, 11};
// Flip and Rotate open their own menus, EditFlip and EditRotate, whose items count from 0 again.
inline constexpr MenuItem EditRotate{Menu::Edit, 12};
inline constexpr MenuItem FlipHorizontal{Menu::EditFlip, 0};
inline constexpr MenuItem FlipVertical{Menu::EditFlip, 1};
inline constexpr MenuItem RotateRight{Menu::EditRotate, 0};
inline constexpr MenuItem RotateLeft{Menu::EditRotate, 1};

inline constexpr MenuItem ViewArrange{Menu::View, 0};
inline constexpr MenuItem ViewHideAll{Menu::View, 1};
inline constexpr MenuItem ViewShowAll{Menu::View, 2};
inline constexpr MenuItem ViewIconPreview{Menu::View, 4};
inline constexpr MenuItem ViewPalette{Menu::View, 5};
inline constexpr MenuItem ViewUndoWindow{Menu::View, 6};
inline constexpr MenuItem ViewToolbar{Menu::View, 7};
inline constexpr MenuItem ViewToolSelection{Menu::View, 8};
inline constexpr MenuItem ViewZoomControl{Menu::View, 9};
inline constexpr MenuItem ViewAllSizes{Menu::View, 10};
inline constexpr MenuItem ViewZoomToFit{Menu::View, 11};

inline constexpr MenuItem OptionsGrid{Menu::Options, 0};
inline constexpr MenuItem OptionsGridType{Menu::Options, 1};
inline constexpr MenuItem OptionsSetOptions{Menu::Options, 3};
inline constexpr MenuItem OptionsTodaysShortcuts{Menu::Options, 4};
inline constexpr MenuItem GridLine{Menu::GridType, 0};
inline constexpr MenuItem GridDotted{Menu::GridType, 1};

// The Brush items carry the brush size as their index.
inline constexpr MenuItem BrushSmall{Menu::Brush, 1};
// Small is size 1, Medium size 2 and Large size 5, so the indices 3 and 4 carry no named item.
inline constexpr MenuItem BrushMedium{Menu::Brush, 2};
inline constexpr MenuItem BrushLarge{Menu::Brush, 5};

// The Icon menu, for icons of several sizes.
inline constexpr MenuItem IconNewSet{Menu::Icon, 0};
// Add Size, Delete Entry, Entry Format and Remake Other Sizes are enabled only for a modern active
// document, by UpdateIconCommands.
inline constexpr MenuItem IconAddSize{Menu::Icon, 1};
inline constexpr MenuItem IconDeleteEntry{Menu::Icon, 2};
inline constexpr MenuItem IconEntryFormat{Menu::Icon, 3};
inline constexpr MenuItem IconRemakeOtherSizes{Menu::Icon, 4};
inline constexpr MenuItem IconPickColour{Menu::Icon, 5};
inline constexpr MenuItem IconHotspot{Menu::Icon, 6};
// Make Modern is enabled only while the active document is classic.
inline constexpr MenuItem IconMakeModern{Menu::Icon, 7};

inline constexpr MenuItem HelpQuickHelp{Menu::Help, 0};
inline constexpr MenuItem HelpAbout{Menu::Help, 2};
}  // namespace item

// The keys of the menu items: the programs' own, or with today's shortcuts on the common ones
// of today's programs, and only those (empty: no key).
struct ItemKeys {
    MenuItem item;
    // Each column holds the item's key under one scheme. todayToo is a second key under today's
    // scheme, and only Redo has one.
    std::string_view own, today, todayToo;
};
// Items not listed have no key under either scheme. Some own keys are keys that today's scheme
// gives to other items: Ctrl+A is Save As against Select All, Ctrl+O is Paste Opaque against Open,
// Ctrl+X is Exit against Cut, and Ctrl+Q is Redo against Exit. UseTodaysShortcuts applies one
// column at a time.
inline constexpr ItemKeys kMenuKeys[] = {
    {item::FileNew, "", "Ctrl+N", ""},
    {item::FileOpen, "", "Ctrl+O", ""},
    {item::FileSaveAs, "Ctrl+A", "Ctrl+Shift+S", ""},
    {item::FileSave, "Ctrl+S", "Ctrl+S", ""},
    {item::FileExit, "Ctrl+X", "Ctrl+Q", ""},
    {item::EditUndo, "Ctrl+Z", "Ctrl+Z", ""},
    {item::EditRedo, "Ctrl+Q", "Ctrl+Y", "Ctrl+Shift+Z"},
    {item::EditCut, "Shift+Del", "Ctrl+X", ""},
    {item::EditCopy, "Ctrl+Ins", "Ctrl+C", ""},
    {item::EditPaste, "Shift+Ins", "Ctrl+V", ""},
    {item::EditPasteOpaque, "Ctrl+O", "Ctrl+Shift+V", ""},
    {item::EditDelete, "Del", "Del", ""},
    {item::EditSelectAll, "", "Ctrl+A", ""},
    {item::EditInvert, "Ctrl+I", "Ctrl+I", ""},
    {item::FlipHorizontal, "Ctrl+H", "Ctrl+H", ""},
    {item::FlipVertical, "Ctrl+V", "Ctrl+Shift+H", ""},
    {item::RotateRight, "Ctrl+R", "Ctrl+R", ""},
    {item::RotateLeft, "Ctrl+L", "Ctrl+L", ""},
    {item::ViewZoomToFit, "0", "0", ""},
    {item::OptionsGrid, "Ctrl+G", "", ""},
    {item::BrushSmall, "Shift+F1", "", ""},
    {item::BrushMedium, "Shift+F2", "", ""},
    {item::BrushLarge, "Shift+F3", "", ""},
    {item::IconNewSet, "Ctrl+Shift+N", "Ctrl+Shift+N", ""},
    {item::IconRemakeOtherSizes, "Ctrl+Shift+R", "Ctrl+Shift+R", ""},
};

// The main toolbar's buttons by position, separators counted.
enum class ToolButton {
    // Positions count from 1 with separators included, so the gaps at 4, 8 and 11 are separators.
    New = 1,
    Open = 2,
    Save = 3,
    // Cut, Copy and Paste are enabled together with their Edit menu items, and Save follows File >
    // Save.
    Cut = 5,
    Copy = 6,
    Paste = 7,
    Undo = 9,
    Redo = 10,
    Help = 12
};

}  // namespace qv::editor
