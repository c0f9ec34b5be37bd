/*
 * Builds the editor's main frame over Qt and passes its input to the attached Editor core. The
 * constructor builds the menus, the bar and the status bar. It files each menu action and toolbar
 * button in a map under its MenuItem or ToolButton key, so the core's port calls (enable, check,
 * show, caption) reach it by that key. Clicks go to MenuCommand or ToolBarCommand, dropped files
 * go to OpenIconPath, and closing asks MainWindowQueryUnload first. The handlers check editor_
 * before reaching the core, so until Attach they do nothing.
 */
#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "common/Units.h"
#include "common/ui/Pictures.h"
#include "common/ui/QtPlatform.h"
#include "editor/core/Enabling.h"
#include "editor/documents/DocumentViews.h"
#include "editor/documents/Documents.h"
#include "editor/documents/Recovery.h"
#include "editor/input/CanvasWidget.h"
#include "editor/shell/Commands.h"
#include "editor/shell/IconWindows.h"
#include "editor/shell/Startup.h"

namespace qv::editor {

namespace {

// The layout values passed here are design sizes in twips; the bar and status bar use them all
// through this shorthand.
int Px(int twips) {
    return TwipsToPixels(twips);
}

QLabel* BarLabel(QWidget* parent, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    // A style sheet, not the palette: the toolbar that holds the bar gives its children the
    // style's own text colour.
    label->setStyleSheet(QString("color: %1").arg(colour.name()));
    return label;
}

}  // namespace

// BuildMenus must run before any port call, since the setters find actions only through items_.
// The lambdas below check editor_ because the timers and clipboard signals can fire before Attach.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), documentArea_(new QMdiArea(this)) {
    setObjectName("Drawvane");
    setWindowTitle("Drawvane");
    setWindowIcon(QIcon(ui::ProgramIcon(ui::Program::Editor)));
    documentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    documentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(documentArea_);
    setAcceptDrops(true);
    BuildMenus();
    BuildBar();
    BuildStatusBar();
    // Paste follows the desktop's clipboard, which other programs change at any time.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (editor_ != nullptr) UpdatePasteEnabled(*editor_);
    });
    // Recovery copies are written from here, between events, never inside a mouse event; the
    // core writes a document at most once a second.
    auto* recovery = new QTimer(this);
    connect(recovery, &QTimer::timeout, this, [this] {
        if (editor_ != nullptr) KeepRecoveryCopies(*editor_, RecoveryStore::Clock::now());
    });
    // The timer fires every 100 ms. KeepRecoveryCopies decides what is due, and the core limits
    // how often each document is written.
    recovery->start(100);
}

// The caption "-" makes a separator, but it is still filed under its id, so the core can show or
// hide it like any other item, as with FileRecentSeparator.
QAction* MainWindow::AddItem(QMenu* menu, MenuItem id, const QString& caption, bool checkable) {
    QAction* action = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
    action->setCheckable(checkable);
    items_[id] = action;
    connect(action, &QAction::triggered, this, [this, action, id] {
        // The core owns every check mark: undo Qt's own toggle before the command sets it.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        Dispatch(id);
    });
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    AddItem(file, item::FileNew, "&New");
    AddItem(file, item::FileOpen, "&Open...");
    AddItem(file, item::FileSaveAs, "&Save As...");
    AddItem(file, item::FileSave, "Sa&ve");
    // Separators take the index of their position in the menu, so the item indexes follow the menu
    // order: FileSave is followed by 4, then FileConverter, then 6.
    AddItem(file, {Menu::File, 4}, "-");
    AddItem(file, item::FileConverter, "Morphell");
    AddItem(file, {Menu::File, 6}, "-");
    AddItem(file, item::FileExit, "E&xit");
    AddItem(file, item::FileRecentSeparator, "-")->setVisible(false);
    // The loop adds kRecentFiles empty, hidden items with consecutive indexes; the core later
    // gives them captions and shows them.
    for (int index = item::FileRecent(1).index; index <= item::FileRecent(kRecentFiles).index;
         ++index)
        AddItem(file, {Menu::File, index}, "")->setVisible(false);

    QMenu* edit = menuBar()->addMenu("&Edit");
    AddItem(edit, item::EditUndo, "&Undo");
    AddItem(edit, item::EditRedo, "R&edo");
    AddItem(edit, {Menu::Edit, 2}, "-");
    AddItem(edit, item::EditCut, "Cu&t");
    AddItem(edit, item::EditCopy, "&Copy");
    AddItem(edit, item::EditPaste, "&Paste");
    AddItem(edit, item::EditPasteOpaque, "Paste &Opaque");
    AddItem(edit, item::EditDelete, "&Delete");
    AddItem(edit, item::EditSelectAll, "&Select All");
    AddItem(edit, {Menu::Edit, 9}, "-");
    AddItem(edit, item::EditInvert, "&Invert");
    QMenu* flip = edit->addMenu("&Flip");
    // A submenu's own action is filed so the core can enable the whole submenu; it is not
    // connected to Dispatch.
    items_[{item::EditFlip}] = flip->menuAction();
    AddItem(flip, item::FlipHorizontal, "&Horizontal");
    AddItem(flip, item::FlipVertical, "&Vertical");
    QMenu* rotate = edit->addMenu("&Rotate");
    items_[{item::EditRotate}] = rotate->menuAction();
    AddItem(rotate, item::RotateRight, QString::fromUtf8("90° &Right"));
    AddItem(rotate, item::RotateLeft, QString::fromUtf8("90° &Left"));

    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, item::ViewArrange, "&Arrange Toolboxes");
    AddItem(view, item::ViewHideAll, "&Hide All");
    AddItem(view, item::ViewShowAll, "&Show All");
    AddItem(view, {Menu::View, 3}, "-");
    AddItem(view, item::ViewIconPreview, "&Icon Preview", true);
    AddItem(view, item::ViewPalette, "&Palette", true);
    AddItem(view, item::ViewUndoWindow, "&Undo Window", true);
    // The starting checks (Toolbar, Grid, Line Grid and the small brush) only set the first state;
    // the core sets every change after that.
    AddItem(view, item::ViewToolbar, "Too&lbar", true)->setChecked(true);
    AddItem(view, item::ViewToolSelection, "&Tool Selection", true);
    AddItem(view, item::ViewZoomControl, "&Zoom Control", true);
    AddItem(view, item::ViewAllSizes, "All Siz&es", true);
    AddItem(view, item::ViewZoomToFit, "Zoom to &Fit");

    QMenu* options = menuBar()->addMenu("&Options");
    AddItem(options, item::OptionsGrid, "&Grid", true)->setChecked(true);
    QMenu* gridType = options->addMenu("Grid &Type");
    items_[{item::OptionsGridType}] = gridType->menuAction();
    AddItem(gridType, item::GridLine, "&Line Grid", true)->setChecked(true);
    AddItem(gridType, item::GridDotted, "&Dotted Grid", true);
    AddItem(options, {Menu::Options, 2}, "-");
    AddItem(options, item::OptionsSetOptions, "&Set Options...");
    AddItem(options, item::OptionsTodaysShortcuts, "Today's Short&cuts", true);

    QMenu* brush = menuBar()->addMenu("&Brush");
    AddItem(brush, item::BrushSmall, "&Small  (1x1)", true)->setChecked(true);
    AddItem(brush, item::BrushMedium, "&Medium  (3x3)", true);
    AddItem(brush, item::BrushLarge, "&Large  (5x5)", true);

    QMenu* icon = menuBar()->addMenu("&Icon");
    AddItem(icon, item::IconNewSet, "New Icon &Set...");
    AddItem(icon, item::IconAddSize, "&Add Size...");
    AddItem(icon, item::IconDeleteEntry, "&Delete Entry");
    AddItem(icon, item::IconEntryFormat, "Entry &Format...");
    AddItem(icon, item::IconRemakeOtherSizes, "&Remake Other Sizes");
    AddItem(icon, item::IconPickColour, "&Pick Colour", true);
    AddItem(icon, item::IconHotspot, "&Hotspot", true);
    AddItem(icon, item::IconMakeModern, "Make &Modern");

    QMenu* help = menuBar()->addMenu("&Help");
    AddItem(help, item::HelpQuickHelp, "&Quick Help...");
    AddItem(help, {Menu::Help, 1}, "-");
    AddItem(help, item::HelpAbout, "&About...");

    // The shortcuts are assigned only here, after every item is filed, because UseTodaysShortcuts
    // finds the actions through items_.
    UseTodaysShortcuts(false);

    // A menu closed without a choice (Escape, a click elsewhere) leaves the keyboard with the
    // menu bar: it goes back to the document. Every menu of the bar, so that none is forgotten.
    for (QAction* action : menuBar()->actions()) {
        if (QMenu* menu = action->menu())
            connect(menu, &QMenu::aboutToHide, this, [this] { FocusActiveDocumentLater(); });
    }
}

// The bar is a panel whose children are placed at fixed positions with move and setGeometry, not
// by a layout. A fixed, immovable toolbar then holds the panel at the top of the window.
void MainWindow::BuildBar() {
    // BarPanel: the toolbar and the coordinate labels, placed as designed, shown as a whole.
    auto* panel = new QWidget;
    panel->setObjectName("BarPanel");
    panel->setFixedHeight(Px(495));
    auto* toolBar = new QToolBar("ToolBar", panel);
    toolBar->setObjectName("ToolBar");
    toolBar->setIconSize(QSize(16, 16));
    toolBar->move(Px(105), Px(60));
    const struct {
        const char* key;
        const char* tooltip;
    } buttons[] = {{"New", "New"},    {"Open", "Open"},  {"Save", "Save"},   {nullptr, nullptr},
                   {"Cut", "Cut"},    {"Copy", "Copy"},  {"Paste", "Paste"}, {nullptr, nullptr},
                   {"Undo1", "Undo"}, {"Undo2", "Redo"}, {nullptr, nullptr}, {"Help", "Help"}};
    // Separators also advance the number, so each ToolButton value is the button's position in the
    // array: New is 1, Save 3, Cut 5, Undo1 9, Undo2 10 and Help 12.
    int number = 1;
    for (const auto& b : buttons) {
        if (b.key == nullptr) {
            toolBar->addSeparator();
        } else {
            QAction* action = toolBar->addAction(ui::ToolbarIcon(b.key), b.tooltip);
            action->setObjectName(b.key);
            action->setToolTip(b.tooltip);
            buttons_[static_cast<ToolButton>(number)] = action;
            // The key is copied into a std::string so the lambda keeps its own copy.
            const std::string key = b.key;
            connect(action, &QAction::triggered, this, [this, key] {
                if (editor_ != nullptr) ToolBarCommand(*editor_, key);
            });
        }
        ++number;
    }
    // At least the designed size, wider where the style's buttons need it.
    toolBar->resize(std::max(Px(3630), toolBar->sizeHint().width()), Px(390));
    BarLabel(panel, "X=", Qt::red)->move(Px(5160), Px(120));
    BarLabel(panel, "Y=", Qt::red)->move(Px(6120), Px(120));
    // The alpha of the pixel under the pointer, on modern documents only: hidden while empty, in
    // the room between the buttons and X=, so that the bar needs no more width.
    const int alphaLeft = std::max(Px(4200), toolBar->geometry().right() + Px(60));
    alphaCaption_ = BarLabel(panel, "A=", Qt::red);
    alphaCaption_->move(alphaLeft, Px(120));
    for (QLabel** label : {&mouseX_, &mouseY_, &mouseAlpha_}) {
        *label = BarLabel(panel, "", QColor(0, 0, 128));
        (*label)->setFrameShape(QFrame::Box);
        (*label)->setAlignment(Qt::AlignCenter);
    }
    mouseX_->setObjectName("MouseX");
    mouseY_->setObjectName("MouseY");
    mouseX_->setGeometry(Px(5400), Px(120), Px(495), Px(255));
    mouseY_->setGeometry(Px(6360), Px(120), Px(495), Px(255));
    mouseAlpha_->setObjectName("MouseAlpha");
    mouseAlpha_->setGeometry(alphaLeft + Px(240), Px(120), Px(495), Px(255));
    // Both stay hidden until ShowPixelPosition receives an alpha that is not empty.
    alphaCaption_->hide();
    mouseAlpha_->hide();

    barHolder_ = new QToolBar("BarPanel", this);
    barHolder_->setMovable(false);
    barHolder_->setFloatable(false);
    // Disabling the view action stops the context menu of the tool areas from hiding the bar; only
    // ShowBar shows or hides it.
    barHolder_->toggleViewAction()->setEnabled(false);
    // The bar is exactly the panel's height: no margins or handle around it.
    barHolder_->setContentsMargins(0, 0, 0, 0);
    barHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    barHolder_->setStyleSheet("QToolBar#BarHolder { border: 0px; padding: 0px; spacing: 0px; }");
    barHolder_->setObjectName("BarHolder");
    barHolder_->addWidget(panel);
    barHolder_->setFixedHeight(Px(495));
    // The Y value box ends at 6360 + 495 = 6855, so 6975 leaves 120 twips to the right of the box.
    panel->setMinimumWidth(Px(6975));
    addToolBar(Qt::TopToolBarArea, barHolder_);
}

// The status bar has three sunken panels: 0 holds the core's text and stretches, 1 shows the time
// and 2 the date, both kept at the right edge.
void MainWindow::BuildStatusBar() {
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(statusBar());
        status_[i]->setFrameShape(QFrame::Panel);
        status_[i]->setFrameShadow(QFrame::Sunken);
    }
    status_[0]->setMinimumWidth(Px(4900));
    // About 1000 twips, or what the locale's time and date need.
    const QLocale locale;
    const QFontMetrics metrics = status_[1]->fontMetrics();
    // The width is measured on a wide sample time in the locale's short format, plus 12 pixels of
    // room, and never drops below 1000 twips.
    status_[1]->setMinimumWidth(std::max(
        Px(1000),
        metrics.horizontalAdvance(locale.toString(QTime(23, 59, 59), QLocale::ShortFormat)) + 12));
    status_[2]->setMinimumWidth(std::max(Px(1000), metrics.horizontalAdvance(locale.toString(
                                                       QDate(2000, 12, 31), QLocale::ShortFormat)) +
                                                       12));
    statusBar()->addWidget(status_[0], 1);
    statusBar()->addPermanentWidget(status_[1]);
    statusBar()->addPermanentWidget(status_[2]);
    auto tick = [this] {
        const QLocale here;
        status_[1]->setText(here.toString(QTime::currentTime(), QLocale::ShortFormat));
        status_[2]->setText(here.toString(QDate::currentDate(), QLocale::ShortFormat));
    };
    // The clock is filled at once so the panels are not blank for the first second; after that the
    // timer updates them every 1000 ms.
    tick();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
}

void MainWindow::Dispatch(MenuItem item) {
    if (editor_ != nullptr) MenuCommand(*editor_, item);
    FocusActiveDocumentLater();
}

void MainWindow::FocusActiveDocumentLater() {
    // A zero-delay single shot runs after the events already pending, for example after a menu has
    // closed or after a dialog opened by the command has returned.
    QTimer::singleShot(0, this, [this] { FocusActiveDocument(); });
}

void MainWindow::FocusActiveDocument() {
    // Nothing moves while the window is inactive, while a popup or modal window is open, or while
    // there is no core.
    if (editor_ == nullptr || !isActiveWindow() || QApplication::activePopupWidget() != nullptr ||
        QApplication::activeModalWidget() != nullptr) {
        return;
    }
    // If the focus is already inside any subwindow of the document area, it is left there.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w) != nullptr) return;
    }
    for (QMdiSubWindow* window : documentArea_->subWindowList()) {
        auto* view = dynamic_cast<DocumentView*>(window);
        // Only the view holding the core's active document gets the focus, and only if it is
        // visible and not minimized; if no view matches, the focus does not change.
        if (view != nullptr && view->Slot() == editor_->state.ActiveDocument && view->isVisible() &&
            !view->isMinimized()) {
            view->Canvas()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

std::optional<IconSetRequest> MainWindow::AskIconSet() {
    // Each window is built on the stack for one question and destroyed when Ask returns.
    IconSetWindow window(this);
    return window.Ask();
}

std::optional<AddSizeRequest> MainWindow::AskAddSize() {
    AddSizeWindow window(this);
    return window.Ask();
}

std::optional<int> MainWindow::AskEntryFormat(int bits, bool png) {
    return EntryFormatWindow(this, bits, png);
}

bool MainWindow::ConfirmEntryFormat(const std::string& text, const raster::Bitmap& before,
                                    const raster::Bitmap& after) {
    return EntryFormatQuestion(this, text, before, after);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (editor_ == nullptr || !event->mimeData()->hasUrls()) return;
    // The drop is accepted before the files open. Each local file opens in turn; other URLs are
    // skipped.
    event->acceptProposedAction();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) OpenIconPath(*editor_, url.toLocalFile().toStdString());
    }
}

void MainWindow::changeEvent(QEvent* event) {
    // Each time the window becomes active again, the keyboard returns to the document.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FocusActiveDocumentLater();
    QMainWindow::changeEvent(event);
}

QAction* MainWindow::Item(MenuItem item) const {
    const auto it = items_.find(item);
    // Ids that were never filed give null, so the setters below do nothing for them and
    // ItemEnabled reports false.
    return it == items_.end() ? nullptr : it->second;
}

QAction* MainWindow::Button(ToolButton button) const {
    const auto it = buttons_.find(button);
    return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::SetItemEnabled(MenuItem item, bool enabled) {
    if (QAction* a = Item(item)) a->setEnabled(enabled);
}
bool MainWindow::ItemEnabled(MenuItem item) const {
    const QAction* a = Item(item);
    return a != nullptr && a->isEnabled();
}
void MainWindow::SetItemChecked(MenuItem item, bool checked) {
    if (QAction* a = Item(item)) a->setChecked(checked);
}
void MainWindow::SetItemVisible(MenuItem item, bool visible) {
    if (QAction* a = Item(item)) a->setVisible(visible);
}
void MainWindow::SetItemCaption(MenuItem item, const std::string& caption) {
    QAction* a = Item(item);
    if (a == nullptr) return;
    const QString text = QString::fromStdString(caption);
    // Only items at or after the first recent-file index in the File menu are treated as recent
    // files; all others get the caption unchanged.
    if (item.menu != Menu::File || item.index < item::kFirstRecentIndex) {
        a->setText(text);
        return;
    }
    // A recent file: a long path is shortened in the middle so that the menu keeps its width
    // (the folder's start and the file name stay readable); the whole path is the status tip.
    constexpr int kRecentWidth = 420;
    QString shown = QFontMetrics(menuBar()->font()).elidedText(text, Qt::ElideMiddle, kRecentWidth);
    // Ampersands are doubled so that a path does not underline a letter as a mnemonic. The status
    // tip keeps the path unchanged.
    a->setText(shown.replace('&', "&&"));
    a->setStatusTip(text);
}
void MainWindow::SetToolButtonEnabled(ToolButton button, bool enabled) {
    if (QAction* a = Button(button)) a->setEnabled(enabled);
}
void MainWindow::UseTodaysShortcuts(bool today) {
    for (const ItemKeys& keys : kMenuKeys) {
        QList<QKeySequence> sequences;
        // Today's set may give two keys (today and todayToo), the own set one key, and empty keys
        // are skipped. setShortcuts replaces what the item had, so switching sets leaves no old
        // keys behind.
        for (std::string_view key : {today ? keys.today : keys.own, today ? keys.todayToo : ""}) {
            if (!key.empty())
                sequences.append(QKeySequence(QString::fromUtf8(key.data(), key.size())));
        }
        if (QAction* a = Item(keys.item)) a->setShortcuts(sequences);
    }
}
void MainWindow::ShowPixelPosition(const std::string& x, const std::string& y,
                                   const std::string& alpha) {
    mouseX_->setText(QString::fromStdString(x));
    mouseY_->setText(QString::fromStdString(y));
    mouseAlpha_->setText(QString::fromStdString(alpha));
    // An empty alpha hides both the A= caption and its box; that is how documents without alpha
    // show none.
    alphaCaption_->setVisible(!alpha.empty());
    mouseAlpha_->setVisible(!alpha.empty());
}
void MainWindow::ShowBar(bool shown) {
    barHolder_->setVisible(shown);
}

void MainWindow::SetStatusText(const std::string& text) {
    status_[0]->setText(QString::fromStdString(text));
    // The panel is repainted at once so the text shows even while a long command keeps the event
    // loop from running.
    status_[0]->repaint();
}

void MainWindow::SetPlacement(const WindowPlacement& placement) {
    ui::PlaceWindow(this, placement);
    // The state is kept for ShowAsPlaced, which Show also uses.
    placedState_ = placement.state;
}

void MainWindow::ShowAsPlaced() {
    ui::ShowInState(this, placedState_);
}

WindowPlacement MainWindow::Placement() const {
    return ui::PlacementOf(this);
}

void MainWindow::Show() {
    ShowAsPlaced();
}

void MainWindow::Close() {
    close();
}

void MainWindow::SetBusy(bool busy) {
    if (busy) {
        // Qt stacks override cursors, so each SetBusy(true) needs a matching SetBusy(false) to
        // restore the cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // If the core refuses (for example, over unsaved work), ignoring the event keeps the window
    // open. Closed is emitted only once the close is accepted.
    if (editor_ != nullptr && !MainWindowQueryUnload(*editor_)) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

}  // namespace qv::editor
