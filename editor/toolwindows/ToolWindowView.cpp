#include "editor/toolwindows/ToolWindowView.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>

#include "common/Units.h"

namespace qv::editor {

ToolWindowView::ToolWindowView(QMdiArea* area, const QString& name) : area_(area) {
    setObjectName(name);
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPixmap noPicture(16, 16);  // tool windows carry no picture in their title
    noPicture.fill(Qt::transparent);
    setWindowIcon(QIcon(noPicture));
    area_->addSubWindow(this);
    area_->viewport()->installEventFilter(this);
    hide();
}

void ToolWindowView::FitContents(QWidget* contents) {
    setWidget(contents);
    adjustSize();
    setFixedSize(size());
}

void ToolWindowView::OpenWindow() {
    show();
    raise();
}

void ToolWindowView::CloseWindow() {
    if (isVisible()) close();
}

void ToolWindowView::PlaceAt(const ToolWindowPlace& place) {
    requested_ = place;
    ApplyPlace();
}

void ToolWindowView::ApplyPlace() {
    const bool shown = area_->viewport()->isVisible() && !area_->window()->isMinimized();
    if (!requested_ && !shown) return;
    // Qt's frames are larger than the ones the places were designed for, and the area shrinks
    // when the toolbar shows: a window that would stand partly outside the document area is
    // kept inside it, where the user can reach it and no scroll bar appears for it.
    const QPoint wanted =
        requested_ ? QPoint(TwipsToPixels(requested_->left), TwipsToPixels(requested_->top))
                   : pos();
    const QSize room = area_->viewport()->size() - size();
    move(std::clamp(wanted.x(), 0, std::max(room.width(), 0)),
         std::clamp(wanted.y(), 0, std::max(room.height(), 0)));
    // Before the main window shows, the area has no size yet: the place is applied again once
    // it has one.
    if (shown) requested_.reset();
}

bool ToolWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize) ApplyPlace();
    return QMdiSubWindow::eventFilter(watched, event);
}

ToolWindowPlace ToolWindowView::PlaceNow() const {
    return {PixelsToTwips(y()), PixelsToTwips(x())};
}

void ToolWindowView::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unload_) unload_();
}

}  // namespace qv::editor
