#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The one place where views follow a document: when a slot's window is made, the canvas, the
// icon preview, All Sizes, the undo preview, the entry strip and the recovery copy subscribe to
// its document, each taking the changes it shows.
void ListenToDocument(Editor& editor, int slot);

}  // namespace qv::editor
