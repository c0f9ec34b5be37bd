#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace qv::converter {

// "Icon Entries": a modal list of an icon file's entries with the given one selected. Return or
// a double click opens the selected entry, Escape cancels. The chosen row, or nothing.
std::optional<std::size_t> ChooseIconEntry(QWidget* parent, const std::vector<std::string>& entries,
                                           std::size_t selected);

}  // namespace qv::converter
