#include "editor/toolwindows/ToolSelectionWindow.h"

#include <QActionGroup>
#include <QToolButton>

#include "common/Units.h"
#include "editor/toolwindows/ToolPictures.h"
#include "editor/toolwindows/ToolSelection.h"

namespace qv::editor {

namespace {
constexpr int kButtonWidth = 35, kButtonHeight = 34;
}  // namespace

ToolSelectionWindow::ToolSelectionWindow(QMdiArea* area)
    : ToolWindowOf(area, "DVtoolbar"), toolSelect_(new QWidget) {
    setWindowTitle("");
    // ToolSelect: the buttons one under the other on light grey.
    toolSelect_->setObjectName("ToolSelect");
    toolSelect_->setAutoFillBackground(true);
    QPalette grey = toolSelect_->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    toolSelect_->setPalette(grey);
    auto* group = new QActionGroup(toolSelect_);
    group->setExclusive(true);
    for (int tool = 0; tool < kTools; ++tool) {
        const ToolKey& key = ToolKeys()[tool];
        auto* action =
            new QAction(QIcon(ToolPicture(static_cast<Tool>(tool))), key.tooltip, toolSelect_);
        action->setObjectName(key.key);
        action->setToolTip(key.tooltip);
        action->setCheckable(true);
        group->addAction(action);
        auto* button = new QToolButton(toolSelect_);
        button->setDefaultAction(action);
        button->setIconSize(QSize(28, 28));
        button->setAutoRaise(true);
        button->setGeometry(0, tool * kButtonHeight, kButtonWidth, kButtonHeight);
        const std::string text = key.key;
        connect(action, &QAction::triggered, this, [this, text] {
            if (editor_ != nullptr) ToolButtonClick(*editor_, text);
        });
        buttons_[tool] = action;
    }
    // The frame's title bar can make the window wider than the toolbar: the grey then fills it.
    toolSelect_->setFixedHeight(TwipsToPixels(4110));
    toolSelect_->setMinimumWidth(TwipsToPixels(615));
    FitContents(toolSelect_);
}

void ToolSelectionWindow::Attach(Editor* editor) {
    editor_ = editor;
    SetUnload([this] {
        if (editor_ != nullptr) ToolSelectionUnload(*editor_);
    });
}

void ToolSelectionWindow::SetWidth(int twips) {
    // The frame adds its borders to the toolbar's width.
    setFixedWidth(
        std::max(TwipsToPixels(twips), toolSelect_->width() + width() - widget()->width()));
}

void ToolSelectionWindow::PressButton(int button) {
    if (button < 1 || button > kTools) return;
    // Only a click triggers a button; showing the core's tool does not reach the core again.
    buttons_[button - 1]->setChecked(true);
}

}  // namespace qv::editor
