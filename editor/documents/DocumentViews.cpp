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

// Pixels at their real size over a light checkerboard, as the canvas shows transparency.
QPixmap EntryPicture(const raster::Bitmap& pixels) {
    QPixmap picture(std::max(1, pixels.Width()), std::max(1, pixels.Height()));
    QPainter painter(&picture);
    ui::PaintCheckerboard(painter, picture.rect(), 8);
    if (pixels.Width() > 0 && pixels.Height() > 0) painter.drawImage(0, 0, ui::WordsImage(pixels));
    return picture;
}

QPixmap EntryPicture(const picture::IconFileEntry& entry) {
    return EntryPicture(entry.pixels.Words());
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

QSize DocumentView::WholeSize() const {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize canvas = canvas_->size();
    return {frame_.width() + (strip_ != nullptr ? strip_->width() : 0) + canvas.width() + bar,
            frame_.height() + std::max(canvas.height() + bar, 240)};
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
    frame_ = size() - canvas_->size();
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

void DocumentView::FillStrip() {
    const DocumentSlot& slot = editor_.state.Documents[slot_];
    if (strip_ == nullptr || !slot.Window) return;
    const IconDocument& document = slot.Window->Document;
    strip_->clear();
    int widest = 16, tallest = 16;
    for (const picture::IconFileEntry& entry : document.file.entries) {
        widest = std::max(widest, std::min(entry.pixels.Width(), kLargestEditedSide));
        tallest = std::max(tallest, std::min(entry.pixels.Height(), kLargestEditedSide));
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
        const QPixmap picture =
            floating ? EntryPicture(ImageAsItWillBe(editor_.state, slot)) : EntryPicture(entry);
        auto* item = new QListWidgetItem(QIcon(picture), label, strip_);
        if (!Editable(entry)) item->setFlags(Qt::NoItemFlags);
    }
    strip_->setCurrentRow(document.current);
    const int width = widest + 2 * strip_->frameWidth() + 24 +
                      strip_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    strip_->setFixedWidth(
        std::max(width, strip_->fontMetrics().horizontalAdvance("256 x 256 · PNG *") +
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
    view->ShowEntries();
    if (wasModern && !view->Modern()) FixSize(view);
    if (wasModern || !view->Modern()) return;
    // A modern document's window opens as large as the area allows, and may be resized.
    view->setMinimumSize(160, 120);
    view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Its frame, the strip, the canvas and the scroll bars it may need; no more than the area.
    const QSize wanted = view->WholeSize();
    const QSize room = area_->viewport()->size();
    if (view->x() + wanted.width() > room.width() || view->y() + wanted.height() > room.height())
        view->move(0, 0);
    view->resize(std::min(wanted.width(), room.width() - view->x()),
                 std::min(wanted.height(), room.height() - view->y()));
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
