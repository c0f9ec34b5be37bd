#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "common/Units.h"
#include "common/ui/Pictures.h"
#include "editor/shell/Commands.h"
#include "editor/shell/Startup.h"

namespace qv::editor {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips);
}

QLabel* BarLabel(QWidget* parent, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), documentArea_(new QMdiArea(this)) {
    setObjectName("Drawvane");
    setWindowTitle("Drawvane");
    setWindowIcon(QIcon(ui::ProgramIcon(ui::Program::Editor)));
    documentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    documentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(documentArea_);
    BuildMenus();
    BuildBar();
    BuildStatusBar();
}

QAction* MainWindow::AddItem(QMenu* menu, Menu id, int index, const QString& caption,
                             const QString& shortcut, bool checkable) {
    QAction* action = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
    action->setCheckable(checkable);
    items_[{id, index}] = action;
    connect(action, &QAction::triggered, this, [this, action, id, index] {
        // The core owns every check mark: undo Qt's own toggle before the command sets it.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        Dispatch(id, index);
    });
    return action;
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    AddItem(file, Menu::File, 0, "&New");
    AddItem(file, Menu::File, 1, "&Open...");
    AddItem(file, Menu::File, 2, "&Save As...", "Ctrl+A");
    AddItem(file, Menu::File, 3, "Sa&ve", "Ctrl+S");
    AddItem(file, Menu::File, 4, "-");
    AddItem(file, Menu::File, 5, "Morphell");
    AddItem(file, Menu::File, 6, "-");
    AddItem(file, Menu::File, 7, "E&xit", "Ctrl+X");
    AddItem(file, Menu::File, 8, "-")->setVisible(false);
    for (int index = 9; index <= 13; ++index)
        AddItem(file, Menu::File, index, "")->setVisible(false);

    QMenu* edit = menuBar()->addMenu("&Edit");
    AddItem(edit, Menu::Edit, 0, "&Undo", "Ctrl+Z");
    AddItem(edit, Menu::Edit, 1, "R&edo", "Ctrl+Q");
    AddItem(edit, Menu::Edit, 2, "-");
    AddItem(edit, Menu::Edit, 3, "Cu&t", "Shift+Del");
    AddItem(edit, Menu::Edit, 4, "&Copy", "Ctrl+Ins");
    AddItem(edit, Menu::Edit, 5, "&Paste", "Shift+Ins");
    AddItem(edit, Menu::Edit, 6, "Paste &Opaque", "Ctrl+O");
    AddItem(edit, Menu::Edit, 7, "&Delete", "Del");
    AddItem(edit, Menu::Edit, 8, "&Select All");
    AddItem(edit, Menu::Edit, 9, "-");
    AddItem(edit, Menu::Edit, 10, "&Invert", "Ctrl+I");
    QMenu* flip = edit->addMenu("&Flip");
    items_[{Menu::Edit, 11}] = flip->menuAction();
    AddItem(flip, Menu::EditFlip, 0, "&Horizontal", "Ctrl+H");
    AddItem(flip, Menu::EditFlip, 1, "&Vertical", "Ctrl+V");
    QMenu* rotate = edit->addMenu("&Rotate");
    items_[{Menu::Edit, 12}] = rotate->menuAction();
    AddItem(rotate, Menu::EditRotate, 0, QString::fromUtf8("90° &Right"), "Ctrl+R");
    AddItem(rotate, Menu::EditRotate, 1, QString::fromUtf8("90° &Left"), "Ctrl+L");

    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, Menu::View, 0, "&Arrange Toolboxes");
    AddItem(view, Menu::View, 1, "&Hide All");
    AddItem(view, Menu::View, 2, "&Show All");
    AddItem(view, Menu::View, 3, "-");
    AddItem(view, Menu::View, 4, "&Icon Preview", {}, true);
    AddItem(view, Menu::View, 5, "&Palette", {}, true);
    AddItem(view, Menu::View, 6, "&Undo Window", {}, true);
    AddItem(view, Menu::View, 7, "Too&lbar", {}, true)->setChecked(true);
    AddItem(view, Menu::View, 8, "&Tool Selection", {}, true);
    AddItem(view, Menu::View, 9, "&Zoom Control", {}, true);

    QMenu* options = menuBar()->addMenu("&Options");
    AddItem(options, Menu::Options, 0, "&Grid", "Ctrl+G", true)->setChecked(true);
    QMenu* gridType = options->addMenu("Grid &Type");
    items_[{Menu::Options, 1}] = gridType->menuAction();
    AddItem(gridType, Menu::GridType, 0, "&Line Grid", {}, true)->setChecked(true);
    AddItem(gridType, Menu::GridType, 1, "&Dotted Grid", {}, true);
    AddItem(options, Menu::Options, 2, "-");
    AddItem(options, Menu::Options, 3, "&Set Options...");

    QMenu* brush = menuBar()->addMenu("&Brush");
    AddItem(brush, Menu::Brush, 1, "&Small  (1x1)", "Shift+F1", true)->setChecked(true);
    AddItem(brush, Menu::Brush, 2, "&Medium  (3x3)", "Shift+F2", true);
    AddItem(brush, Menu::Brush, 5, "&Large  (5x5)", "Shift+F3", true);

    QMenu* help = menuBar()->addMenu("&Help");
    AddItem(help, Menu::Help, 0, "&Quick Help...");
    AddItem(help, Menu::Help, 1, "-");
    AddItem(help, Menu::Help, 2, "&About...");
}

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
    int number = 1;
    for (const auto& b : buttons) {
        if (b.key == nullptr) {
            toolBar->addSeparator();
        } else {
            QAction* action = toolBar->addAction(ui::ToolbarIcon(b.key), b.tooltip);
            action->setObjectName(b.key);
            action->setToolTip(b.tooltip);
            buttons_[number] = action;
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
    for (QLabel** label : {&mouseX_, &mouseY_}) {
        *label = BarLabel(panel, "", QColor(0, 0, 128));
        (*label)->setFrameShape(QFrame::Box);
        (*label)->setAlignment(Qt::AlignCenter);
    }
    mouseX_->setObjectName("MouseX");
    mouseY_->setObjectName("MouseY");
    mouseX_->setGeometry(Px(5400), Px(120), Px(495), Px(255));
    mouseY_->setGeometry(Px(6360), Px(120), Px(495), Px(255));

    barHolder_ = new QToolBar("BarPanel", this);
    barHolder_->setMovable(false);
    barHolder_->setFloatable(false);
    barHolder_->toggleViewAction()->setEnabled(false);
    barHolder_->addWidget(panel);
    panel->setMinimumWidth(Px(6975));
    addToolBar(Qt::TopToolBarArea, barHolder_);
}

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
    tick();
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, tick);
    clock->start(1000);
}

void MainWindow::Dispatch(Menu menu, int index) {
    if (editor_ == nullptr) return;
    switch (menu) {
        case Menu::File:
            FileCommand(*editor_, index);
            break;
        case Menu::Options:
            OptionsCommand(*editor_, index);
            break;
        case Menu::GridType:
            GridTypeCommand(*editor_, index);
            break;
        case Menu::Brush:
            BrushCommand(*editor_, index);
            break;
        case Menu::Help:
            HelpCommand(*editor_, index);
            break;
        default:
            break;  // the Edit and View commands belong to the drawing subsystems
    }
}

QAction* MainWindow::Item(Menu menu, int index) const {
    const auto it = items_.find({menu, index});
    return it == items_.end() ? nullptr : it->second;
}

QAction* MainWindow::ToolButton(int button) const {
    const auto it = buttons_.find(button);
    return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::SetItemEnabled(Menu menu, int index, bool enabled) {
    if (QAction* a = Item(menu, index)) a->setEnabled(enabled);
}
bool MainWindow::ItemEnabled(Menu menu, int index) const {
    const QAction* a = Item(menu, index);
    return a != nullptr && a->isEnabled();
}
void MainWindow::SetItemChecked(Menu menu, int index, bool checked) {
    if (QAction* a = Item(menu, index)) a->setChecked(checked);
}
bool MainWindow::ItemChecked(Menu menu, int index) const {
    const QAction* a = Item(menu, index);
    return a != nullptr && a->isChecked();
}
void MainWindow::SetItemVisible(Menu menu, int index, bool visible) {
    if (QAction* a = Item(menu, index)) a->setVisible(visible);
}
void MainWindow::SetItemCaption(Menu menu, int index, const std::string& caption) {
    if (QAction* a = Item(menu, index)) a->setText(QString::fromStdString(caption));
}
void MainWindow::SetToolButtonEnabled(int button, bool enabled) {
    if (QAction* a = ToolButton(button)) a->setEnabled(enabled);
}
void MainWindow::ShowBar(bool shown) {
    barHolder_->setVisible(shown);
}

void MainWindow::SetStatusText(const std::string& text) {
    status_[0]->setText(QString::fromStdString(text));
    status_[0]->repaint();
}

void MainWindow::SetPlacement(const WindowPlacement& placement) {
    setGeometry(Px(placement.left), Px(placement.top), Px(placement.width), Px(placement.height));
    placedState_ = placement.state;
}

void MainWindow::ShowAsPlaced() {
    if (placedState_ == 1) {
        showMinimized();
    } else if (placedState_ == 2) {
        showMaximized();
    } else {
        show();
    }
}

WindowPlacement MainWindow::Placement() const {
    const QRect frame = frameGeometry();
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    return {PixelsToTwips(frame.top()), PixelsToTwips(frame.left()), PixelsToTwips(frame.width()),
            PixelsToTwips(frame.height()), state};
}

void MainWindow::Close() {
    close();
}

void MainWindow::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (editor_ != nullptr && !MainWindowQueryUnload(*editor_)) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

}  // namespace qv::editor
