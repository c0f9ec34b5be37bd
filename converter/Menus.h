#pragma once

#include <string_view>

namespace qv::converter {

// The menus of the main window; each item by its index, as the handlers dispatch.
enum class Menu { File, Action, Options, Help };

// The keys of the menu items: the program's own, or with today's shortcuts on the common ones of
// today's programs (empty: no key).
struct ItemKeys {
    Menu menu;
    int index;
    std::string_view own, today;
};
inline constexpr ItemKeys kMenuKeys[] = {
    {Menu::File, 0, "Ctrl+B", "Ctrl+O"},        // Open Bitmap
    {Menu::File, 1, "Ctrl+I", "Ctrl+Shift+O"},  // Open Icon
    {Menu::File, 2, "Ctrl+S", "Ctrl+Shift+B"},  // Save Bitmap
    {Menu::File, 3, "Ctrl+V", "Ctrl+S"},        // Save Icon
    {Menu::File, 8, "Ctrl+E", "Ctrl+E"},        // Save Icon Set
    {Menu::File, 7, "Ctrl+X", "Ctrl+Q"},        // Exit
    {Menu::Action, 0, "Ctrl+L", "Ctrl+L"},      // Select Area
    {Menu::Action, 1, "Ctrl+F", "Ctrl+F"},      // Fit Whole Picture
};

}  // namespace qv::converter
