#include "editor/toolwindows/ToolWindowView.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>
#include <vector>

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
    QPoint place(std::clamp(wanted.x(), 0, std::max(room.width(), 0)),
                 std::clamp(wanted.y(), 0, std::max(room.height(), 0)));
    if (requested_) place = BesideOthers(place);
    move(place);
    // Before the main window shows, the area has no size yet: the place is applied again once
    // it has one.
    if (shown) requested_.reset();
}

QPoint ToolWindowView::BesideOthers(QPoint place) const {
    // The designed places assume smaller frames than Qt's: in a small area two tool windows
    // could stand on each other. The first of the places beside each other one (left, right,
    // above, below) that stays inside the area and covers none is taken instead.
    const std::vector<QRect> others = OthersShown();
    const QRect room = area_->viewport()->rect();
    auto free = [&](QPoint at) {
        const QRect r(at, size());
        return room.contains(r) && std::none_of(others.begin(), others.end(),
                                                [&](const QRect& o) { return o.intersects(r); });
    };
    const QRect wanted(place, size());
    if (std::none_of(others.begin(), others.end(),
                     [&](const QRect& o) { return o.intersects(wanted); })) {
        return place;
    }
    for (const QRect& o : others) {
        for (QPoint at :
             {QPoint(o.left() - width(), place.y()), QPoint(o.right() + 1, place.y()),
              QPoint(place.x(), o.top() - height()), QPoint(place.x(), o.bottom() + 1)}) {
            if (free(at)) return at;
        }
    }
    return place;
}

std::vector<QRect> ToolWindowView::OthersShown() const {
    std::vector<QRect> others;
    for (QMdiSubWindow* window : area_->subWindowList()) {
        if (window != this && window->isVisible() && dynamic_cast<ToolWindowView*>(window))
            others.push_back(window->geometry());
    }
    return others;
}

bool ToolWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_->viewport() && event->type() == QEvent::Resize) {
        ApplyPlace();
        // Kept inside the area, and above the documents there.
        if (isVisible()) raise();
    }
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
