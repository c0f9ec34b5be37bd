/*
 * Carries out the Icon menu's commands on the active document. Each editing command first gets the
 * document through CommandDocument, which refuses during a drag or for the wrong kind and puts
 * down any selection, asks what it needs through dialogs, takes a document snapshot for undo, then
 * applies its change inside ChangeEntries so the cursor, views and menus follow. Make Modern turns
 * a classic image into a modern document; Add Size, Entry Format, Delete Entry and Remake Other
 * Sizes act only on modern ones. Pick Colour and Hotspot take two steps: ChoosePick arms a pick
 * and TakePick uses it on the next canvas press. The changed-by-hand flags let Remake Other Sizes
 * ask before overwriting edited entries.
 */
#include "editor/edit/IconCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/picture/ColourReduction.h"
#include "common/picture/Fit.h"
#include "common/picture/IconWriter.h"
#include "editor/edit/Entries.h"
#include "editor/edit/Undo.h"
#include "editor/tools/Selector.h"
#include "editor/toolwindows/Palette.h"

namespace qv::editor {

namespace {

// The active document, its selection put down first, when it is of the kind a command needs.
const IconDocument* CommandDocument(Editor& editor, bool modern) {
    EditorState& state = editor.state;
    // No command runs while a mouse button is held on the canvas.
    if (!state.ActiveOpen() || state.DragButton != 0) return nullptr;
    DocumentSlot& slot = state.Active();
    // Modern-only commands pass true, so a classic document (classic true) is refused; Make Modern
    // passes false and refuses modern documents.
    if (slot.Window->Document.classic == modern) return nullptr;
    // Putting the selection down before returning means the snapshot and the change both see its
    // pixels landed.
    if (slot.SelectionActive) PutDownSelection(editor, true);
    return &slot.Window->Document;
}

// A pick waits for the next press on the canvas; choosing it again, or the other, changes it.
void ChoosePick(Editor& editor, CanvasPick pick) {
    EditorState& state = editor.state;
    // Choosing the armed pick again disarms it; choosing the other replaces it, and the two menu
    // checks follow.
    state.Pick = state.Pick == pick ? CanvasPick::None : pick;
    editor.ports.mainWindow.SetItemChecked(item::IconPickColour, state.Pick == CanvasPick::Colour);
    editor.ports.mainWindow.SetItemChecked(item::IconHotspot, state.Pick == CanvasPick::Hotspot);
}

// An entry of `side` pixels made from one of `from`: the source's hotspot keeps its place on the
// picture, floor(h x side / from), inside the entry.
void ScaleHotspot(picture::IconFileEntry& entry, const picture::IconFileEntry& source, int from,
                  int side) {
    // Integer division floors: a hotspot at 31 in a 32 entry scaled to 16 gives 31 x 16 / 32 = 15;
    // the min keeps a scaled-up hotspot from passing the last pixel.
    entry.hotspotX = std::min(source.hotspotX * side / from, side - 1);
    entry.hotspotY = std::min(source.hotspotY * side / from, side - 1);
}

// What a format loses, a line for each kind of loss.
std::string EntryFormatQuestion(const picture::PixelChanges& changes) {
    // The total comes first, then a line for each kind of loss with a nonzero count.
    std::string text = std::to_string(changes.Total()) + " pixels change in this format:";
    const auto line = [&](std::size_t count, const char* what) {
        if (count > 0) text += kCR + std::to_string(count) + " " + what;
    };
    line(changes.colours, "take another colour");
    line(changes.partialAlpha, "lose their partial transparency");
    line(changes.transparency, "lose their transparency");
    return text + kCR + "Change the format?";
}

}  // namespace

void MakeModern(Editor& editor) {
    const IconDocument* document = CommandDocument(editor, false);
    if (document == nullptr) return;
    // The image is encoded as a classic icon file and read back, so the modern document holds what
    // a saved classic icon would.
    const std::string bytes = picture::EncodeClassicIcon(document->Image());
    std::optional<picture::IconFile> file = picture::ReadIconFile(bytes);
    // A failed read or conversion returns before the snapshot, leaving the document and undo
    // history untouched.
    if (!file) return;
    std::optional<IconDocument> modern = ModernDocument(std::move(*file));
    if (!modern) return;
    TakeDocumentSnapshot(editor);
    ChangeEntries(editor, [&](IconDocument& changed) { changed = std::move(*modern); });
}

void DeleteEntry(Editor& editor) {
    const IconDocument* document = CommandDocument(editor, true);
    if (document == nullptr) return;
    const std::vector<picture::IconFileEntry>& entries = document->file.entries;
    // With a single entry nothing is asked: the warning shows and the document stays as it is.
    if (entries.size() < 2) {
        ShowWarning(editor, "Delete Entry",
                    std::string("WARNING!") + kCR + "An icon keeps at least one entry.");
        return;
    }
    const Answer answer = editor.ports.dialogs.ShowMessage(
        "Delete Entry", MessageIcon::Question, MessageButtons::YesNo,
        "Delete the entry " + EntryLabel(document->Current()) + "?");
    if (answer != Answer::Yes) return;
    TakeDocumentSnapshot(editor);
    ChangeEntries(editor, [](IconDocument& changed) {
        std::vector<picture::IconFileEntry>& left = changed.file.entries;
        const int gone = changed.current;
        left.erase(left.begin() + gone);
        // changedByHand can be shorter than the entries, so it is only erased where it reaches.
        if (static_cast<std::size_t>(gone) < changed.changedByHand.size())
            changed.changedByHand.erase(changed.changedByHand.begin() + gone);
        // The entry that took its place, else the nearest one before it that can be edited.
        changed.current = std::min(gone, static_cast<int>(left.size()) - 1);
        if (!Editable(changed.Current())) changed.current = NextEntry(changed, -1);
        if (!Editable(changed.Current())) changed.current = NextEntry(changed, 1);
        // Each fallback runs only when the choice before it cannot be edited: first backwards,
        // then forwards, then the file's first current entry.
        if (!Editable(changed.Current())) changed.current = FirstCurrentEntry(changed.file);
    });
}

void AddSize(Editor& editor) {
    const IconDocument* document = CommandDocument(editor, true);
    if (document == nullptr) return;
    const std::optional<AddSizeRequest> request = editor.ports.mainWindow.AskAddSize();
    if (!request) return;
    const std::vector<picture::IconFileEntry>& entries = document->file.entries;
    const std::optional<std::vector<int>> sides = ParseIconSizes(request->size);
    const bool there = sides && std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
                           return e.width == sides->front() && e.height == sides->front();
                       });
    // Exactly one parsed size is accepted, and only when no entry is already that square size.
    if (!sides || sides->size() != 1 || there) {
        ShowWarning(editor, "Add Size",
                    std::string("WARNING!") + kCR +
                        "A size is a whole number from 1 to 256 that the icon has not yet:" + kCR +
                        request->size);
        return;
    }
    const int side = sides->front();
    const picture::IconFileEntry& source = document->Current();
    picture::IconFileEntry entry;
    // Remade takes the current entry's pixels fitted and centred at the new side; otherwise the
    // entry is fully transparent (all words 0).
    entry.SetPixels(request->remade
                        ? std::move(picture::FitCentred(picture::RgbaView::Of(source.pixels),
                                                        std::vector<int>{side})
                                        .front())
                        : raster::RgbaImage(side, side, 0));
    // Only a 256 entry is stored as PNG; every new entry is 32-bit.
    entry.png = side == 256;
    entry.bits = 32;
    // The hotspot is scaled from the source's longer side to the new side.
    ScaleHotspot(entry, source, std::max(source.width, source.height), side);
    // In the file's order of sizes: smallest first when its entries go up, else largest first.
    const auto longer = [](const picture::IconFileEntry& e) {
        const picture::EntrySize size = picture::ShownSize(e);
        return std::max(size.width, size.height);
    };
    // Upwards needs ascending sizes and a first smaller than the last; one entry, or all of one
    // size, counts as downwards.
    const bool upwards =
        std::is_sorted(entries.begin(), entries.end(),
                       [&](const auto& a, const auto& b) { return longer(a) < longer(b); }) &&
        longer(entries.front()) < longer(entries.back());
    // With 16, 32, 48, adding 24 goes before the first longer entry, index 1; with 48, 32, 16
    // before the first shorter, index 2. With no match it goes last.
    const auto place = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return upwards ? longer(e) > side : longer(e) < side;
    });
    const int at = static_cast<int>(place - entries.begin());
    TakeDocumentSnapshot(editor);
    ChangeEntries(editor, [&](IconDocument& changed) {
        changed.file.entries.insert(changed.file.entries.begin() + at, std::move(entry));
        // The flag is inserted only when changedByHand reaches that far, keeping it in step with
        // the entries.
        if (static_cast<std::size_t>(at) <= changed.changedByHand.size())
            changed.changedByHand.insert(changed.changedByHand.begin() + at, false);
        changed.current = at;
    });
}

void EntryFormat(Editor& editor) {
    const IconDocument* document = CommandDocument(editor, true);
    if (document == nullptr) return;
    const picture::IconFileEntry& entry = document->Current();
    const std::optional<int> choice = editor.ports.mainWindow.AskEntryFormat(entry.bits, entry.png);
    if (!choice) return;
    // Choice 0 is PNG, always 32-bit; any other choice is the bit depth itself.
    const bool png = *choice == 0;
    const int bits = png ? 32 : *choice;
    raster::RgbaImage converted = picture::InBitmapFormat(entry.pixels, bits);
    const picture::PixelChanges changes = picture::ChangedPixels(entry.pixels, converted);
    // The conversion is worked out first; the user is asked only when some pixel changes, with
    // both pictures shown.
    if (changes.Total() > 0 &&
        !editor.ports.mainWindow.ConfirmEntryFormat(EntryFormatQuestion(changes),
                                                    entry.pixels.Words(), converted.Words())) {
        return;
    }
    TakeDocumentSnapshot(editor);
    ChangeEntries(editor, [&](IconDocument& changed) {
        picture::IconFileEntry& current = changed.Current();
        current.SetPixels(std::move(converted));
        current.png = png;
        current.bits = bits;
        // The palette is cleared so the entry's colours come from its new pixels.
        current.palette.clear();
        // A format change counts as a hand edit, so Remake Other Sizes asks before overwriting it.
        changed.SetChangedByHand(changed.current, true);
    });
}

void RemakeOtherSizes(Editor& editor) {
    const IconDocument* document = CommandDocument(editor, true);
    if (document == nullptr) return;
    const picture::IconFileEntry& source = document->Current();
    std::vector<int> targets, byHand;
    for (int i = 0; i < static_cast<int>(document->file.entries.size()); ++i) {
        const picture::IconFileEntry& entry = document->file.entries[static_cast<std::size_t>(i)];
        // The current entry, damaged entries and entries that are not square are never remade.
        if (i == document->current || entry.damaged || entry.width != entry.height) continue;
        targets.push_back(i);
        if (document->ChangedByHand(i)) byHand.push_back(i);
    }
    // Yes keeps every target, No drops the hand-edited ones, and Cancel stops before anything
    // changes.
    if (!byHand.empty()) {
        std::string text = "These entries were changed by hand:";
        for (int i : byHand)
            text += kCR + EntryLabel(document->file.entries[static_cast<std::size_t>(i)]);
        text += std::string() + kCR + "Remake them too?";
        const Answer answer = editor.ports.dialogs.ShowMessage(
            "Remake Other Sizes", MessageIcon::Question, MessageButtons::YesNoCancel, text);
        if (answer == Answer::Cancel) return;
        if (answer == Answer::No) {
            std::erase_if(targets, [&](int i) {
                return std::find(byHand.begin(), byHand.end(), i) != byHand.end();
            });
        }
    }
    if (targets.empty()) return;
    std::vector<int> sizes;
    for (int i : targets)
        sizes.push_back(document->file.entries[static_cast<std::size_t>(i)].width);
    std::vector<raster::RgbaImage> remade =
        picture::FitCentred(picture::RgbaView::Of(source.pixels), sizes);
    TakeDocumentSnapshot(editor);
    ChangeEntries(editor, [&](IconDocument& changed) {
        const picture::IconFileEntry& from = changed.Current();
        const int side = std::max(from.width, from.height);
        for (std::size_t k = 0; k < targets.size(); ++k) {
            const int i = targets[k];
            picture::IconFileEntry& entry = changed.file.entries[static_cast<std::size_t>(i)];
            entry.SetPixels(std::move(remade[k]));
            // Hotspots scale from the current entry's longer side, and the remade entries no
            // longer count as changed by hand.
            ScaleHotspot(entry, from, side, sizes[k]);
            changed.SetChangedByHand(i, false);
        }
    });
}

void TakePick(Editor& editor, CanvasPick pick, int button, int x, int y) {
    EditorState& state = editor.state;
    // The pick is disarmed and both checks cleared before any test, so a press outside the image
    // or with no document also ends it.
    state.Pick = CanvasPick::None;
    editor.ports.mainWindow.SetItemChecked(item::IconPickColour, false);
    editor.ports.mainWindow.SetItemChecked(item::IconHotspot, false);
    if (!state.ActiveOpen()) return;
    DocumentWindow& window = *state.Active().Window;
    // Points outside the image are ignored.
    if (x < 0 || y < 0 || x >= window.ImageWidth() || y >= window.ImageHeight()) return;
    if (pick == CanvasPick::Colour) {
        const raster::Pixel pixel = window.Image().At(x, y);
        SetDrawingColour(editor, button, ColourOfPixel(pixel));
        // A modern document also takes the pixel's alpha, the top byte of the word, for that
        // button.
        if (state.ActiveModern()) SetDrawingAlpha(editor, button, static_cast<int>(pixel >> 24));
    } else if (pick == CanvasPick::Hotspot && window.Document.Cursor()) {
        TakeDocumentSnapshot(editor);
        ChangeEntries(editor, [&](IconDocument& changed) {
            picture::IconFileEntry& entry = changed.Current();
            entry.hotspotX = x;
            entry.hotspotY = y;
            // Written from its pixels: its directory bytes hold the hotspot.
            entry.MarkChanged();
        });
    }
}

// Indices are the Icon items' own; any other does nothing.
void IconCommand(Editor& editor, int index) {
    switch (index) {
        case item::IconPickColour.index:
            ChoosePick(editor, CanvasPick::Colour);
            break;
        case item::IconHotspot.index:
            ChoosePick(editor, CanvasPick::Hotspot);
            break;
        case item::IconAddSize.index:
            AddSize(editor);
            break;
        case item::IconEntryFormat.index:
            EntryFormat(editor);
            break;
        case item::IconDeleteEntry.index:
            DeleteEntry(editor);
            break;
        case item::IconRemakeOtherSizes.index:
            RemakeOtherSizes(editor);
            break;
        case item::IconMakeModern.index:
            MakeModern(editor);
            break;
        default:
            break;
    }
}

}  // namespace qv::editor
