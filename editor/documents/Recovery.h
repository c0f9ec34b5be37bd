#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// Keeps each document's recovery copy current: every slot with unsaved changes has a copy of
// its image (a floating selection landed in the copy only), caption and path, rewritten when
// any of them changed and the last write is a second old; a saved or closed document's copy
// goes. Nothing is written while a mouse button is held on the canvas. The first copy that
// cannot be written is said once, in a message box. Called often by the main window's timer,
// never from a mouse event.
void KeepRecoveryCopies(Editor& editor, RecoveryStore::Clock::time_point now);

// At start-up, before the command-line file opens: takes this editor's lock and, when editors
// that are gone left copies, asks whether to recover them. Yes opens each (the newest of one
// path) as a changed document, up to the free slots, and takes its copy over; No deletes them.
// A copy that cannot be read is named in the question and deleted with either answer; a folder
// that cannot be used is said in a message box.
void OfferRecovery(Editor& editor);

// A normal exit: this editor's copies go.
void EndRecovery(Editor& editor);

}  // namespace qv::editor
