#include "editor/documents/Documents.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "common/AtomicFile.h"
#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/core/DocumentEdits.h"
#include "editor/core/Enabling.h"
#include "editor/documents/DocumentFiles.h"
#include "editor/documents/DocumentListeners.h"
#include "editor/edit/Entries.h"
#include "editor/edit/Undo.h"
#include "editor/input/Mouse.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

// Cursors and PNG pictures open too.
constexpr const char* kOpenIconFilter =
    "Icon Files (*.ico *.cur)|*.ico;*.cur|PNG Files (*.png)|*.png|All Files (*)|*";
constexpr const char* kIconExtension = "ICO";
constexpr const char* kUntitled = "[untitled";
// A document window at 8:1, in twips.
constexpr int kWindowWidth = 3990, kWindowHeight = 4275;

std::string UntitledName(int slot) {
    return std::string(kUntitled) + " " + std::to_string(slot) + "]";
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

int FirstFreeSlot(const EditorState& state) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (!state.Documents[slot].DocumentOpen) return slot;
    }
    return 0;
}

void SetCaption(Editor& editor, int slot, const std::string& caption) {
    editor.state.Documents[slot].Window->Caption = caption;
    editor.ports.documents.SetCaption(slot, caption);
}

// Where an open comes from decides the caption and the texts of its messages.
struct OpenRequest {
    std::string path;
    std::string caption;
    const std::string* notIconText;
};

void OpenIconFile(Editor& editor, const std::optional<OpenRequest>& given, bool fromDialog) {
    EditorState& state = editor.state;
    if (FirstFreeSlot(state) == 0) {
        ShowWarning(editor, "Icon Creation Error", messages::kNoFreeSlot);
        return;
    }
    std::optional<OpenRequest> request = given;
    if (fromDialog) {
        const auto choice = editor.ports.dialogs.OpenFile("*.ico", kOpenIconFilter, kIconExtension);
        if (!choice) return;
        request = OpenRequest{choice->path, choice->title, &messages::kNotIconFromDialog};
    }
    for (int slot = 1; slot <= kSlots; ++slot) {
        const DocumentSlot& document = state.Documents[slot];
        if (document.DocumentOpen && document.Window->ImageTag == request->path) {
            ShowWarning(editor, "Load Error",
                        "File " + Upper(request->caption) + " already loaded!");
            return;
        }
    }

    editor.ports.mainWindow.SetBusy(true);
    DocumentRead read = ReadDocument(request->path);
    if (!read.document) {
        editor.ports.mainWindow.SetBusy(false);
        // The texts of old, with a line saying which file it was and why it did not open.
        ShowWarning(editor, "Load Error",
                    *request->notIconText + kCR +
                        std::filesystem::path(request->path).filename().string() + ": " +
                        read.reason);
        return;
    }
    NewDocument(editor);
    const int slot = state.ActiveDocument;
    DocumentWindow& window = *state.Documents[slot].Window;
    ShowDocument(editor, std::move(*read.document));
    window.ImageTag = request->path;
    UpdateRecentFiles(editor, RecentMode::Add, request->path);
    SetCaption(editor, slot, request->caption);
    editor.ports.mainWindow.SetBusy(false);
    const std::string outside = HotspotsOutside(window.Document, false);
    if (!outside.empty()) {
        ShowWarning(editor, "Hotspot",
                    "These hotspots lie outside their entries; each is kept as it is until its "
                    "entry changes:" +
                        std::string(1, kCR) + outside);
    }
}

// What a modern document loses when written under a name is said first; false when the user
// would rather not, or a PNG file cannot hold it.
bool MayWriteAs(Editor& editor, const IconDocument& document, const std::string& path) {
    const picture::IconFile& file = document.file;
    const picture::SavedKind kind = picture::SavedKindOf(path);
    if (kind == picture::SavedKind::Png && !picture::HoldsAsPng(file)) {
        ShowWarning(editor, "Save Error",
                    std::string("WARNING!") + kCR +
                        "A PNG file holds one picture of an icon: save the document as an icon "
                        "(.ico) or a cursor (.cur)." +
                        kCR + path);
        return false;
    }
    auto ask = [&](const std::string& text) {
        return editor.ports.dialogs.ShowMessage("Save", MessageIcon::Question,
                                                MessageButtons::YesNo, text) == Answer::Yes;
    };
    if (file.kind == picture::IconKind::Cursor && kind == picture::SavedKind::Icon &&
        !ask(std::string("The hotspots will be dropped.") + kCR + "Save it as an icon?")) {
        return false;
    }
    const std::string outside = HotspotsOutside(document, true);
    if (kind != picture::SavedKind::Icon && !outside.empty()) {
        ShowWarning(editor, "Hotspot",
                    "These hotspots lie outside their entries, which changed: each is saved on "
                    "the entry's nearest pixel." +
                        std::string(1, kCR) + outside);
    }
    if (file.SixteenBitPng() && !file.Unchanged() &&
        !ask(std::string("The picture has 16 bits a sample: it will be saved with 8.") + kCR +
             "Save it?")) {
        return false;
    }
    return true;
}

}  // namespace

void DocumentLoad(Editor& editor, int slotNumber) {
    DocumentSlot& slot = editor.state.Documents[slotNumber];
    slot.Window = std::make_unique<DocumentWindow>();
    ListenToDocument(editor, slotNumber);
    DocumentWindow& window = *slot.Window;
    // The canvas's design size: 256 x 256 pixels inside its border, so 8:1, one canvas pixel to
    // a screen pixel until the view tells its screen's scale.
    constexpr int kDesignWidth = 8 * kIconSize;
    slot.ZoomFactor = kDesignWidth / kIconSize;
    SizeCanvas(editor, slotNumber);
    window.Tag = std::to_string(slotNumber);
    slot.SelectionActive = false;
    slot.SelectionFloating = false;
    slot.ZoomScrollValue = 34;
}

void DocumentActivate(Editor& editor, int slotNumber) {
    EditorState& state = editor.state;
    if (slotNumber < 1 || slotNumber > kSlots || !state.Documents[slotNumber].Window) return;
    // A drag never follows the keys or the mouse into another document.
    if (slotNumber != state.ActiveDocument) CanvasMouseLost(editor, state.ActiveDocument);
    state.ActiveDocument = slotNumber;
    DocumentSlot& slot = state.Active();
    const UndoHistory& history = slot.Window->Undo;

    if (slot.SelectionActive && !slot.SelectionFloating && !state.SelectionCommandsEnabled) {
        SetSelectionCommandsEnabled(editor, true);
    }
    if (state.SelectionCommandsEnabled && (!slot.SelectionActive || slot.SelectionFloating)) {
        SetSelectionCommandsEnabled(editor, false);
    }
    UpdateRotateEnabled(editor);
    if (slot.SelectionActive || slot.SelectionFloating) {
        MakeSelectorCurrent(editor);
    }
    SetUndoRedoEnabled(editor, history.CanUndo(), history.CanRedo());
    RefreshIconPreview(editor);
    RefreshAllSizes(editor, false);
    RenderWholeCanvas(editor);
    RefreshUndoPreview(editor);
    ShowDocumentZoom(editor);
    UpdateIconCommands(editor);
}

bool DocumentUnload(Editor& editor, int slotNumber) {
    EditorState& state = editor.state;
    if (slotNumber < 1 || slotNumber > kSlots || !state.Documents[slotNumber].Window) return true;
    state.ActiveDocument = slotNumber;
    DocumentSlot& slot = state.Active();
    if (slot.DocumentModified) {
        // The question shows what it asks about; after Cancel that document stays in front and
        // active for the menus, the keys and the preview.
        editor.ports.documents.Activate(slotNumber);
        const Answer answer = editor.ports.dialogs.ShowMessage(
            "Question", MessageIcon::Question, MessageButtons::YesNoCancel,
            std::string("Save changes to:") + kCR + slot.Window->Caption + kCR);
        bool refuse = answer == Answer::Cancel;
        if (answer == Answer::Yes) {
            SaveDocument(editor, SaveMode::Save);
            refuse = slot.DocumentModified;
        }
        if (refuse) {
            if (state.ClosingAll) state.CloseCancelled = true;
            return false;
        }
    }
    slot.DocumentOpen = false;
    ClearPreviews(editor);
    if (!CheckAnyDocumentOpen(state)) {
        UpdateNoDocumentCommands(editor);
        if (state.ZoomControlShown) editor.ports.preview.SetZoomLabel("");
    }
    slot.Window.reset();
    UpdateIconCommands(editor);
    return true;
}

void NewDocument(Editor& editor) {
    EditorState& state = editor.state;
    const int slotNumber = FirstFreeSlot(state);
    if (slotNumber == 0) {
        ShowWarning(editor, "Icon Creation Error", messages::kNoFreeSlot);
        return;
    }
    UpdateNoDocumentCommands(editor);
    CanvasMouseLost(editor, state.ActiveDocument);
    state.ActiveDocument = slotNumber;
    DocumentSlot& slot = state.Documents[slotNumber];
    slot.DocumentModified = false;
    slot.DocumentOpen = true;
    if (!slot.Window) DocumentLoad(editor, slotNumber);
    slot.Window->ImageTag = UntitledName(slotNumber);
    slot.Window->Caption = UntitledName(slotNumber);
    editor.ports.documents.Create(slotNumber);
    // The view may have activated another window meanwhile; the new document is the active one.
    state.ActiveDocument = slotNumber;
    editor.ports.documents.SetCaption(slotNumber, slot.Window->Caption);
    editor.ports.documents.SetSizeTwips(slotNumber, kWindowWidth, kWindowHeight);
    slot.SelectionRect = {0, 0, kIconSize * slot.ZoomFactor, kIconSize * slot.ZoomFactor};
    RenderWholeCanvas(editor);
    // Whether or not the view's activation has reached the core yet.
    RefreshIconPreview(editor);
    RefreshAllSizes(editor, false);
    UpdateIconCommands(editor);
}

void NewIconSet(Editor& editor) {
    if (FirstFreeSlot(editor.state) == 0) {
        ShowWarning(editor, "Icon Creation Error", messages::kNoFreeSlot);
        return;
    }
    const std::optional<IconSetRequest> request = editor.ports.mainWindow.AskIconSet();
    if (!request) return;
    const std::optional<std::vector<int>> sizes = ParseIconSizes(request->sizes);
    if (!sizes) {
        ShowWarning(editor, "New Icon Set",
                    std::string("WARNING!") + kCR +
                        "Sizes are whole numbers from 1 to 256, each once:" + kCR + request->sizes);
        return;
    }
    NewDocument(editor);
    ShowDocument(editor, NewIconSetDocument(*sizes, request->cursor));
}

void ShowDocument(Editor& editor, IconDocument document) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    DocumentSlot& slot = state.Active();
    slot.KeyCursorX = 0;
    slot.KeyCursorY = 0;
    ChangeEntries(
        editor, [&](IconDocument& shown) { shown = std::move(document); }, false);
}

bool IsUntitled(const DocumentWindow& window) {
    return window.Caption.rfind(kUntitled, 0) == 0;
}

void OpenWithDialog(Editor& editor) {
    OpenIconFile(editor, std::nullopt, true);
}

void OpenRecentFile(Editor& editor, int entry) {
    if (entry < 1 || entry > kRecentFiles) return;
    const std::string path = editor.state.RecentFiles[entry];
    OpenIconFile(editor, OpenRequest{path, path, &messages::kNotIconFromPath}, false);
}

void OpenIconPath(Editor& editor, const std::string& path) {
    // The document is known by where the file is, whatever folder the editor was started in:
    // its path, the recent list and the already-loaded test take the absolute path; the caption
    // shows the path as it was given.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    OpenIconFile(editor,
                 OpenRequest{error ? path : absolute.lexically_normal().string(), path,
                             &messages::kNotIconFromPath},
                 false);
}

void SaveDocument(Editor& editor, SaveMode mode) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || !CheckAnyDocumentOpen(state)) return;
    const int slot = state.ActiveDocument;
    DocumentWindow& window = *state.Active().Window;
    const IconDocument& document = window.Document;
    // A PNG file holds one picture of an icon: a document that outgrew it saves through Save As.
    const bool outgrownPng = !document.classic && !IsUntitled(window) &&
                             picture::SavedKindOf(window.ImageTag) == picture::SavedKind::Png &&
                             !picture::HoldsAsPng(document.file);
    std::optional<FileChoice> choice;
    if (mode == SaveMode::SaveAs || IsUntitled(window) || outgrownPng) {
        const SaveFilters filters = SaveFiltersOf(document);
        choice = editor.ports.dialogs.SaveFile(
            IsUntitled(window) ? (document.Cursor() ? "*.cur" : "*.ico") : window.ImageTag,
            filters.filter, filters.extension);
        if (!choice) return;
    }
    const std::string target = choice ? choice->path : window.ImageTag;
    // What floats is part of the drawing: it lands before the write, as no undo step.
    if (state.Active().SelectionFloating) PutDownSelection(editor, true);
    if (!document.classic && !MayWriteAs(editor, document, target)) return;
    // The document takes the new name only once the file holds it: a failed write leaves the
    // caption, the path and the recent list naming what is really saved.
    if (!WriteIconFile(editor, target)) return;
    if (choice) {
        SetCaption(editor, slot, choice->title);
        window.ImageTag = target;
    }
    UpdateRecentFiles(editor, RecentMode::Add, target);
    // Saved under another kind's name, a modern document is of that kind now; its entries are
    // no longer changed.
    DocumentSaved(state.Active());
    UpdateIconCommands(editor);
}

bool WriteIconFile(Editor& editor, const std::string& path) {
    DocumentSlot& slot = editor.state.Active();
    DocumentWindow& window = *slot.Window;
    picture::IconFile saved = window.Document.file;
    std::string bytes;
    if (window.Document.classic) {
        // The classic rules: one 32 x 32 entry, white transparent; unchanged, the file as read.
        if (saved.Unchanged()) {
            bytes = saved.original;
        } else {
            bytes = picture::EncodeClassicIcon(window.Image());
        }
    } else {
        picture::TakeSavedKind(saved, picture::SavedKindOf(path));
    }
    std::vector<picture::KeptBytes> placed;
    if (!window.Document.classic) bytes = picture::EncodeIconFile(saved, &placed);
    // Only a file that was really written counts as saved: otherwise the close prompt would let
    // the drawing go.
    if (!WriteFileAtomically(path, bytes)) {
        ShowWarning(editor, "Save Error",
                    std::string("WARNING!") + kCR + "The icon could not be saved to:" + kCR + path);
        return false;
    }
    slot.DocumentModified = false;
    // The entries now come from the file written: each keeps the bytes it has there, so that the
    // next save writes them back as they are. An undo step's bytes still hold its pixels.
    if (window.Document.classic) {
        std::optional<picture::IconFile> read = picture::ReadIconFile(bytes);
        if (read) placed = {std::move(*read->entries[0].kept)};
    }
    for (std::size_t i = 0; i < placed.size() && i < saved.entries.size(); ++i)
        saved.entries[i].kept = std::move(placed[i]);
    saved.original = std::move(bytes);
    window.Document.file = std::move(saved);
    return true;
}

void UpdateRecentFiles(Editor& editor, RecentMode mode, const std::string& path) {
    EditorState& state = editor.state;
    auto count = [&] {
        state.RecentCount = std::count_if(state.RecentFiles.begin() + 1, state.RecentFiles.end(),
                                          [](const std::string& entry) { return !entry.empty(); });
    };
    bool changed = mode == RecentMode::Add;
    if (mode == RecentMode::Add) {
        count();
        if (std::find(state.RecentFiles.begin() + 1, state.RecentFiles.end(), path) !=
            state.RecentFiles.end()) {
            changed = false;
        } else if (!state.RecentFiles[kRecentFiles].empty()) {
            std::move_backward(state.RecentFiles.begin() + 1,
                               state.RecentFiles.begin() + kRecentFiles, state.RecentFiles.end());
            state.RecentFiles[1] = path;
        } else {
            // Right after the last filled entry; the first empty one, so that a list with a
            // gap (edited by hand) never loses an entry.
            *std::find(state.RecentFiles.begin() + 1, state.RecentFiles.end(), std::string()) =
                path;
        }
    }
    if (mode == RecentMode::Add && !changed) return;
    count();
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemVisible(item::FileRecentSeparator, state.RecentCount > 0);
    for (int entry = 1; entry <= kRecentFiles; ++entry) {
        if (state.RecentFiles[entry].empty()) continue;
        window.SetItemCaption(item::FileRecent(entry), state.RecentFiles[entry]);
        window.SetItemVisible(item::FileRecent(entry), true);
    }
}

}  // namespace qv::editor
