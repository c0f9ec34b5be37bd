#include "common/ui/QtPlatform.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <algorithm>

#include "common/ProgramPath.h"
#include "common/Units.h"

namespace qv::ui {

namespace {

// The place a main window was given, which StoredPlace returns where the platform cannot tell.
constexpr const char* kGivenPlace = "qvGivenPlace";

QString Text(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QChar('\r'), QChar('\n'));
    return shown;
}

// "Icon Files (*.ico)|*.ico|All Files (*)|*" shows as the filters "Icon Files (*.ico)" and
// "All Files (*)": every other field names one, the patterns between repeat its brackets.
QStringList QtFilters(const std::string& filter) {
    QStringList filters;
    const QStringList fields = QString::fromStdString(filter).split('|');
    for (qsizetype i = 0; i < fields.size(); i += 2)
        filters << fields[i];
    return filters;
}

std::optional<FileChoice> FileDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                     const std::string& fileName, const std::string& filter,
                                     const std::string& defaultExtension) {
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(QtFilters(filter));
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension).toLower());
    // A name typed without an extension takes that of the filter chosen; a typed one stays.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        const QRegularExpressionMatch pattern = QRegularExpression(R"(\(\*\.(\w+))").match(f);
        if (pattern.hasMatch()) dialog.setDefaultSuffix(pattern.captured(1));
    });
    const QFileInfo initial(QString::fromStdString(fileName));
    if (fileName.find('*') != std::string::npos) {
        // A wildcard in the name field filters the list, as the programs intend.
        dialog.selectFile(QString::fromStdString(fileName));
    } else if (!fileName.empty()) {
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    if (ExecFileDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    return FileChoice{path.toStdString(), QFileInfo(path).fileName().toStdString()};
}

}  // namespace

int ExecFileDialog(QFileDialog& dialog) {
    // Large enough that names, sizes and types read whole; a size the user gives it is kept
    // for the rest of the session.
    static QSize remembered(900, 560);
    if (const QScreen* screen = QApplication::primaryScreen())
        dialog.resize(remembered.boundedTo(screen->availableGeometry().size()));
    if (auto* list = dialog.findChild<QTreeView*>("treeView")) {
        // The size, type and date columns as wide as what they show; the name takes the rest.
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    const int answer = dialog.exec();
    remembered = dialog.size();
    return answer;
}

Answer ShowMessageBox(QWidget* parent, const std::string& title, MessageIcon icon,
                      MessageButtons buttons, const std::string& text) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(Text(text));
    box.setIcon(icon == MessageIcon::Question ? QMessageBox::Question
                : icon == MessageIcon::Stop   ? QMessageBox::Critical
                                              : QMessageBox::Warning);
    if (buttons == MessageButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // A question before something the user may not mean answers No to Enter.
        box.setDefaultButton(buttons == MessageButtons::YesNo ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:  // closed without a button: as the escape button
            return buttons == MessageButtons::Ok            ? Answer::Ok
                   : buttons != MessageButtons::YesNoCancel ? Answer::No
                                                            : Answer::Cancel;
    }
}

std::optional<FileChoice> OpenFileDialog(QWidget* parent, const std::string& fileName,
                                         const std::string& filter,
                                         const std::string& defaultExtension) {
    return FileDialog(parent, QFileDialog::AcceptOpen, fileName, filter, defaultExtension);
}

std::optional<FileChoice> SaveFileDialog(QWidget* parent, const std::string& fileName,
                                         const std::string& filter,
                                         const std::string& defaultExtension) {
    return FileDialog(parent, QFileDialog::AcceptSave, fileName, filter, defaultExtension);
}

QRect OnSomeScreen(QRect place) {
    constexpr int kReachable = 48;  // pixels of the window that must show on a screen
    for (const QScreen* screen : QApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(place);
        if (shared.width() >= kReachable && shared.height() >= kReachable) return place;
    }
    const QScreen* main = QApplication::primaryScreen();
    if (main == nullptr) return place;
    const QRect screen = main->availableGeometry();
    place.setSize(place.size().boundedTo(screen.size()));
    place.moveTo(std::clamp(place.left(), screen.left(), screen.right() - place.width() + 1),
                 std::clamp(place.top(), screen.top(), screen.bottom() - place.height() + 1));
    return place;
}

namespace {

QRect StoredPlace(const QWidget* window) {
    const QSize size = window->isMaximized() ? window->normalGeometry().size() : window->size();
    // Where the compositor puts a window is not told to it on Wayland, nor can it be chosen:
    // the place stored stays the one it was given.
    if (QGuiApplication::platformName().startsWith("wayland")) {
        const QVariant given = window->property(kGivenPlace);
        if (given.isValid()) return {given.toPoint(), size};
    }
    // normalGeometry gives the inside's corner: the frame's is as far from it as now.
    if (window->isMaximized()) {
        return {window->normalGeometry().topLeft() - (window->geometry().topLeft() - window->pos()),
                size};
    }
    return {window->pos(), size};
}

}  // namespace

WindowPlacement PlacementOf(const QWidget* window) {
    const int state = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    const QRect place = StoredPlace(window);
    return {PixelsToTwips(place.top()), PixelsToTwips(place.left()), PixelsToTwips(place.width()),
            PixelsToTwips(place.height()), state};
}

void PlaceWindow(QWidget* window, const WindowPlacement& placement) {
    const QRect place(TwipsToPixels(placement.left), TwipsToPixels(placement.top),
                      TwipsToPixels(placement.width), TwipsToPixels(placement.height));
    const QRect reachable = OnSomeScreen(place);
    window->setProperty(kGivenPlace, place.topLeft());
    window->move(reachable.topLeft());  // a window's position is its frame's
    window->resize(reachable.size());
}

void ShowInState(QWidget* window, int state) {
    if (state == 1) {
        window->showMinimized();
    } else if (state == 2) {
        window->showMaximized();
    } else {
        window->show();
    }
}

void CentreOnScreen(QWidget* window, int widthTwips, int heightTwips) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QScreen* screen = QApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480);
    const double top = PixelsToTwips(area.height()) * 0.85 / 2 - heightTwips / 2.0;
    const double left = PixelsToTwips(area.width()) / 2.0 - widthTwips / 2.0;
    window->move(area.left() + TwipsToPixels(left), area.top() + TwipsToPixels(top));
    QApplication::restoreOverrideCursor();
}

bool QtProcesses::Start(const std::string& command) {
    const QString program = QString::fromStdString(NativeProgramPath(command));
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) return false;
    return QProcess::startDetached(file.absoluteFilePath(), {});
}

}  // namespace qv::ui
