/*
 * Builds the Icon menu's windows with Qt widgets. New Icon Set offers a list of presets plus
 * Custom: choosing a preset fills the sizes and kind, and typing sizes switches the list to
 * Custom. Entry Format lists the bitmap depths and PNG. The format question shows the entry before
 * and after the change. Add Size takes a typed size and whether to remake the pixels. Each window
 * runs modally, and Ask or the function returns nothing when it is cancelled.
 */
#include "editor/shell/IconWindows.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/ui/WordImages.h"

namespace qv::editor {

namespace {

// One preset of New Icon Set: its list caption, the sizes text put in the Sizes field, and whether
// it makes a cursor (kind index 1) rather than an icon (index 0).
struct Preset {
    const char* name;
    const char* sizes;
    bool cursor;
};
constexpr Preset kPresets[] = {
    {"Windows application", "256, 64, 48, 32, 24, 16", false},
    {"Favicon", "48, 32, 16", false},
    {"Cursor", "64, 48, 32", true},
};
// Index of the Custom entry, which is added after the three presets in kPresets; it must stay
// equal to that count.
constexpr int kCustom = 3;

// OK, the default button (Return accepts), and Cancel.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Making OK the default button is what lets Return accept the dialog from the line edit.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

IconSetWindow::IconSetWindow(QWidget* parent)
    : QDialog(parent), preset_(new QComboBox), sizes_(new QLineEdit), kind_(new QComboBox) {
    setObjectName("NewIconSet");
    setWindowTitle("New Icon Set");
    for (const Preset& preset : kPresets)
        preset_->addItem(preset.name);
    preset_->addItem("Custom");
    kind_->addItems({"Icon", "Cursor"});
    auto* form = new QFormLayout;
    form->addRow("&Preset:", preset_);
    form->addRow("&Sizes:", sizes_);
    form->addRow("&Kind:", kind_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    // This is connected only after the items exist, so adding the first item did not call
    // PresetChosen; the explicit call below fills the fields for the first preset.
    connect(preset_, &QComboBox::currentIndexChanged, this, [this](int p) { PresetChosen(p); });
    // Typing sizes makes the set a custom one.
    connect(sizes_, &QLineEdit::textEdited, this, [this] { preset_->setCurrentIndex(kCustom); });
    // Starts on the first preset: sizes "256, 64, 48, 32, 24, 16", kind Icon, and the kind box
    // disabled.
    PresetChosen(0);
}

// The kind box can be changed only for Custom. A preset writes its sizes and kind. Custom (3)
// leaves the typed text and the kind as they are. setText does not raise textEdited, so filling in
// a preset does not switch the list back to Custom.
void IconSetWindow::PresetChosen(int preset) {
    kind_->setEnabled(preset == kCustom);
    if (preset >= 0 && preset < kCustom) {
        sizes_->setText(kPresets[preset].sizes);
        kind_->setCurrentIndex(kPresets[preset].cursor ? 1 : 0);
    }
}

std::optional<int> EntryFormatWindow(QWidget* parent, int bits, bool png) {
    static const std::pair<const char*, int> kFormats[] = {
        {"1-bit bitmap", 1},   {"4-bit bitmap", 4},   {"8-bit bitmap", 8},
        {"24-bit bitmap", 24}, {"32-bit bitmap", 32}, {"PNG", 0}};
    QStringList names;
    // The index used when nothing matches is 4 (32-bit bitmap). Otherwise PNG selects index 5 and
    // any other entry selects the row with the same depth; for example, bits 8 selects row 2.
    int current = 4;
    for (int i = 0; i < 6; ++i) {
        names.append(kFormats[i].first);
        if (png ? kFormats[i].second == 0 : kFormats[i].second == bits) current = i;
    }
    bool accepted = false;
    const QString chosen =
        QInputDialog::getItem(parent, "Entry Format", "&Format:", names, current, false, &accepted);
    if (!accepted) return std::nullopt;
    // The list is not editable, so the chosen text is always one of the names and indexOf finds
    // its row.
    return kFormats[names.indexOf(chosen)].second;
}

bool EntryFormatQuestion(QWidget* parent, const std::string& text, const raster::Bitmap& before,
                         const raster::Bitmap& after) {
    QDialog dialog(parent);
    dialog.setObjectName("EntryFormatQuestion");
    dialog.setWindowTitle("Entry Format");
    // Each picture magnified by the largest whole factor that keeps it within 128 pixels, over
    // the checkerboard transparency shows on.
    const int zoom = std::max(1, 128 / std::max({before.Width(), before.Height(), 1}));
    const auto picture = [&](const raster::Bitmap& words, const QString& caption) {
        const QImage image =
            ui::WordsImage(words).scaled(words.Width() * zoom, words.Height() * zoom);
        QPixmap shown(image.size());
        QPainter painter(&shown);
        // The checker cells grow with the zoom, at least 4 pixels each; zoom 8 gives cells of 16.
        ui::PaintCheckerboard(painter, shown.rect(), std::max(4, zoom * 2));
        painter.drawImage(0, 0, image);
        // The painter is ended before the pixmap is handed to the label, so the painting is
        // finished.
        painter.end();
        auto* box = new QVBoxLayout;
        auto* label = new QLabel;
        label->setPixmap(shown);
        box->addWidget(label, 0, Qt::AlignHCenter);
        box->addWidget(new QLabel(caption), 0, Qt::AlignHCenter);
        return box;
    };
    auto* pictures = new QHBoxLayout;
    pictures->addLayout(picture(before, "Now"));
    pictures->addLayout(picture(after, "In this format"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    buttons->button(QDialogButtonBox::Yes)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    // Carriage returns in the text become line breaks for the label.
    layout->addWidget(new QLabel(QString::fromStdString(text).replace('\r', '\n')));
    layout->addLayout(pictures);
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}

AddSizeWindow::AddSizeWindow(QWidget* parent)
    : QDialog(parent), size_(new QLineEdit), content_(new QComboBox) {
    setObjectName("AddSize");
    setWindowTitle("Add Size");
    // Index 0 (the default) means the entry is remade from the current one; Ask turns that into
    // true.
    content_->addItems({"Remade from the current entry", "Blank"});
    auto* form = new QFormLayout;
    form->addRow("&Size:", size_);
    form->addRow("&Pixels:", content_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

std::optional<AddSizeRequest> AddSizeWindow::Ask() {
    // The focus goes to the Size field, so typing enters the size at once.
    size_->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return AddSizeRequest{size_->text().toStdString(), content_->currentIndex() == 0};
}

std::optional<IconSetRequest> IconSetWindow::Ask() {
    preset_->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    // Kind index 1 is Cursor, so the flag is true for a cursor set.
    return IconSetRequest{sizes_->text().toStdString(), kind_->currentIndex() == 1};
}

}  // namespace qv::editor
