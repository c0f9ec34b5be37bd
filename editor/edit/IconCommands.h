#pragma once

#include "editor/core/Editor.h"

namespace qv::editor {

// The Icon menu's commands on the active document, each one undo step of the whole document.

// Make Modern (classic documents): the document becomes a modern one holding the entry the
// classic save writes (white transparent, black under it, its depth and palette), so that saving
// at once writes the same bytes.
void MakeModern(Editor& editor);

// Add Size (modern documents): a size from 1 to 256 not there yet, asked for, blank or remade
// from the current entry, placed among the others largest first (after those of its size);
// it becomes current. Anything else typed is refused with a message.
void AddSize(Editor& editor);

// Entry Format (modern documents): the current entry takes the format chosen; one that cannot
// hold its pixels exactly says first how many pixels change (colours reduced to the best palette
// of its size, alpha to 0 or 255 below 32 bits).
void EntryFormat(Editor& editor);

// Delete Entry (modern documents): asks, then removes the current entry; the last one is
// refused with a message.
void DeleteEntry(Editor& editor);

// Remake Other Sizes (modern documents): every other square entry remade from the current one
// by the fit (linear light, premultiplied alpha, exact area coverage; whole-factor
// enlargement), a cursor's hotspot scaled with it. Entries changed by hand since they were read
// or remade are named in a question first: Yes remakes them too, No only the others, Cancel
// nothing.
void RemakeOtherSizes(Editor& editor);

// The press a pick waits for (Icon > Pick Colour, Hotspot) at icon pixel (x, y): the colour under
// it becomes the button's drawing colour, or the current entry's hotspot goes there (one undo
// step). The pick is then over.
void TakePick(Editor& editor, CanvasPick pick, int button, int x, int y);

// The Icon menu's entry point for its item indexes.
void IconCommand(Editor& editor, int index);

}  // namespace qv::editor
