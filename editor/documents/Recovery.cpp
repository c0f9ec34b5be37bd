#include "editor/documents/Recovery.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/tools/Selector.h"

namespace qv::editor {

namespace {

constexpr auto kWriteInterval = std::chrono::seconds(1);

// What a copy holds: the document with what floats put down, a modern one as the file it would
// be saved as.
struct Contents {
    std::string caption, path;
    raster::Bitmap image;
    std::string iconFile;
};

Contents ContentsOf(const EditorState& state, const DocumentSlot& slot) {
    const DocumentWindow& window = *slot.Window;
    Contents contents{
        window.Caption, IsUntitled(window) ? "" : window.ImageTag, window.Image(), {}};
    if (slot.SelectionFloating) LandSelection(state, slot, contents.image);
    if (!window.Document.classic && !slot.SelectionFloating) {
        contents.iconFile = picture::EncodeIconFile(window.Document.file);
    } else if (!window.Document.classic) {
        // What floats lands in a copy of the document only.
        picture::IconFile file = window.Document.file;
        picture::IconFileEntry& entry =
            file.entries[static_cast<std::size_t>(window.Document.current)];
        entry.pixels.Words() = contents.image;
        entry.MarkChanged();
        contents.iconFile = picture::EncodeIconFile(file);
    }
    return contents;
}

// The entries of a recovered document that the file on disk does not hold as they are were
// changed before the editor went: they show as changed, and are written from their pixels.
void MarkUnsavedEntries(IconDocument& document, const std::string& path) {
    const std::optional<picture::IconFile> saved =
        path.empty() ? std::nullopt : picture::ReadIconFileAt(path);
    for (std::size_t i = 0; i < document.file.entries.size(); ++i) {
        picture::IconFileEntry& entry = document.file.entries[i];
        const picture::IconFileEntry* there =
            saved && i < saved->entries.size() ? &saved->entries[i] : nullptr;
        // The directory's last four bytes are where the data starts, which other entries move.
        const bool same =
            there != nullptr && there->kept && entry.kept &&
            there->kept->payload == entry.kept->payload &&
            there->kept->directory.substr(0, 12) == entry.kept->directory.substr(0, 12);
        if (same) continue;
        entry.MarkChanged();
        document.SetChangedByHand(static_cast<int>(i), true);
    }
}

int FreeSlots(const EditorState& state) {
    return static_cast<int>(
        std::count_if(state.Documents.begin() + 1, state.Documents.end(),
                      [](const DocumentSlot& slot) { return !slot.DocumentOpen; }));
}

void Restore(Editor& editor, const RecoveryCopy& copy) {
    NewDocument(editor);
    EditorState& state = editor.state;
    const int slot = state.ActiveDocument;
    DocumentWindow& window = *state.Active().Window;
    // A modern copy was read whole when it was found.
    std::optional<picture::IconFile> file;
    if (!copy.iconFile.empty()) file = picture::ReadIconFile(copy.iconFile);
    std::optional<IconDocument> modern;
    if (file) modern = ModernDocument(std::move(*file));
    if (modern) MarkUnsavedEntries(*modern, copy.path);
    ShowDocument(editor, modern ? std::move(*modern) : ClassicDocument(copy.image));
    if (!copy.path.empty()) {
        window.ImageTag = copy.path;
        window.Caption = copy.caption;
        editor.ports.documents.SetCaption(slot, copy.caption);
    }
    state.Active().DocumentModified = true;
    // Taken over at once, under this editor's lock: a second crash loses nothing.
    const Contents contents = ContentsOf(state, state.Active());
    editor.recovery.Write(slot, contents.caption, contents.path, contents.image, contents.iconFile,
                          RecoveryStore::Clock::now());
}

// Copies that cannot be kept are said once, in a message box: the user saves more often then.
void TellFailure(Editor& editor) {
    const std::string failure = editor.recovery.TakeFailure();
    if (failure.empty()) return;
    ShowWarning(editor, "Recovery Error",
                std::string("WARNING!") + kCR +
                    "Unsaved changes cannot be kept against a crash:" + kCR + failure);
}

}  // namespace

void KeepRecoveryCopies(Editor& editor, RecoveryStore::Clock::time_point now) {
    RecoveryStore& store = editor.recovery;
    if (!store.On()) return;
    const EditorState& state = editor.state;
    for (int s = 1; s <= kSlots; ++s) {
        const DocumentSlot& slot = state.Documents[s];
        if (!slot.DocumentOpen || !slot.DocumentModified || !slot.Window) {
            store.Remove(s);
            continue;
        }
        // A drag is a change not yet finished.
        if (state.DragButton != 0 && s == state.ActiveDocument) continue;
        // A copy is rewritten only after the document told of a change, and not too often.
        if (store.Holds(s) &&
            (!store.ChangedSinceWritten(s) || now - store.WrittenAt(s) < kWriteInterval)) {
            continue;
        }
        const Contents contents = ContentsOf(state, slot);
        store.Write(s, contents.caption, contents.path, contents.image, contents.iconFile, now);
    }
    TellFailure(editor);
}

void OfferRecovery(Editor& editor) {
    if (!editor.recovery.Start()) {
        TellFailure(editor);
        return;
    }
    std::vector<RecoveryCopy> copies = editor.recovery.Orphans();
    if (copies.empty()) return;
    // Of several copies of one file, the newest is offered; the others go with the answer.
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.written > b.written; });
    std::vector<RecoveryCopy> offered, older;
    std::set<std::string> seen;
    for (RecoveryCopy& copy : copies) {
        if (!copy.path.empty() && !seen.insert(copy.path).second) {
            older.push_back(std::move(copy));
        } else {
            offered.push_back(std::move(copy));
        }
    }
    // Each gone editor's documents in the order of its slots.
    std::sort(offered.begin(), offered.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return std::tie(a.owner, a.slot) < std::tie(b.owner, b.slot);
    });

    std::string text = "Recover the unsaved changes of:";
    for (const RecoveryCopy& copy : offered)
        text += kCR + copy.caption + (copy.readable ? "" : " (could not be read)");
    const Answer answer = editor.ports.dialogs.ShowMessage("Recover", MessageIcon::Question,
                                                           MessageButtons::YesNo, text);
    for (const RecoveryCopy& copy : older)
        RecoveryStore::Discard(copy);
    for (const RecoveryCopy& copy : offered) {
        // Beyond the last free slot, the rest wait for the next start.
        if (answer == Answer::Yes && copy.readable) {
            if (FreeSlots(editor.state) == 0) break;
            Restore(editor, copy);
        }
        RecoveryStore::Discard(copy);
    }
}

void EndRecovery(Editor& editor) {
    editor.recovery.RemoveAll();
}

}  // namespace qv::editor
