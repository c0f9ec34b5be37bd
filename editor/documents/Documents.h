#pragma once

#include <string>

#include "editor/core/Editor.h"

namespace qv::editor {

// Document window events, called by the window views.
void DocumentLoad(Editor& editor, int slot);
void DocumentActivate(Editor& editor, int slot);
// The close prompt; false when the window must stay open.
bool DocumentUnload(Editor& editor, int slot);

// Creating and opening.
void NewDocument(Editor& editor);
// The active document takes a document read or recovered: its canvas, views and previews show
// it from its first current entry, the key cursor at (0, 0).
void ShowDocument(Editor& editor, IconDocument document);
// Icon > New Icon Set: the sizes and kind asked for, then a modern document of transparent
// entries in the next free slot, as New makes a classic one; sizes out of range or twice are
// refused with a message.
void NewIconSet(Editor& editor);
// A document never saved: its caption is the "[untitled N]" of its slot.
bool IsUntitled(const DocumentWindow& window);
void OpenWithDialog(Editor& editor);
void OpenRecentFile(Editor& editor, int entry);
void OpenIconPath(Editor& editor, const std::string& path);

// Saving and the recent-files list.
enum class SaveMode { SaveAs = 2, Save = 3 };
void SaveDocument(Editor& editor, SaveMode mode);
// Writes the active document: a classic one as an icon of its image (unchanged, the file it was
// read from), a modern one entry by entry as the kind its name says; false, with the "Save
// Error" message, when the file could not be written (the document then stays modified). Its
// entries then keep the bytes they have in the file.
bool WriteIconFile(Editor& editor, const std::string& path);
enum class RecentMode { Add, Refresh };
void UpdateRecentFiles(Editor& editor, RecentMode mode, const std::string& path = {});

// The texts of the editor's messages.
namespace messages {
inline const std::string kNotIconFromDialog =
    std::string("WARNING!") + kCR +
    "This file is not a Windows compatible icon.  If you want to convert a bitmap to an icon, use "
    "the Bitmaps Converter instead";
inline const std::string kNotIconFromPath =
    std::string("WARNING!") + kCR +
    "This file is not a Windows compatible icon or no longer available.  If you want to convert a "
    "bitmap to an icon, use the Bitmaps Converter instead";
inline const std::string kNoFreeSlot =
    std::string("WARNING!") + kCR +
    "It's not possible to load more than 15 icons.  Close some and try again.";
}  // namespace messages

}  // namespace qv::editor
