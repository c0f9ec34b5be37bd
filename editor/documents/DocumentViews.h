#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <map>

#include "editor/core/Editor.h"
#include "editor/core/Ports.h"

class QListWidget;
class QMdiArea;
class QScrollArea;

namespace qv::editor {

class CanvasWidget;

// DVdocmodele: a document's child window, holding its canvas. Closing it asks the core. A
// modern document's window also lists its entries at its left, and scrolls its canvas when the
// entry is larger than the window.
class DocumentView : public QMdiSubWindow {
  public:
    DocumentView(Editor& editor, int slot);
    int Slot() const { return slot_; }
    CanvasWidget* Canvas() const { return canvas_; }
    bool Modern() const { return strip_ != nullptr; }
    // Shows the entries, making the window a modern document's on the first call, and a classic
    // one's again when the document is classic again (an undone Make Modern).
    void ShowEntries();
    // The strip follows changes to the pixels a moment later, once per burst of them.
    void EntriesChangedSoon();

    // Called when the window has come above its siblings, however it was raised.
    std::function<void()> raised;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MakeModern();
    void MakeClassic();
    void FillStrip();
    void EntryClicked(int row);

    Editor& editor_;
    int slot_;
    CanvasWidget* canvas_;
    QListWidget* strip_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    bool stripPending_ = false;
};

// The document windows inside the main window's document area.
class DocumentViews : public DocumentWindowPort {
  public:
    explicit DocumentViews(QMdiArea* area);
    void Attach(Editor* editor) { editor_ = editor; }

    void Create(int slot) override;
    void SetCaption(int slot, const std::string& caption) override;
    void SetSizeTwips(int slot, int width, int height) override;
    void Close(int slot) override;
    void Activate(int slot) override;
    void Repaint(int slot, const raster::Rect& area) override;
    void SetPointer(int slot, Pointer pointer) override;
    bool Minimised(int slot) const override;
    void ShowEntries(int slot) override;
    void ShowEntryChange(int slot) override;

    DocumentView* View(int slot) const;
    // Deletes the document windows still waiting for deletion, before the core they show goes.
    void DeleteAll();

  private:
    // Documents never cover the palette, the tool selection or the preview.
    void RaiseToolWindows();
    // The largest room of the area that no tool window but All Sizes (which takes its room after
    // the documents) stands in.
    QRect FreeRoom() const;
    // A modern document's first place: in the free room, as large as it, at the largest zoom
    // that shows its whole entry; at the area's top-left corner, as large as it was, when the
    // room is smaller than that.
    void PlaceModern(DocumentView* view, QSize old);
    void Cascade(DocumentView* view, bool first);
    // A classic document's window: a fixed frame around its canvas, sized by the zoom only.
    static void FixSize(DocumentView* view);

    QMdiArea* area_;
    QPoint cascadeOrigin_;
    int cascadeStep_ = 0;
    // The context of this object's connections: they end with it, even while the area lives on.
    QObject context_;
    Editor* editor_ = nullptr;
    QMdiSubWindow* lastActivated_ = nullptr;
};

}  // namespace qv::editor
