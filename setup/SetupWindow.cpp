/*
 * Builds the fixed-size grey window that shows the three suite folders and hands every click to
 * the core functions declared in SetupProgram.h. The core answers through the two port interfaces
 * this class implements: ShowFolder, ShowMessage, ChooseFolder, ShowAbout and Close. Until Attach
 * stores the core, the Change, About and OK buttons do nothing and closing only rejects the
 * dialog. Folder paths are byte strings on the core's side. They are decoded with Qt's file-name
 * codec for display and encoded the same way when a folder is chosen. Each folder's field, button
 * and note get object names built from its settings key.
 */
#include "setup/SetupWindow.h"

#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Units.h"
#include "common/ui/FixedWindows.h"
#include "common/ui/Pictures.h"
#include "common/ui/QtPlatform.h"

namespace qv::setup {

namespace {

// Blue is used for the title. Green and red colour a note by whether the folder holds its program,
// and light grey fills the window.
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 110, 0);
const QColor kRed(160, 0, 0);
const QColor kLightGrey(192, 192, 192);

// A sunken horizontal line that separates the heading, the folder grid and the button row. It is
// parented to the window, so Qt deletes it with the window.
QFrame* Rule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// Only the WindowText role is changed, so the widget keeps the rest of its palette. The palette is
// copied, edited and set back as a whole.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// File names are bytes; Qt shows them decoded and gives them back encoded the same way.
QString Shown(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

// The window is built once, before the core exists. Each button's lambda therefore reads program_
// at click time instead of capturing the core.
SetupWindow::SetupWindow() : QDialog(nullptr) {
    setObjectName("QVsetup");
    setWindowTitle("Quorvell Setup");
    setWindowIcon(QIcon(ui::ProgramIcon(ui::Program::Setup)));
    // Without autoFillBackground the light grey Window colour would not be painted behind the
    // widgets.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kLightGrey);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ui::ProgramIcon(ui::Program::Setup));
    heading->addWidget(icon);
    auto* title = new QLabel("Quorvell Setup", this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(18);
    title->setFont(titleFont);
    SetTextColour(title, kBlue);
    heading->addWidget(title, 1);
    layout->addLayout(heading);
    layout->addWidget(new QLabel("The folders in which the programs of the suite are installed:"));
    layout->addWidget(Rule(this));

    auto* grid = new QGridLayout;
    for (int index = 0; index < kFolderCount; ++index) {
        const settings::SuiteFolderKey& key =
            settings::SuiteFolderKeys()[static_cast<std::size_t>(index)];
        // Each folder takes three grid rows: its bold name and key, then the field beside its
        // Change button, then the note. For index 1 these are rows 3, 4 and 5.
        const int row = index * 3;
        auto* label = new QLabel(QString("%1 (%2)").arg(key.name, key.key), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, row, 0, 1, 2);
        auto* folder = new QLineEdit(this);
        // A key K names the field K, the button ChangeK and the note NoteK.
        folder->setObjectName(key.key);
        // The field is read-only, so a folder only changes through ChangeFolder and its checks.
        folder->setReadOnly(true);
        folder->setMinimumWidth(TwipsToPixels(5400));
        grid->addWidget(folder, row + 1, 0);
        auto* change = new QPushButton("Change...", this);
        change->setObjectName(QString("Change") + key.key);
        // With auto-default off, Enter triggers OK, the only default button, rather than whichever
        // Change button has focus.
        change->setAutoDefault(false);
        // The index is captured by value, so each button passes its own folder to ChangeFolder.
        connect(change, &QPushButton::clicked, this, [this, index] {
            if (program_ != nullptr) ChangeFolder(*program_, index);
        });
        grid->addWidget(change, row + 1, 1);
        auto* note = new QLabel(this);
        // The bottom margin of 90 twips spaces one folder's group from the next.
        note->setContentsMargins(0, 0, 0, TwipsToPixels(90));
        note->setObjectName(QString("Note") + key.key);
        grid->addWidget(note, row + 2, 0, 1, 2);
        folders_[static_cast<std::size_t>(index)] = folder;
        notes_[static_cast<std::size_t>(index)] = note;
    }
    layout->addLayout(grid);
    layout->addWidget(Rule(this));

    auto* buttons = new QHBoxLayout;
    auto* about = new QPushButton("&About...", this);
    about->setObjectName("About");
    about->setAutoDefault(false);
    connect(about, &QPushButton::clicked, this, [this] {
        if (program_ != nullptr) AboutSetup(*program_);
    });
    buttons->addWidget(about);
    buttons->addStretch(1);
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (program_ != nullptr) SaveFolders(*program_);
    });
    buttons->addWidget(ok);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("Cancel");
    cancel->setAutoDefault(false);
    // Cancel goes to the reject override, the same path as the close box and Escape. All three
    // therefore end in CancelSetup once the core is attached.
    connect(cancel, &QPushButton::clicked, this, &SetupWindow::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // SetFixedSize pins the window to its layout's size hint. adjustSize applies that now, so
    // width and height are final before centring, which takes twips.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    ui::CentreOnScreen(this, PixelsToTwips(width()), PixelsToTwips(height()));
}

// Only a pointer is kept. The SetupProgram must stay alive for as long as the window can deliver
// clicks.
void SetupWindow::Attach(SetupProgram& program) {
    program_ = &program;
}

void SetupWindow::ShowFolder(int index, const std::string& folder, const std::string& note,
                             bool holds) {
    // An index outside 0 to kFolderCount-1 is ignored rather than read past the arrays.
    if (index < 0 || index >= kFolderCount) return;
    QLineEdit* field = folders_[static_cast<std::size_t>(index)];
    field->setText(Shown(folder));
    // Moving the cursor to 0 makes a long path show its beginning, not its end.
    field->setCursorPosition(0);
    QLabel* label = notes_[static_cast<std::size_t>(index)];
    label->setText(QString::fromStdString(note));
    SetTextColour(label, holds ? kGreen : kRed);
}

// This calls the base reject directly, not the override. Closing at the core's request therefore
// does not go through CancelSetup.
void SetupWindow::Close() {
    QDialog::reject();
}

Answer SetupWindow::ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                                const std::string& text) {
    return ui::ShowMessageBox(this, title, icon, buttons, text);
}

std::optional<std::string> SetupWindow::ChooseFolder(const std::string& caption,
                                                     const std::string& start) {
    // Qt's own dialog, as in the other programs, so tests can drive it. It lists files too, so
    // the user sees whether a folder holds the program.
    QFileDialog dialog(this, QString::fromStdString(caption), Shown(start));
    // DontUseNativeDialog, Directory mode and AcceptOpen make the dialog return a folder.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling, or accepting with nothing selected, gives no folder. Otherwise the first
    // selection is encoded back to bytes with the same codec Shown decodes with.
    if (ui::ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

// The About window runs modally on the stack and is gone once it closes.
void SetupWindow::ShowAbout() {
    ui::AboutWindow window(ui::Program::Setup, this);
    window.exec();
}

// Once attached, the core decides whether and how the window closes. Before that, the dialog
// simply rejects.
void SetupWindow::reject() {
    if (program_ != nullptr) {
        CancelSetup(*program_);
    } else {
        QDialog::reject();
    }
}

}  // namespace qv::setup
