#pragma once

#include "editor/canvas/Geometry.h"

namespace qv::editor {

// Where a document's selection stands. Drawing and Moving last while the Selector drags.
enum class SelectionState { None, Drawing, Standing, Floating, Moving };
SelectionState SelectionStateOf(const EditorState& state, const DocumentSlot& slot);

// The press is on a selection that can be grabbed: inside its rectangle, bounds included.
bool OnSelection(const DocumentSlot& slot, float x, float y);

// A Selector press on the selection: a standing selection is lifted (its place cleared
// unless SHIFT keeps a copy there), a floating one is stamped into the image first with
// SHIFT; the left button moves in copy mode, the right in XOR mode. The caller takes the undo
// snapshot of a lift.
void GrabSelection(Editor& editor, int button, int shift, float x, float y);

// A standing selection starts to float: its place in the image is cleared unless keepCopy, and
// its frame turns solid. The caller takes the undo snapshot.
void LiftSelection(Editor& editor, bool keepCopy);

// A Selector move: the rectangle's free corner follows the mouse (squared with SHIFT), or a
// floating selection moves with it, each axis refused where it would take the selection further
// past the canvas's edges (a turned picture may stand past them, and may move back in).
void TrackSelection(Editor& editor, int shift, float x, float y);

// The Selector's release: a non-empty new rectangle becomes a standing selection. Returns the
// icon area to repaint, the place a moved selection left (nothing otherwise).
IconCorners FinishSelection(Editor& editor);

// Both content copies take the whole image, as a new selection's source.
void SnapshotForSelection(Editor& editor);

// The selected area of the image becomes the document's cleared colour, drawn again on the
// canvas unless the selection, lifted, covers it.
void ClearSelectionArea(Editor& editor, bool covered);

// Writes the selection's pixels into the image at its place (copy or XOR); with end the
// selection ends and the canvas shows what landed. A selection that stays is shown as the canvas
// mode says: already there (the grid put back over it), or drawn again.
void PutDownSelection(Editor& editor, bool end,
                      DocumentChange::Canvas canvas = DocumentChange::Canvas::Shown);

}  // namespace qv::editor
