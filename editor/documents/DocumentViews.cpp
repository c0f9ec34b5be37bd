#include "editor/documents/DocumentViews.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include "common/Units.h"
#include "common/ui/Pictures.h"
#include "common/ui/WordImages.h"
#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/edit/Entries.h"
#include "editor/input/CanvasWidget.h"
#include "editor/toolwindows/AllSizesWindow.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolPictures.h"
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

namespace {

// The largest side the strip shows an entry at; larger ones are fitted into it.
constexpr int kStripSide = 64;

// An entry over a light checkerboard, as the canvas shows transparency: at its real size, or
// fitted into the strip's side when larger; `shown` its pixels as they will be.
QPixmap EntryPicture(const picture::IconFileEntry& entry, const raster::Bitmap* shown = nullptr) {
    const QImage image = EntryImage(entry, kStripSide, shown);
    QPixmap picture(std::max(1, image.width()), std::max(1, image.height()));
    QPainter painter(&picture);
    ui::PaintCheckerboard(painter, picture.rect(), 8);
    painter.drawImage(0, 0, image);
    return picture;
}

}  // namespace

void DocumentView::ShowEntries() {
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    if (slot.Window && slot.Window->Document.classic) {
        if (strip_ != nullptr) MakeClassic();
        return;
    }
    if (strip_ == nullptr) MakeModern();
    canvas_->FitCanvas();
    FillStrip();
}

void DocumentView::EntriesChangedSoon() {
    if (strip_ == nullptr || stripPending_) return;
    stripPending_ = true;
    QTimer::singleShot(150, this, [this] {
        stripPending_ = false;
        FillStrip();
    });
}

void DocumentView::MakeModern() {
    setWidget(nullptr);  // gives the canvas up before the scroll area takes it
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    strip_ = new QListWidget;
    strip_->setObjectName("Entries");
    strip_->setViewMode(QListView::IconMode);
    strip_->setFlow(QListView::TopToBottom);
    strip_->setWrapping(false);
    strip_->setMovement(QListView::Static);
    strip_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the canvas
    QObject::connect(strip_, &QListWidget::itemClicked, this,
                     [this](QListWidgetItem* item) { EntryClicked(strip_->row(item)); });
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setWidget(canvas_);  // takes it from the window
    layout->addWidget(strip_);
    layout->addWidget(scroll_, 1);
    setWidget(content);
    scroll_->viewport()->installEventFilter(this);
    canvas_->setFocus();
}

void DocumentView::MakeClassic() {
    scroll_->takeWidget();  // gives the canvas back before its window takes it
    QWidget* content = widget();
    setWidget(canvas_);
    delete content;
    strip_ = nullptr;
    scroll_ = nullptr;
    stripPending_ = false;
    canvas_->setFocus();
}

bool DocumentView::eventFilter(QObject* watched, QEvent* event) {
    // The canvas shows another part when the room for it changes.
    if (scroll_ != nullptr && watched == scroll_->viewport() && event->type() == QEvent::Resize)
        canvas_->TellView();
    return QMdiSubWindow::eventFilter(watched, event);
}

void DocumentView::FillStrip() {
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    if (strip_ == nullptr || !slot.Window) return;
    const IconDocument& document = slot.Window->Document;
    strip_->clear();
    int widest = 16, tallest = 16;
    for (const picture::IconFileEntry& entry : document.file.entries) {
        widest = std::max(widest, std::min(entry.pixels.Width(), kStripSide));
        tallest = std::max(tallest, std::min(entry.pixels.Height(), kStripSide));
    }
    strip_->setIconSize(QSize(widest, tallest));
    for (std::size_t i = 0; i < document.file.entries.size(); ++i) {
        const picture::IconFileEntry& entry = document.file.entries[i];
        QString label = QString::fromStdString(EntryLabel(entry));
        if (entry.Changed() && !entry.damaged) label += " *";
        if (document.Cursor())
            label += QString("\nhotspot %1, %2").arg(entry.hotspotX).arg(entry.hotspotY);
        // The current entry as it will be, with what floats over it.
        const bool floating = static_cast<int>(i) == document.current && slot.SelectionFloating;
        const raster::Bitmap landed =
            floating ? ImageAsItWillBe(editor_.state, slot) : raster::Bitmap();
        const QPixmap picture = EntryPicture(entry, floating ? &landed : nullptr);
        auto* item = new QListWidgetItem(QIcon(picture), label, strip_);
        if (!Editable(entry)) {
            item->setFlags(Qt::NoItemFlags);
            item->setToolTip(QString::fromStdString(WhyNotEditable(entry)));
        }
    }
    strip_->setCurrentRow(document.current);
    const int width = widest + 2 * strip_->frameWidth() + 24 +
                      strip_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    strip_->setFixedWidth(
        std::max(width, strip_->fontMetrics().horizontalAdvance("1024 x 1024 · PNG *") +
                            2 * strip_->frameWidth() + 24));
}

void DocumentView::EntryClicked(int row) {
    ShowEntry(editor_, row);
    // A refused choice leaves the current entry marked.
    FillStrip();
    canvas_->setFocus();
}

bool DocumentView::event(QEvent* event) {
    if (event->type() == QEvent::ZOrderChange && raised) raised();
    return QMdiSubWindow::event(event);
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
    // above it then. A tool window the area activates (shown, or clicked) gives the activation
    // back to the document: active, it would keep the keys from the canvas, and the area would
    // take the next click on another tool window for its activation alone.
    QObject::connect(
        area_, &QMdiArea::subWindowActivated, &context_,
        [this](QMdiSubWindow* window) {
            if (dynamic_cast<DocumentView*>(window) != nullptr) {
                RaiseToolWindows();
            } else if (dynamic_cast<ToolWindowView*>(window) != nullptr &&
                       area_->subWindowList().contains(lastActivated_) &&
                       lastActivated_->isVisible() && !lastActivated_->isMinimized()) {
                area_->setActiveSubWindow(lastActivated_);
            }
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
    // The area raises an active window again when the main window regains the keyboard (on
    // Wayland each new keyboard does so): the tool windows go back above it.
    view->raised = [this, alive = QPointer<QObject>(&context_)] {
        if (alive) QTimer::singleShot(0, alive, [this] { RaiseToolWindows(); });
    };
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
    DocumentView* view = View(slot);
    if (view != nullptr && view->Modern()) {
        // A modern document's window keeps its size; the canvas scrolls inside it.
        view->Canvas()->FitCanvas();
        return;
    }
    if (view != nullptr) FixSize(view);
}

void DocumentViews::FixSize(DocumentView* view) {
    // A fixed frame: the window cannot be resized by dragging, only by the zoom.
    view->setMinimumSize(0, 0);
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    view->Canvas()->FitCanvas();
    view->adjustSize();
    view->setFixedSize(view->size());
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

void DocumentViews::ShowEntryChange(int slot) {
    if (DocumentView* view = View(slot)) view->EntriesChangedSoon();
}

void DocumentViews::ShowEntries(int slot) {
    DocumentView* view = View(slot);
    if (view == nullptr) return;
    const bool wasModern = view->Modern();
    const QSize old = view->size();
    view->ShowEntries();
    if (wasModern && !view->Modern()) FixSize(view);
    if (wasModern || !view->Modern()) return;
    // A modern document's window may be resized.
    view->setMinimumSize(160, 120);
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    PlaceModern(view, old);
}

QRect DocumentViews::FreeRoom() const {
    const QRect area = area_->viewport()->rect();
    std::vector<QRect> tools;
    for (QMdiSubWindow* window : area_->subWindowList()) {
        if (dynamic_cast<ToolWindowView*>(window) != nullptr &&
            dynamic_cast<AllSizesWindow*>(window) == nullptr && window->isVisible())
            tools.push_back(window->geometry().intersected(area));
    }
    // Every room bounded by the area's and the tool windows' edges; the largest free one.
    std::vector<int> lefts{area.left()}, rights{area.right() + 1}, tops{area.top()},
        bottoms{area.bottom() + 1};
    for (const QRect& tool : tools) {
        lefts.push_back(tool.right() + 1);
        rights.push_back(tool.left());
        tops.push_back(tool.bottom() + 1);
        bottoms.push_back(tool.top());
    }
    QRect best;
    for (int left : lefts)
        for (int right : rights)
            for (int top : tops)
                for (int bottom : bottoms) {
                    const QRect room(QPoint(left, top), QPoint(right - 1, bottom - 1));
                    if (room.isEmpty() || !area.contains(room) ||
                        std::any_of(tools.begin(), tools.end(),
                                    [&](const QRect& tool) { return tool.intersects(room); }))
                        continue;
                    if (room.width() * room.height() > best.width() * best.height()) best = room;
                }
    return best;
}

void DocumentViews::PlaceModern(DocumentView* view, QSize old) {
    const QRect room = FreeRoom();
    if (room.width() >= old.width() && room.height() >= old.height()) {
        view->setGeometry(room);
    } else {
        view->setGeometry(QRect(QPoint(0, 0), old.boundedTo(area_->viewport()->size())));
    }
    // The zoom that shows the whole entry in the room the window now has for its canvas, once
    // the window's new contents are laid out in it.
    view->widget()->setGeometry(view->contentsRect());
    view->widget()->layout()->activate();
    view->Canvas()->TellView();
    if (editor_ != nullptr && editor_->state.ActiveDocument == view->Slot()) ZoomToFit(*editor_);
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
