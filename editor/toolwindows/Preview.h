#pragma once

#include <string>

#include "editor/core/Editor.h"

namespace qv::editor {

// The window's height for a number of shown panels, in twips: 1185, 2025 or 2865.
int PreviewHeight(int panels);

// The zoom scroll bar's range and the step of each of its arrows: up magnifies.
inline constexpr int kZoomScrollMin = 34, kZoomScrollMax = 258, kZoomScrollStep = 32;
// Past 8:1 a modern document's zoom goes on, a step of the bar each, below the classic range.
inline constexpr int kModernZoomLevels[] = {12, 16, 24, 32};
inline constexpr int kModernZoomScrollMin = kZoomScrollMin - 4 * kZoomScrollStep;
inline constexpr int kLargestZoom = 32;

// The zoom level N of a zoom scroll value: 8 for 34 down to 1 for 258, rounded; above 8, 12 for 2
// up to 32 for -94.
int ZoomLevel(int value);
// The lowest value of the zoom scroll bar (its largest zoom) for the active document.
int ZoomScrollMinimum(const EditorState& state);
// The value of the largest zoom step (never below 1:1) at which an entry of width x height fits
// a room of roomWidth x roomHeight pixels; from the steps down to minimum.
int FitZoomValue(int width, int height, int roomWidth, int roomHeight, int minimum);
// "N:1"
std::string ZoomLabel(int value);

// Opening the preview window: loaded flag, width, place (the default place the first time),
// panels shown by their flags with the View items checked to match, pictures and zoom control
// of the active document, the pictures' border. The caller sets the height.
void PreviewLoad(Editor& editor);
// Closing it, by whatever means: every panel switched off and unchecked, its place kept.
void PreviewUnload(Editor& editor);
// The place of the open window, kept in the state record for the settings.
void CapturePreview(Editor& editor);

// Puts the shown panels one under the other from the top.
void StackPreviewPanels(Editor& editor);
// Shows the panels' contents for the active document, then gives the window the height of its
// shown panels, or closes it when none is left.
void RefreshPreviewPanels(Editor& editor);
// The zoom control takes the active document's zoom: the scroll bar (whose change applies it
// when it differs) and the label.
void ShowDocumentZoom(Editor& editor);

// A document window's size for a zoom value, and the label while the zoom control is shown.
void SetZoomWindowSize(Editor& editor, int slot, int value);
// The zoom scroll bar's change: the active document takes the zoom of the bar's value, keeping
// a selection on the same icon pixels; a minimised document is left alone.
void ApplyZoom(Editor& editor);
// The user moved the zoom scroll bar to value.
void ZoomScrollChanged(Editor& editor, int value);
// One step of the zoom control's arrows for the active document, shown on the bar while it is
// shown: 1 magnifies, -1 reduces; nothing beyond the largest step (8:1, for a modern document
// 32:1) and 1:1.
void StepZoom(Editor& editor, int direction);
// View > Zoom to Fit, for a modern document: the largest step at which its entry fits the room
// its window has for it, never below 1:1.
void ZoomToFit(Editor& editor);

}  // namespace qv::editor
