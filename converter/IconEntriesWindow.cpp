/*
 * Builds and runs the modal "Icon Entries" dialog: a list of the given entry lines above Open and
 * Cancel, with the row at `selected` current, returning the row the user opens, or nothing.
 */
#include "converter/IconEntriesWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::converter {

std::optional<std::size_t> ChooseIconEntry(QWidget* parent, const std::vector<std::string>& entries,
                                           std::size_t selected) {
    QDialog dialog(parent);
    dialog.setObjectName("IconEntries");
    dialog.setWindowTitle("Icon Entries");
    auto* list = new QListWidget(&dialog);
    list->setObjectName("EntryList");
    for (const std::string& entry : entries)
        list->addItem(QString::fromStdString(entry));
    list->setCurrentRow(static_cast<int>(selected));
    // As many rows as fit without scrolling, up to a screenful.
    const int rows = std::min<int>(static_cast<int>(entries.size()), 16);
    // Height for up to 16 rows, all measured by the first row's height, plus the frame above and
    // below. For example, 5 entries give 5 rows, and 40 give 16 with the rest scrolled.
    list->setMinimumHeight(rows * list->sizeHintForRow(0) + 2 * list->frameWidth());
    // Width of the widest entry, from the column's size hint, plus frame allowance and 24 pixels.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 4 * list->frameWidth() + 24);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Open)->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Activating a row (double click or Return) opens it just as the Open button does.
    QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    list->setFocus();
    // Cancel, Escape, closing the dialog, or no current row all give nothing.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return static_cast<std::size_t>(list->currentRow());
}

}  // namespace qv::converter
