#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// Opening the All Sizes window: shown flag and check mark, the active document's entries, its
// place (the default place the first time).
void AllSizesLoad(Editor& editor);
// Closing it, by whatever means: flag and check mark cleared, its place kept.
void AllSizesUnload(Editor& editor);

}  // namespace qv::editor
