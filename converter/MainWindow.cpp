/*
 * Builds the converter's main window: a QMdiArea for picture windows with screen-step scroll bars,
 * a fixed-width button bar laid out in twips, and the menus. Menu items are kept in a map by menu
 * and index, so the shortcut switch and the core find them by the numbers the command handlers
 * dispatch on. Every menu item and button forwards to a core command function only after Attach
 * has given it the Converter; before that, clicks do nothing. Closing accepts at once, runs
 * MainWindowUnload a single time and then emits Closed.
 */
#include "converter/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <functional>

#include "common/Units.h"
#include "common/ui/Pictures.h"
#include "common/ui/QtPlatform.h"
#include "converter/AreaSelection.h"
#include "converter/Commands.h"
#include "converter/IconEntriesWindow.h"
#include "converter/PreviewWidget.h"
#include "converter/Startup.h"

namespace qv::converter {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips);
}

// Geometry given in twips, each of the four values converted to pixels on its own.
QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}

const QColor kPanelGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);

// A 3-D panel of the button bar: light grey, raised, with its caption in blue at the top.
QFrame* AddPanel(QWidget* parent, const char* name, const QRect& place) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(place);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelGrey);
    palette.setColor(QPalette::WindowText, kBlue);
    panel->setPalette(palette);
    return panel;
}

// A sunken horizontal rule; its height is kept at 2 pixels or more, whatever the twips convert to.
void AddRule(QWidget* parent, const char* name, const QRect& place) {
    auto* rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(place.x(), place.y(), place.width(), std::max(place.height(), 2));
}

// A scroll bar of the picture area that moves by screen distances: an arrow click 20 pixels, a
// wheel notch the desktop's number of such steps, a click in the track the visible extent (so
// the thumb shows the visible share). The area sets its own steps from its windows' size each
// time it lays out its scroll bars (after any change of its windows or its size); they are set
// back at once.
class ScreenStepScrollBar : public QScrollBar {
  public:
    // Steps are set at once, so they hold before the area's first layout.
    ScreenStepScrollBar(Qt::Orientation orientation, QWidget* visible)
        : QScrollBar(orientation), visible_(visible) {
        KeepSteps();
    }

  protected:
    // Whenever the steps change, including when the area sets its own, they are put back to screen
    // distances before the base class handles the change.
    void sliderChange(SliderChange change) override {
        if (change == SliderStepsChange) KeepSteps();
        QScrollBar::sliderChange(change);
    }

  private:
    static constexpr int kArrowStep = 20;

    void KeepSteps() {
        setSingleStep(kArrowStep);
        const QSize size = visible_->size();
        // The page step is the viewport's width or height, so a click in the track moves by one
        // visible extent. For example, an 800×600 viewport gives a horizontal page of 800 and a
        // vertical page of 600. A zero-size viewport still gets a step of 1.
        setPageStep(std::max(1, orientation() == Qt::Horizontal ? size.width() : size.height()));
    }

    QWidget* visible_;
};

// Logo_Pic: the converter's icon; a click on it runs the callback.
class LogoPicture : public QLabel {
  public:
    LogoPicture(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked)) {
        setObjectName("Logo_Pic");
        setPixmap(ui::ProgramIcon(ui::Program::Converter));
    }

  protected:
    // Any mouse button press runs the callback.
    void mousePressEvent(QMouseEvent*) override { clicked_(); }

  private:
    std::function<void()> clicked_;
};

}  // namespace

// The picture area is made in the initialiser list, so PictureArea() is valid as soon as the
// window exists.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), pictureArea_(new QMdiArea) {
    setObjectName("Morphell");
    setWindowTitle("Morphell");
    setWindowIcon(QIcon(ui::ProgramIcon(ui::Program::Converter)));
    // A picture larger than the client area reaches beyond it: the area scrolls.
    pictureArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pictureArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area takes the replacement bars; each one measures the area's viewport, not the whole
    // area.
    pictureArea_->setHorizontalScrollBar(
        new ScreenStepScrollBar(Qt::Horizontal, pictureArea_->viewport()));
    pictureArea_->setVerticalScrollBar(
        new ScreenStepScrollBar(Qt::Vertical, pictureArea_->viewport()));
    pictureArea_->setBackground(QColor(224, 224, 224));
    auto* client = new QWidget;
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pictureArea_, 1);
    // BuildButtons creates preview_, which Attach later relies on.
    layout->addWidget(BuildButtons());
    setCentralWidget(client);
    BuildMenus();
}

void MainWindow::Attach(Converter* converter) {
    converter_ = converter;
    preview_->Attach(converter);
}

void MainWindow::AddItem(QMenu* menu, Menu id, int index, const QString& caption) {
    // A "-" caption adds a separator, still recorded under its index.
    QAction* action = caption == "-" ? menu->addSeparator() : menu->addAction(caption);
    // The indexes are not menu positions: File items 8 and 9 sit after 3. The map, not the order,
    // finds an item.
    items_[{id, index}] = action;
    connect(action, &QAction::triggered, this, [this, action, id, index] {
        // The core owns the check mark: Qt's own toggle is undone before the command sets it.
        if (action->isCheckable()) action->setChecked(!action->isChecked());
        if (converter_ == nullptr) return;
        switch (id) {
            case Menu::File:
                ConverterFileCommand(*converter_, index);
                break;
            case Menu::Action:
                ConverterActionCommand(*converter_, index);
                break;
            case Menu::Options:
                ConverterOptionsCommand(*converter_, index);
                break;
            case Menu::Help:
                ConverterHelpCommand(*converter_, index);
                break;
        }
    });
}

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    // The File indexes follow the core's numbering, which is why they appear out of order here.
    AddItem(file, Menu::File, 0, "Open &Bitmap...");
    AddItem(file, Menu::File, 1, "Open &Icon...");
    AddItem(file, Menu::File, 2, "&Save Bitmap...");
    AddItem(file, Menu::File, 3, "Sa&ve Icon...");
    AddItem(file, Menu::File, 8, "Save Icon Se&t...");
    AddItem(file, Menu::File, 9, "Save Icons for Every &Platform...");
    AddItem(file, Menu::File, 4, "-");
    AddItem(file, Menu::File, 5, "Drawvane");
    AddItem(file, Menu::File, 6, "-");
    AddItem(file, Menu::File, 7, "E&xit");
    QMenu* action = menuBar()->addMenu("&Action");
    action->setObjectName("mnuAct");
    AddItem(action, Menu::Action, 0, "Se&lec Area");
    AddItem(action, Menu::Action, 1, "&Fit Whole Picture");
    QMenu* options = menuBar()->addMenu("&Options");
    options->setObjectName("mnuOptions");
    AddItem(options, Menu::Options, 0, "Today's Short&cuts");
    // Today's Shortcuts is the only checkable item.
    Item(Menu::Options, 0)->setCheckable(true);
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    AddItem(help, Menu::Help, 0, "&Quick Help...");
    AddItem(help, Menu::Help, 1, "-");
    AddItem(help, Menu::Help, 2, "&About...");
    // The window starts with the program's own keys; the core can switch them later through the
    // port.
    UseTodaysShortcuts(false);
}

void MainWindow::UseTodaysShortcuts(bool today) {
    Item(Menu::Options, 0)->setChecked(today);
    // Items missing from the map are skipped. An empty key gives an empty sequence, which means no
    // shortcut. For example, with today's keys on, Save Icon takes Ctrl+S and Save Bitmap takes
    // Ctrl+Shift+B.
    for (const ItemKeys& keys : kMenuKeys) {
        const std::string_view key = today ? keys.today : keys.own;
        if (QAction* a = Item(keys.menu, keys.index))
            a->setShortcut(QKeySequence(QString::fromUtf8(key.data(), key.size())));
    }
}

QPushButton* MainWindow::AddButton(QWidget* bar, const char* name, const QString& caption,
                                   int top) {
    auto* button = new QPushButton(caption, bar);
    button->setObjectName(name);
    // Every button is 120 twips from the left, 1575 wide and 375 high; only its top differs.
    button->setGeometry(TwipsRect(120, top, 1575, 375));
    // Enter presses the button that has the focus, as on the platform.
    button->setAutoDefault(true);
    return button;
}

QWidget* MainWindow::BuildButtons() {
    auto* bar = new QWidget;
    bar->setObjectName("Buttons");
    // 1830 twips leaves 120 to the left of the 1575-twip buttons and 135 to their right.
    bar->setFixedWidth(Px(1830));

    QFrame* previewPanel = AddPanel(bar, "PrevPanel", TwipsRect(120, 120, 735, 855));
    auto* caption = new QLabel("Preview:", previewPanel);
    caption->setObjectName("PrevCaption");
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The caption sits inside the panel's 1-pixel frame, 240 twips high less one pixel.
    caption->setGeometry(1, 1, previewPanel->width() - 2, Px(240) - 1);
    // The panel was designed for a narrower font: the caption shrinks until it fits.
    QFont font = caption->font();
    // The font shrinks in quarter-point steps and stops at 5 points even if the caption still does
    // not fit. For example, a 9-point font tries 8.75, then 8.5, and so on.
    while (caption->fontMetrics().horizontalAdvance(caption->text()) > caption->width() &&
           font.pointSizeF() > 5) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
        caption->setFont(font);
    }
    preview_ = new PreviewWidget(previewPanel);
    // The preview sits just under the caption's 240-twip band.
    preview_->move(Px(120), Px(240));
    QFrame* logoPanel = AddPanel(bar, "LogoPanel", TwipsRect(960, 120, 735, 855));
    // A click on the logo runs Help item 2, the same command as About.
    auto* logo = new LogoPicture(logoPanel, [this] {
        if (converter_ != nullptr) ConverterHelpCommand(*converter_, 2);
    });
    logo->setGeometry(TwipsRect(120, 200, 480, 480));
    AddRule(bar, "Line(0)", TwipsRect(120, 1080, 1575, 30));

    const struct {
        const char* name;
        const char* caption;
        int top;
        int index;  // of the File item it runs; -1: Select Area
    } buttons[] = {
        {"CmdLoadBMP", "Open &Bitmap ", 1200, 0}, {"CmdLoadICO", "Open &Icon", 1560, 1},
        {"CmdSaveBMP", "&Save Bitmap", 2040, 2},  {"CmdSaveICO", "Sa&ve Icon", 2400, 3},
        {"CmdSelect", "Se&lect Area", 2880, -1},  {"CmdExit", "E&xit", 3480, 7},
    };
    QWidget* previous = nullptr;
    for (const auto& b : buttons) {
        QPushButton* button = AddButton(bar, b.name, b.caption, b.top);
        const int index = b.index;
        // The index is captured by value, so each button keeps its own after the loop moves on.
        connect(button, &QPushButton::clicked, this, [this, index] {
            if (converter_ == nullptr) return;
            if (index < 0) {
                SelectArea(*converter_);
            } else {
                ConverterFileCommand(*converter_, index);
            }
        });
        // Tab order follows the table, from top to bottom.
        if (previous != nullptr) setTabOrder(previous, button);
        previous = button;
        // The Exit button (File item 7) is kept for keyPressEvent's Enter handling.
        if (index == 7) exit_ = button;
    }
    // This rule falls between Select Area (top 2880) and Exit (top 3480).
    AddRule(bar, "Line(1)", TwipsRect(120, 3360, 1575, 30));
    return bar;
}

QAction* MainWindow::Item(Menu menu, int index) const {
    const auto it = items_.find({menu, index});
    return it == items_.end() ? nullptr : it->second;
}

// The state is kept so that ShowAsPlaced can apply it later; before any placement, it is 0.
void MainWindow::SetPlacement(const WindowPlacement& placement) {
    ui::PlaceWindow(this, placement);
    placedState_ = placement.state;
}

void MainWindow::ShowAsPlaced() {
    ui::ShowInState(this, placedState_);
}

WindowPlacement MainWindow::Placement() const {
    return ui::PlacementOf(this);
}

void MainWindow::SetPreviewBorder(int style) {
    preview_->SetBorder(style);
}

int MainWindow::PreviewBorder() const {
    return preview_->Border();
}

void MainWindow::RepaintPreview() {
    preview_->update();
}

void MainWindow::Close() {
    close();
}

// Qt stacks override cursors, so each SetBusy(true) needs its own SetBusy(false).
void MainWindow::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

std::optional<std::size_t> MainWindow::ChooseIconEntry(const std::vector<std::string>& entries,
                                                       std::size_t selected) {
    // The qualified name reaches the free dialog function, not this member.
    return converter::ChooseIconEntry(this, entries, selected);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The converter never refuses to close; its unload captures and writes the settings, once.
    event->accept();
    // Close can come from both the core and the user. The flag makes the unload and Closed happen
    // only the first time.
    if (unloaded_) return;
    unloaded_ = true;
    if (converter_ != nullptr) MainWindowUnload(*converter_);
    emit Closed();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Exit is the window's default button: Enter presses it when no other button takes it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // exit_ is set during construction. A focused auto-default button takes Enter before it
        // reaches the window.
        exit_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace qv::converter
