/*
 * Qt Test cases for the real SetupWindow attached to a SetupProgram whose files lie in a fresh
 * temporary folder. The tests find buttons, line edits and note labels by object name, click them,
 * and read what they show. Modal dialogs block the click that opens them, so a test schedules its
 * answer with WhenModalOpens before clicking. That function polls from the event loop until the
 * modal is active, then acts on it. Afterwards the test checks visibility and the settings file on
 * disk.
 */
#include "setup/SetupWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/settings/ProfileFile.h"

using namespace qv::setup;
namespace fs = std::filesystem;

namespace {

// Creates the folder and puts all three programs into it as owner-executable scripts.
void MakePrograms(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* name : {"Morphell", "QVsetup", "Drawvane"}) {
        std::ofstream(folder / name) << "#!/bin/sh\n";
        fs::permissions(folder / name, fs::perms::owner_all);
    }
}

// Runs what with the modal window that opens next, once it is up; gives up (and the waiting
// test fails) when none has opened within ten seconds.
void WhenModalOpens(std::function<void(QWidget*)> what,
                    QDeadlineTimer deadline = QDeadlineTimer(10000)) {
    // A zero-delay timer runs once control is back in an event loop, which after a click is the
    // modal's own loop. If no modal is active yet, the function reschedules itself with the same
    // deadline. It polls until the modal appears or ten seconds pass, then records the failure.
    QTimer::singleShot(0, [what, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            what(modal);
        } else if (!deadline.hasExpired()) {
            WhenModalOpens(what, deadline);
        } else {
            QFAIL("no modal window opened");
        }
    });
}

// The real window on a core whose files lie in a fresh folder.
struct Harness {
    // The window serves as both the window port and the dialog port. root and window are declared
    // before program, so both exist when program is built from them.
    Harness()
        : root(MakeRoot()),
          program({window, window}, root / "config" / "QRVL.INI", {}, root / "own bin") {
        window.Attach(program);
    }
    ~Harness() { fs::remove_all(root); }

    static fs::path MakeRoot() {
        char pattern[] = "/tmp/qv-setup-window-XXXXXX";
        return ::mkdtemp(pattern);
    }
    // The line edit's object name is the settings key, such as "MPpath"; the window must have such
    // a child.
    QString Field(const char* key) { return window.findChild<QLineEdit*>(key)->text(); }
    // A note label's object name is "Note" followed by the key.
    QString Note(const char* key) {
        return window.findChild<QLabel*>(QString("Note") + key)->text();
    }
    void Click(const QString& name) {
        QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
    }

    fs::path root;
    SetupWindow window;
    SetupProgram program;
};

}  // namespace

class SetupWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // All three programs lie beside the setup program, so every row is offered from there. OK then
    // saves without asking and hides the window.
    void showsTheFoldersAndOkSavesAndCloses() {
        Harness h;
        MakePrograms(h.root / "own bin");
        SetupLoad(h.program);
        h.window.show();
        QCOMPARE(h.window.windowTitle(), QString("Quorvell Setup"));
        const QString own = QString::fromStdString((h.root / "own bin").string());
        for (const char* key : {"MPpath", "QVsetuppath", "DVpath"})
            QCOMPARE(h.Field(key), own);
        QCOMPARE(h.Note("DVpath"),
                 QString("Holds Drawvane; found beside this setup program. OK records it."));
        h.Click("OK");
        QVERIFY(!h.window.isVisible());
        const auto saved = qv::settings::ReadSuiteFolders(
            qv::settings::LoadProfile(h.root / "config" / "QRVL.INI"), {});
        QCOMPARE(QString::fromStdString(saved.DVpath), own);
    }

    void aFolderIsChosenInTheDialogOrRefusedWithAMessage() {
        Harness h;
        SetupLoad(h.program);
        h.window.show();
        QCOMPARE(h.Field("MPpath"), QString("(None)"));
        QCOMPARE(h.Note("MPpath"), QString("Does not hold Morphell."));

        const fs::path wrong = h.root / "empty";
        fs::create_directories(wrong);
        QString message;
        // The message box appears only after the file dialog closes, so this inner wait is
        // scheduled beforehand and polls until the box is up.
        WhenModalOpens([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files != nullptr);
            QCOMPARE(files->windowTitle(), QString("Folder of Morphell"));
            files->selectFile(QString::fromStdString(wrong.string()));
            WhenModalOpens([&](QWidget* box) {
                message = qobject_cast<QMessageBox*>(box)->text();
                qobject_cast<QMessageBox*>(box)->accept();
            });
            static_cast<QDialog*>(files)->accept();  // QFileDialog's own, which checks the choice
        });
        h.Click("ChangeMPpath");
        // The core separates message lines with \r; the shown box has \n in their place.
        QCOMPARE(message, "WARNING!\nThis folder does not hold Morphell:\n" +
                              QString::fromStdString(wrong.string()));
        QCOMPARE(h.Field("MPpath"), QString("(None)"));

        const fs::path good = h.root / "my programs ü";
        MakePrograms(good);
        WhenModalOpens([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->selectFile(QString::fromStdString(good.string()));
            static_cast<QDialog*>(files)->accept();  // QFileDialog's own, which checks the choice
        });
        h.Click("ChangeMPpath");
        QCOMPARE(h.Field("MPpath"), QString::fromStdString(good.string()));
        QCOMPARE(h.Note("MPpath"), QString("Holds Morphell."));
    }

    // A sparse file of nearly a terabyte gives the longest size text. The folder dialog must be at
    // least 800 pixels wide, and its size column must be wider than any size text it shows.
    void theFolderDialogIsAsLargeAsTheFileDialogsAndItsColumnsReadWhole() {
        Harness h;
        MakePrograms(h.root / "own bin");
        std::ofstream(h.root / "own bin" / "a large picture.bmp").close();
        fs::resize_file(h.root / "own bin" / "a large picture.bmp", 999999999999);  // sparse
        SetupLoad(h.program);
        h.window.show();
        QSize size;
        int shownWidth = 0, neededWidth = 0;
        WhenModalOpens([&](QWidget* dialog) {
            auto* list = dialog->findChild<QTreeView*>("treeView");
            QVERIFY(list != nullptr);
            size = dialog->size();
            // The files come in the background; the size column then fits the longest.
            QTRY_VERIFY(list->model()->rowCount(list->rootIndex()) >= 4);
            // Lets the column resize that follows the arrival of the rows take effect before the
            // width is read.
            QApplication::processEvents();
            shownWidth = list->header()->sectionSize(1);
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QString text =
                    list->model()->index(row, 1, list->rootIndex()).data().toString();
                neededWidth = std::max(neededWidth, list->fontMetrics().horizontalAdvance(text));
            }
            static_cast<QDialog*>(dialog)->reject();
        });
        h.Click("ChangeDVpath");
        QVERIFY2(size.width() >= 800, qPrintable(QString::number(size.width())));
        QVERIFY(neededWidth > 0);
        QVERIFY2(shownWidth > neededWidth,
                 qPrintable(QString("%1 < %2").arg(shownWidth).arg(neededWidth)));
    }

    // The same window takes both answers in turn. After No it stays visible and writes nothing, so
    // the loop's second pass can click OK again. After Yes it hides and the file exists. Only Yes
    // and No are offered.
    void okAsksBeforeRecordingAFolderWithoutItsProgram() {
        Harness h;
        SetupLoad(h.program);  // nothing beside the setup program: no folder holds its program
        h.window.show();
        const fs::path settings = h.root / "config" / "QRVL.INI";
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            QString title, text;
            QMessageBox::StandardButtons buttons;
            WhenModalOpens([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box != nullptr);
                title = box->windowTitle();
                text = box->text();
                buttons = box->standardButtons();
                box->button(answer)->click();
            });
            h.Click("OK");
            QCOMPARE(title, QString("Record Folders"));
            QVERIFY2(text.endsWith("\nThis folder does not hold Drawvane:\n(None)\nRecord anyway?"),
                     qPrintable(text));
            QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(h.window.isVisible(), answer == QMessageBox::No);
            QCOMPARE(fs::exists(settings), answer == QMessageBox::Yes);
        }
    }

    // Closing with the title bar's close box writes nothing. The window is shown again and then
    // cancelled with its button, which also writes nothing.
    void theCloseBoxCancelsWithoutWriting() {
        Harness h;
        MakePrograms(h.root / "own bin");
        SetupLoad(h.program);
        h.window.show();
        h.window.close();
        QVERIFY(!fs::exists(h.root / "config" / "QRVL.INI"));
        h.window.show();
        h.Click("Cancel");
        QVERIFY(!h.window.isVisible());
        QVERIFY(!fs::exists(h.root / "config" / "QRVL.INI"));
    }
};

// Creates the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(SetupWindowTest)
#include "SetupWindowTest.moc"
