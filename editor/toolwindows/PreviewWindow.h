#pragma once

#include <array>

#include "editor/core/Editor.h"
#include "editor/toolwindows/ToolWindowView.h"

class QFrame;
class QLabel;
class QScrollBar;

namespace qv::editor {

class PreviewPicture;

// DVpreview: the icon preview, the undo preview and the zoom control, each on a panel of its
// own, stacked as the core says. The zoom scroll bar's moves go to the core.
class PreviewWindow : public ToolWindowOf<PreviewWindowPort> {
  public:
    explicit PreviewWindow(QMdiArea* area);
    void Attach(Editor* editor);

    void SetWidth(int twips) override;
    void SetHeight(int twips) override;
    void SetPanelShown(PreviewPanel panel, bool shown) override;
    void SetPanelTop(PreviewPanel panel, int top) override;
    void ShowIconPreview(const raster::Bitmap& image) override;
    void ShowUndoPreview(const raster::Bitmap* image) override;
    void SetPictureBorder(int style) override;
    void SetZoomValue(int value) override;
    void SetZoomMinimum(int value) override;
    void SetZoomLabel(const std::string& text) override;

    QScrollBar* ZoomScroll() const { return zoomScroll_; }

  private:
    void Resize();

    Editor* editor_ = nullptr;
    QWidget* contents_;
    std::array<QFrame*, 3> panels_{};
    PreviewPicture* iconPicture_;
    PreviewPicture* undoPicture_;
    QLabel* zoomLabel_;
    QScrollBar* zoomScroll_;
    int widthTwips_ = 855, heightTwips_ = 2535;
};

}  // namespace qv::editor
