#include "editor/documents/Documents.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "common/AtomicFile.h"
#include "common/picture/IconFile.h"
#include "common/picture/Picture.h"
#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/core/Enabling.h"
#include "editor/edit/Entries.h"
#include "editor/edit/Undo.h"
#include "editor/input/Mouse.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {

constexpr const char* kIconFilter = "Icon Files (*.ico)|*.ico";
constexpr const char* kOpenIconFilter = "Icon Files (*.ico *.cur)|*.ico;*.cur";  // cursors open too
constexpr const char* kIconExtension = "ICO";
constexpr const char* kCursorFilter = "Cursor Files (*.cur)|*.cur";
constexpr const char* kCursorExtension = "CUR";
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

void ShowWarning(Editor& editor, const std::string& title, const std::string& text) {
    editor.ports.dialogs.ShowMessage(title, MessageIcon::Exclamation, MessageButtons::Ok, text);
}

void SetCaption(Editor& editor, int slot, const std::string& caption) {
    editor.state.Documents[slot].Window->Caption = caption;
    editor.ports.documents.SetCaption(slot, caption);
}

// A file as the document it opens as: classic when it holds one 32 x 32 bitmap entry of 1, 4, 8
// or 24 bits (read as the editor always has), modern otherwise; nothing when it is no icon, or
// no entry of it can be edited.
std::optional<IconDocument> ReadDocument(const std::string& path) {
    std::optional<picture::IconFile> file = picture::ReadIconFileAt(path);
    if (!file || picture::IsClassic(*file)) {
        picture::Picture test = picture::LoadPicture(path, picture::EntryRule::Editor);
        if (test.kind != picture::PictureKind::Icon) return std::nullopt;
        return ClassicDocument(picture::EditorImage(test.image));
    }
    return ModernDocument(std::move(*file));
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
    std::optional<IconDocument> document = ReadDocument(request->path);
    if (!document) {
        editor.ports.mainWindow.SetBusy(false);
        ShowWarning(editor, "Load Error", *request->notIconText);
        return;
    }
    NewDocument(editor);
    const int slot = state.ActiveDocument;
    DocumentWindow& window = *state.Documents[slot].Window;
    ShowDocument(editor, std::move(*document));
    window.ImageTag = request->path;
    UpdateRecentFiles(editor, RecentMode::Add, request->path);
    SetCaption(editor, slot, request->caption);
    // The window's activation showed the blank image that came before the file's.
    RefreshIconPreview(editor);
    editor.ports.mainWindow.SetBusy(false);
}

}  // namespace

void DocumentLoad(Editor& editor, int slotNumber) {
    DocumentSlot& slot = editor.state.Documents[slotNumber];
    slot.Window = std::make_unique<DocumentWindow>();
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
    slot.Window->Document = std::move(document);
    slot.KeyCursorX = 0;
    slot.KeyCursorY = 0;
    ShowDocumentEntries(editor);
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
    OpenIconFile(editor, OpenRequest{path, path, &messages::kNotIconFromPath}, false);
}

void SaveDocument(Editor& editor, SaveMode mode) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen() || !CheckAnyDocumentOpen(state)) return;
    const int slot = state.ActiveDocument;
    DocumentWindow& window = *state.Active().Window;
    std::optional<FileChoice> choice;
    if (mode == SaveMode::SaveAs || IsUntitled(window)) {
        const bool cursor = window.Document.Cursor();
        choice = editor.ports.dialogs.SaveFile(
            IsUntitled(window) ? (cursor ? "*.cur" : "*.ico") : window.ImageTag,
            cursor ? kCursorFilter : kIconFilter, cursor ? kCursorExtension : kIconExtension);
        if (!choice) return;
    }
    const std::string target = choice ? choice->path : window.ImageTag;
    // What floats is part of the drawing: it lands before the write, as no undo step.
    if (state.Active().SelectionFloating) {
        PutDownSelection(editor, true);
        RenderWholeCanvas(editor);
    }
    // The document takes the new name only once the file holds it: a failed write leaves the
    // caption, the path and the recent list naming what is really saved.
    if (!WriteIconFile(editor, target)) return;
    if (choice) {
        SetCaption(editor, slot, choice->title);
        window.ImageTag = target;
    }
    UpdateRecentFiles(editor, RecentMode::Add, target);
}

bool WriteIconFile(Editor& editor, const std::string& path) {
    DocumentSlot& slot = editor.state.Active();
    DocumentWindow& window = *slot.Window;
    bool written;
    if (window.Document.classic) {
        editor.IconSaving.Add(window.Image());
        const auto icon = editor.IconSaving.MakeIcon(0);
        written = picture::WriteIconFile(path, *icon);
        editor.IconSaving.Clear();
    } else {
        written = WriteModernDocument(window, path);
    }
    // Only a file that was really written counts as saved: otherwise the close prompt would let
    // the drawing go.
    if (written) {
        slot.DocumentModified = false;
    } else {
        ShowWarning(editor, "Save Error",
                    std::string("WARNING!") + kCR + "The icon could not be saved to:" + kCR + path);
    }
    return written;
}

bool WriteModernDocument(DocumentWindow& window, const std::string& path) {
    picture::IconFile& file = window.Document.file;
    std::vector<picture::KeptBytes> placed;
    std::string bytes = picture::EncodeIconFile(file, &placed);
    if (!WriteFileAtomically(path, bytes)) return false;
    // The entries now come from the file written: each keeps the bytes it has there, so that the
    // next save writes them back as they are. An undo step's bytes still hold its pixels.
    for (std::size_t i = 0; i < file.entries.size(); ++i)
        file.entries[i].kept = std::move(placed[i]);
    file.pngFile = file.pngFile && bytes == file.original;
    file.original = std::move(bytes);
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
