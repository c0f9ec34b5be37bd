#pragma once

#include "editor/core/Editor.h"
#include "editor/toolwindows/ToolWindowView.h"

class QAction;

namespace qv::editor {

// DVtoolbar: one exclusive button per tool, one under the other, without a caption.
class ToolSelectionWindow : public ToolWindowOf<ToolSelectionPort> {
  public:
    explicit ToolSelectionWindow(QMdiArea* area);
    void Attach(Editor* editor);

    void SetWidth(int twips) override;
    void PressButton(int button) override;

    QAction* Button(int button) const { return buttons_[button - 1]; }

  private:
    Editor* editor_ = nullptr;
    QWidget* toolSelect_;
    QAction* buttons_[kTools] = {};
};

}  // namespace qv::editor
