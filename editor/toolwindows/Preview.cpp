/*
 * Drives the preview tool window from the editor state: which of its three panels are shown and
 * where, the window's height, and the zoom control that sets each document's zoom. Panel flags in
 * EditorState decide what is shown. These functions push that to the PreviewWindowPort and mirror
 * it in the View menu's check marks. Zoom is a scroll value from 258 (1:1) down to 34 (8:1), or
 * down to -94 (32:1) for a modern document, and ZoomLevel turns that value into a magnification.
 * Every zoom change, whether from the bar, the arrow steps or Zoom to Fit, ends in ApplyZoom,
 * which stores the value on the active document and resizes and redraws its canvas.
 */
#include "editor/toolwindows/Preview.h"

#include <algorithm>
#include <cmath>

#include "editor/canvas/Canvas.h"
#include "editor/canvas/PreviewPictures.h"
#include "editor/toolwindows/Arrangement.h"

namespace qv::editor {

namespace {

constexpr int kPanelStep = 840;  // each shown panel adds this much height

// Each shown flag counts as one, so the result runs from 0 to 3.
int ShownPanels(const EditorState& state) {
    return state.IconPreviewShown + state.UndoPreviewShown + state.ZoomControlShown;
}

void CheckPanelItems(Editor& editor) {
    const EditorState& state = editor.state;
    MainWindowPort& window = editor.ports.mainWindow;
    window.SetItemChecked(item::ViewIconPreview, state.IconPreviewShown);
    window.SetItemChecked(item::ViewUndoWindow, state.UndoPreviewShown);
    window.SetItemChecked(item::ViewZoomControl, state.ZoomControlShown);
}

// The panels' contents for the active document, when one is open.
void FillPanels(Editor& editor) {
    if (!CheckAnyDocumentOpen(editor.state)) return;
    RefreshIconPreview(editor);
    RefreshUndoPreview(editor);
    ShowDocumentZoom(editor);
}

}  // namespace

// RefreshPreviewPanels closes the window rather than asking for 0 panels, so a count of at least 1
// is expected here.
int PreviewHeight(int panels) {
    return 1185 + (panels - 1) * kPanelStep;
}

int ZoomLevel(int value) {
    // From 34 upward, each 32 of value drops one level, rounded. For example, 34 gives 9 - 1 = 8,
    // 66 gives 7 and 258 gives 1.
    if (value >= kZoomScrollMin) return static_cast<int>(std::lround(9 - (value - 2) / 32.0));
    // Below 34 the steps are counted by rounding up. For example, 2 gives (32 + 31) / 32 = 1, so
    // 12, and -94 gives 159 / 32 = 4, so 32. The clamp holds any lower value at the last entry.
    const int step = std::clamp((kZoomScrollMin - value + kZoomScrollStep - 1) / kZoomScrollStep, 1,
                                static_cast<int>(std::size(kModernZoomLevels)));
    return kModernZoomLevels[step - 1];
}

int ZoomScrollMinimum(const EditorState& state) {
    return state.ActiveModern() ? kModernZoomScrollMin : kZoomScrollMin;
}

int FitZoomValue(int width, int height, int roomWidth, int roomHeight, int minimum) {
    // The search starts at 1:1, so an entry that fits at no step still gets 258.
    int value = kZoomScrollMax;
    // Walks toward more magnification and stops at the first step where either side overflows. For
    // example, 48 x 48 in a 400 x 400 room passes 34 (8:1, 384 pixels) and breaks at 2 (12:1, 576
    // pixels), giving 34.
    for (int v = kZoomScrollMax - kZoomScrollStep; v >= minimum; v -= kZoomScrollStep) {
        const int z = ZoomLevel(v);
        if (width * z > roomWidth || height * z > roomHeight) break;
        value = v;
    }
    return value;
}

std::string ZoomLabel(int value) {
    return std::to_string(ZoomLevel(value)) + ":1";
}

void PreviewLoad(Editor& editor) {
    EditorState& state = editor.state;
    PreviewWindowPort& preview = editor.ports.preview;
    state.PreviewLoaded = true;
    preview.SetWidth(kPreviewWidth);
    preview.Open();
    // A -1 in either coordinate means no place was kept, so the window gets the default
    // arrangement instead.
    if (state.PreviewTop == -1 || state.PreviewLeft == -1) {
        PlaceToolWindow(editor, ToolWindow::Preview);
    } else {
        preview.Place({state.PreviewTop, state.PreviewLeft});
    }
    preview.SetPanelShown(PreviewPanel::Icon, state.IconPreviewShown);
    preview.SetPanelShown(PreviewPanel::Undo, state.UndoPreviewShown);
    preview.SetPanelShown(PreviewPanel::Zoom, state.ZoomControlShown);
    CheckPanelItems(editor);
    FillPanels(editor);
    preview.SetPictureBorder(state.PreviewBorder);
}

void PreviewUnload(Editor& editor) {
    EditorState& state = editor.state;
    state.PreviewLoaded = false;
    // Clearing the flags here is what unchecks the View items through CheckPanelItems. A later
    // PreviewLoad shows no panel until a flag is set again.
    state.IconPreviewShown = false;
    state.UndoPreviewShown = false;
    state.ZoomControlShown = false;
    CheckPanelItems(editor);
    // The place is read from the window port so a later PreviewLoad can put the window back there.
    CapturePreview(editor);
}

void CapturePreview(Editor& editor) {
    const ToolWindowPlace place = editor.ports.preview.Place();
    editor.state.PreviewTop = place.top;
    editor.state.PreviewLeft = place.left;
}

void StackPreviewPanels(Editor& editor) {
    const EditorState& state = editor.state;
    if (!state.PreviewLoaded) return;
    PreviewWindowPort& preview = editor.ports.preview;
    // Hidden panels take no room, but the zoom panel always gets the next top, even when it is
    // hidden. For example, with the icon panel hidden and the undo panel shown, undo goes to 0 and
    // zoom to 840.
    int top = 0;
    if (state.IconPreviewShown) {
        preview.SetPanelTop(PreviewPanel::Icon, top);
        top += kPanelStep;
    }
    if (state.UndoPreviewShown) {
        preview.SetPanelTop(PreviewPanel::Undo, top);
        top += kPanelStep;
    }
    preview.SetPanelTop(PreviewPanel::Zoom, top);
}

void RefreshPreviewPanels(Editor& editor) {
    EditorState& state = editor.state;
    // The panels are filled before the count is taken. With nothing shown, the window is closed
    // only if it is loaded.
    FillPanels(editor);
    const int shown = ShownPanels(state);
    if (shown == 0) {
        if (state.PreviewLoaded) editor.ports.preview.Close();
        return;
    }
    editor.ports.preview.SetHeight(PreviewHeight(shown));
    StackPreviewPanels(editor);
}

void ShowDocumentZoom(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ZoomControlShown || !state.ActiveOpen()) return;
    const int value = state.Active().ZoomScrollValue;
    // The bar's steps are the document's kind's: a classic one's end at 8:1.
    editor.ports.preview.SetZoomMinimum(ZoomScrollMinimum(state));
    // Only a differing value is applied, so showing the same document again neither resizes nor
    // redraws its canvas.
    if (state.ZoomScroll != value) {
        state.ZoomScroll = value;
        editor.ports.preview.SetZoomValue(value);
        ApplyZoom(editor);
    }
    editor.ports.preview.SetZoomLabel(ZoomLabel(value));
}

void SetZoomWindowSize(Editor& editor, int slot, int value) {
    const int n = ZoomLevel(value);
    // For example, value 34 (8:1) gives 3990 x 4275 twips.
    editor.ports.documents.SetSizeTwips(slot, n * 480 + 150, n * 480 + 435);
    if (editor.state.ZoomControlShown) editor.ports.preview.SetZoomLabel(ZoomLabel(value));
}

void ApplyZoom(Editor& editor) {
    EditorState& state = editor.state;
    const int s = state.ActiveDocument;
    if (!state.ActiveOpen() || !CheckAnyDocumentOpen(state)) return;
    DocumentSlot& slot = state.Active();
    if (editor.ports.documents.Minimised(s)) {
        // A minimised document keeps its zoom: the bar and the label go back to it.
        state.ZoomScroll = slot.ZoomScrollValue;
        if (state.ZoomControlShown) {
            editor.ports.preview.SetZoomValue(slot.ZoomScrollValue);
            editor.ports.preview.SetZoomLabel(ZoomLabel(slot.ZoomScrollValue));
        }
        return;
    }
    // The value is stored on the slot, so ShowDocumentZoom can bring the bar back to it when this
    // document is shown again.
    const int value = state.ZoomScroll;
    slot.ZoomScrollValue = value;
    const int oldZoom = slot.ZoomFactor, newZoom = ZoomLevel(value);
    // An unchanged level still sets the window size and label, but leaves the canvas and the
    // selection as they are.
    if (newZoom == oldZoom) {
        SetZoomWindowSize(editor, s, value);
        return;
    }
    // The selection keeps its icon pixels: its corners go through icon pixels at the old zoom.
    if (slot.SelectionActive) {
        // Dividing before multiplying snaps each corner to an icon pixel. For example, X1 = 37 at
        // 4:1 is pixel 9, which becomes 72 at 8:1.
        CanvasRect& r = slot.SelectionRect;
        r = {r.X1 / oldZoom * newZoom, r.Y1 / oldZoom * newZoom, r.X2 / oldZoom * newZoom,
             r.Y2 / oldZoom * newZoom};
    }
    slot.ZoomFactor = newZoom;
    SetZoomWindowSize(editor, s, value);
    SizeCanvas(editor, s);
    RenderWholeCanvas(editor);
}

void ZoomScrollChanged(Editor& editor, int value) {
    // A value outside the active document kind's range is pulled in. For example, 2 on a classic
    // document becomes 34.
    editor.state.ZoomScroll = std::clamp(value, ZoomScrollMinimum(editor.state), kZoomScrollMax);
    ApplyZoom(editor);
}

namespace {

void ZoomTo(Editor& editor, int value) {
    EditorState& state = editor.state;
    // An unchanged value does nothing, which also ends a step that was clamped at either end.
    if (value == state.Active().ZoomScrollValue) return;
    // The bar is set with its signal blocked, so the change goes through ZoomScrollChanged exactly
    // once.
    if (state.ZoomControlShown) editor.ports.preview.SetZoomValue(value);
    ZoomScrollChanged(editor, value);
}

}  // namespace

void StepZoom(Editor& editor, int direction) {
    EditorState& state = editor.state;
    if (!state.ActiveOpen()) return;
    const int current = state.Active().ZoomScrollValue;
    // Lower values magnify, so direction 1 subtracts a step. For example, 66 (7:1) becomes 34
    // (8:1).
    ZoomTo(editor, std::clamp(current - direction * kZoomScrollStep, ZoomScrollMinimum(state),
                              kZoomScrollMax));
}

void ZoomToFit(Editor& editor) {
    EditorState& state = editor.state;
    if (!state.ActiveModern()) return;
    const DocumentWindow& window = *state.Active().Window;
    // Passing the modern minimum lets a fit reach as far as 32:1.
    ZoomTo(editor, FitZoomValue(window.ImageWidth(), window.ImageHeight(), window.RoomWidth,
                                window.RoomHeight, kModernZoomScrollMin));
}

}  // namespace qv::editor
