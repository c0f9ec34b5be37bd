#pragma once

#include <optional>
#include <string>

#include "editor/core/IconDocument.h"

namespace qv::editor {

// A file read as a document, or why it cannot be.
struct DocumentRead {
    std::optional<IconDocument> document;
    std::string reason;  // one sentence, when there is no document
};

// Reads a file as the document it opens as: classic when the classic rules keep it whole (its
// bytes kept, so that saved unchanged it is the same file), modern otherwise.
DocumentRead ReadDocument(const std::string& path);

// The entries of a cursor whose hotspot lies outside them, a line each ("32 x 32 at 40, 2"): all
// of them, or only those written anew at the next save; empty when there are none.
std::string HotspotsOutside(const IconDocument& document, bool changedOnly);

// The file dialog's filters when saving a document: a classic icon as an icon only; a modern
// document its own kind first, then the kinds it can become.
struct SaveFilters {
    std::string filter;
    std::string extension;
};
SaveFilters SaveFiltersOf(const IconDocument& document);

}  // namespace qv::editor
