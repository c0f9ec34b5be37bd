#include "editor/documents/DocumentViews.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QStyle>

#include "common/Units.h"
#include "common/ui/Pictures.h"
#include "editor/documents/Documents.h"
#include "editor/input/CanvasWidget.h"
#include "editor/toolwindows/ToolWindowView.h"

namespace qv::editor {

DocumentView::DocumentView(Editor& editor, int slot)
    : editor_(editor), slot_(slot), canvas_(new CanvasWidget(editor, slot)) {
    setObjectName("DVdocmodele");
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border, a minimise box and no maximise box.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(ui::ProgramIcon(ui::Program::Editor)));
    setWidget(canvas_);
}

void DocumentView::closeEvent(QCloseEvent* event) {
    if (DocumentUnload(editor_, slot_)) {
        event->accept();
    } else {
        event->ignore();
    }
}

DocumentViews::DocumentViews(QMdiArea* area) : area_(area) {
    QObject::connect(area_, &QMdiArea::subWindowActivated, &context_,
                     [this](QMdiSubWindow* window) {
                         // Only a switch to another document window activates; the frame losing and
                         // regaining the focus does not.
                         auto* view = dynamic_cast<DocumentView*>(window);
                         if (view == nullptr || window == lastActivated_ || editor_ == nullptr)
                             return;
                         lastActivated_ = window;
                         DocumentActivate(*editor_, view->Slot());
                     });
    // Activation raises a document window once its signal has gone: the tool windows go back
    // above it then.
    QObject::connect(
        area_, &QMdiArea::subWindowActivated, &context_,
        [this](QMdiSubWindow* window) {
            if (dynamic_cast<DocumentView*>(window) != nullptr) RaiseToolWindows();
        },
        Qt::QueuedConnection);
}

void DocumentViews::RaiseToolWindows() {
    for (QMdiSubWindow* window : area_->subWindowList()) {
        if (dynamic_cast<ToolWindowView*>(window) != nullptr && window->isVisible())
            window->raise();
    }
}

DocumentView* DocumentViews::View(int slot) const {
    for (QMdiSubWindow* window : area_->subWindowList()) {
        auto* view = dynamic_cast<DocumentView*>(window);
        if (view != nullptr && view->Slot() == slot && !view->isHidden()) return view;
    }
    return nullptr;
}

void DocumentViews::DeleteAll() {
    for (QMdiSubWindow* window : area_->subWindowList())
        delete dynamic_cast<DocumentView*>(window);
}

void DocumentViews::Create(int slot) {
    bool first = true;
    for (QMdiSubWindow* window : area_->subWindowList())
        first = first && (dynamic_cast<DocumentView*>(window) == nullptr || window->isHidden());
    auto* view = new DocumentView(*editor_, slot);
    QObject::connect(view, &QObject::destroyed, &context_, [this, view] {
        if (lastActivated_ == view) lastActivated_ = nullptr;
    });
    area_->addSubWindow(view);
    Cascade(view, first);
    view->show();
    area_->setActiveSubWindow(view);
    RaiseToolWindows();
}

void DocumentViews::Cascade(DocumentView* view, bool first) {
    // The first window goes where the area finds room for it; each next one a title bar's
    // height lower and to the right, back at the first place when it would leave the area.
    view->adjustSize();
    if (first) {
        cascadeStep_ = 0;
        view->show();
        cascadeOrigin_ = view->pos();
        return;
    }
    const int step = view->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, view);
    ++cascadeStep_;
    QPoint place = cascadeOrigin_ + QPoint(step, step) * cascadeStep_;
    const QSize room = area_->viewport()->size();
    if (place.x() + view->width() > room.width() || place.y() + view->height() > room.height()) {
        cascadeStep_ = 0;
        place = cascadeOrigin_;
    }
    view->move(place);
}

void DocumentViews::SetCaption(int slot, const std::string& caption) {
    if (DocumentView* view = View(slot)) view->setWindowTitle(QString::fromStdString(caption));
}

void DocumentViews::SetSizeTwips(int slot, int, int) {
    // The window's twips include its frame, whose size depends on the style: the canvas is what
    // must fit, and the frame follows it.
    if (DocumentView* view = View(slot)) {
        // A fixed frame: the window cannot be resized by dragging, only by the zoom.
        view->setMinimumSize(0, 0);
        view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        view->Canvas()->FitCanvas();
        view->adjustSize();
        view->setFixedSize(view->size());
    }
}

bool DocumentViews::Minimised(int slot) const {
    const DocumentView* view = View(slot);
    return view != nullptr && view->isMinimized();
}

void DocumentViews::Close(int slot) {
    if (DocumentView* view = View(slot)) view->close();
}

void DocumentViews::Activate(int slot) {
    DocumentView* view = View(slot);
    if (view == nullptr) return;
    if (view->isMinimized()) view->showNormal();
    area_->setActiveSubWindow(view);
    view->raise();
}

void DocumentViews::Repaint(int slot, const raster::Rect& area) {
    if (DocumentView* view = View(slot)) view->Canvas()->ShowArea(area);
}

void DocumentViews::SetPointer(int slot, Pointer pointer) {
    static const Qt::CursorShape shapes[] = {Qt::ArrowCursor, Qt::CrossCursor, Qt::UpArrowCursor,
                                             Qt::SizeAllCursor};
    if (DocumentView* view = View(slot)) {
        const Qt::CursorShape shape = shapes[static_cast<int>(pointer)];
        if (view->Canvas()->cursor().shape() != shape) view->Canvas()->setCursor(shape);
    }
}

}  // namespace qv::editor
