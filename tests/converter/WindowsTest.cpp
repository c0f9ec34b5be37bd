// The converter's real windows under the offscreen platform, with scripted dialogs.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "common/picture/IconWriter.h"
#include "common/ui/QtColours.h"
#include "converter/AreaSelection.h"
#include "converter/MainWindow.h"
#include "converter/PictureView.h"
#include "converter/PreviewWidget.h"
#include "converter/Startup.h"
#include "tests/converter/FakePorts.h"

using namespace qv::converter;

namespace {

// The real main window and picture window; dialogs and processes are fakes.
struct Harness {
    // Members are built in declaration order, so the window exists before pictures takes its
    // picture area, and every port exists before converter takes references to them. Both views
    // are attached before MainWindowLoad, and the window is shown last.
    Harness()
        : folder(testing::TestConverter::MakeFolder()),
          pictures(window.PictureArea()),
          converter(
              ConverterPorts{window, pictures, dialogs, processes, systemColours, pictureReader},
              folder + "/QRVL.INI") {
        window.Attach(&converter);
        pictures.Attach(&converter);
        MainWindowLoad(converter);
        window.ShowAsPlaced();
    }
    // Removing the folder also removes any settings file that closing the window wrote.
    ~Harness() { std::filesystem::remove_all(folder); }

    // Opens a picture through Open Bitmap.
    void Open(const qv::raster::Bitmap& picture) {
        // Writes the picture as a bitmap in the test folder, queues its path for the fake file
        // dialog and clicks the real button, so the whole open path runs.
        const std::string path = folder + "/picture.bmp";
        qv::picture::WriteBitmapFile(path, picture);
        dialogs.Choose(path);
        Button("CmdLoadBMP")->click();
    }
    // Finds a button by object name; the result is null when no child has that name.
    QPushButton* Button(const char* name) const { return window.findChild<QPushButton*>(name); }

    std::string folder;
    MainWindow window;
    PictureViews pictures;
    testing::FakeDialogs dialogs;
    testing::FakeProcesses processes;
    qv::ui::QtSystemColours systemColours;
    testing::FakePictureReader pictureReader;
    // Declared last so it is constructed after, and destroyed before, every port it refers to.
    Converter converter;
};

// Remembers the area of every paint event of a widget.
class PaintRecorder : public QObject {
  public:
    // Watches the widget's events; area sums the pixels of every repainted rectangle and is never
    // reset.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    long area = 0;

  protected:
    // Returning false lets the widget still paint. Each rectangle of the region is added
    // separately, widened to long before multiplying.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long>(r.width()) * r.height();
        }
        return false;
    }
};

// Forces the alpha byte to opaque so a pixel grabbed from a widget compares equal to a picture
// colour whatever its alpha.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) | 0xff000000u;
}

// The picture area's scroll position.
QPoint Scrolled(const QMdiArea* area) {
    // Horizontal then vertical value, as a point for direct comparison.
    return {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
}

}  // namespace

// Each private slot is one test on the real windows; QTEST_MAIN below supplies the application.
class WindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void menusAndButtonsStandWhereTheyAreDesignedAndDispatch() {
        Harness h;
        QCOMPARE(h.window.windowTitle(), QString("Morphell"));
        // Items are addressed by the core's index, which is not their place in the menu. File 8
        // and 9 appear right after File 3, as the position checks below show.
        const struct {
            Menu menu;
            int index;
            const char* caption;
            const char* shortcut;
        } items[] = {
            {Menu::File, 0, "Open &Bitmap...", "Ctrl+B"},
            {Menu::File, 1, "Open &Icon...", "Ctrl+I"},
            {Menu::File, 2, "&Save Bitmap...", "Ctrl+S"},
            {Menu::File, 3, "Sa&ve Icon...", "Ctrl+V"},
            {Menu::File, 8, "Save Icon Se&t...", "Ctrl+E"},
            {Menu::File, 9, "Save Icons for Every &Platform...", ""},
            {Menu::File, 5, "Drawvane", ""},
            {Menu::File, 7, "E&xit", "Ctrl+X"},
            {Menu::Action, 0, "Se&lec Area", "Ctrl+L"},
            {Menu::Action, 1, "&Fit Whole Picture", "Ctrl+F"},
            {Menu::Help, 0, "&Quick Help...", ""},
            {Menu::Help, 2, "&About...", ""},
        };
        for (const auto& item : items) {
            const QAction* action = h.window.Item(item.menu, item.index);
            QVERIFY2(action != nullptr, item.caption);
            QCOMPARE(action->text(), QString(item.caption));
            // An empty shortcut string gives an empty key sequence, so those rows check that the
            // item has no key.
            QCOMPARE(action->shortcut(), QKeySequence(QString(item.shortcut)));
            QVERIFY(action->isEnabled());
        }
        // File index 4 is the separator, found below at menu position 6, after the two added
        // items; Help index 1 is a separator too.
        QVERIFY(h.window.Item(Menu::File, 4)->isSeparator());
        // The added items follow those they belong with.
        const QList<QAction*> file = h.window.findChild<QMenu*>("mnuFile")->actions();
        const QList<QAction*> action = h.window.findChild<QMenu*>("mnuAct")->actions();
        QCOMPARE(action.indexOf(h.window.Item(Menu::Action, 1)), 1);
        QCOMPARE(file.indexOf(h.window.Item(Menu::File, 8)), 4);
        QCOMPARE(file.indexOf(h.window.Item(Menu::File, 9)), 5);
        QCOMPARE(file.indexOf(h.window.Item(Menu::File, 4)), 6);
        QVERIFY(h.window.Item(Menu::Help, 1)->isSeparator());
        QCOMPARE(h.window.Item(Menu::Options, 0)->text(), QString("Today's Short&cuts"));
        const QList<QAction*> menus = h.window.menuBar()->actions();
        // Four menus in the bar, with Options third.
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[2]->text(), QString("&Options"));

        // Today's keys, and only those where a key moves.
        h.window.Item(Menu::Options, 0)->trigger();
        QVERIFY(h.window.Item(Menu::Options, 0)->isChecked());
        const struct {
            Menu menu;
            int index;
            const char* shortcut;
        } today[] = {{Menu::File, 0, "Ctrl+O"},       {Menu::File, 1, "Ctrl+Shift+O"},
                     {Menu::File, 2, "Ctrl+Shift+B"}, {Menu::File, 3, "Ctrl+S"},
                     {Menu::File, 7, "Ctrl+Q"},       {Menu::File, 8, "Ctrl+E"},
                     {Menu::Action, 0, "Ctrl+L"}};
        for (const auto& item : today) {
            QCOMPARE(h.window.Item(item.menu, item.index)->shortcut(),
                     QKeySequence(QString(item.shortcut)));
        }
        // Unchecking restores the designed keys, shown here by File 3 going back to Ctrl+V.
        h.window.Item(Menu::Options, 0)->trigger();
        QVERIFY(!h.window.Item(Menu::Options, 0)->isChecked());
        QCOMPARE(h.window.Item(Menu::File, 3)->shortcut(), QKeySequence(QString("Ctrl+V")));

        // Buttons in tab order, at their places in the bar (twips / 15).
        const struct {
            const char* name;
            const char* caption;
            int top;
        } buttons[] = {{"CmdLoadBMP", "Open &Bitmap ", 80}, {"CmdLoadICO", "Open &Icon", 104},
                       {"CmdSaveBMP", "&Save Bitmap", 136}, {"CmdSaveICO", "Sa&ve Icon", 160},
                       {"CmdSelect", "Se&lect Area", 192},  {"CmdExit", "E&xit", 232}};
        QWidget* previous = nullptr;
        for (const auto& b : buttons) {
            QPushButton* button = h.Button(b.name);
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->text(), QString(b.caption));
            QCOMPARE(button->geometry(), QRect(8, b.top, 105, 25));
            if (previous != nullptr) QCOMPARE(previous->nextInFocusChain(), button);
            previous = button;
        }
        // 34 pixels square: 32 picture pixels plus a one-pixel border on each side, as the preview
        // check in the next test shows.
        QCOMPARE(h.window.Preview()->size(), QSize(34, 34));

        // Save Bitmap without a picture does nothing. File 5 starts the editor once, Help 0 opens
        // Quick Help, and a click on the logo opens About, all without a file dialog.
        h.Button("CmdSaveBMP")->click();  // no picture: nothing
        h.window.Item(Menu::File, 5)->trigger();
        h.window.Item(Menu::Help, 0)->trigger();
        auto* logo = h.window.findChild<QWidget*>("Logo_Pic");
        QVERIFY(logo != nullptr);
        QTest::mouseClick(logo, Qt::LeftButton);
        QVERIFY(h.dialogs.fileDialogs.empty());
        QCOMPARE(h.processes.commands.size(), size_t{1});
        QCOMPARE(h.dialogs.quickHelp, 1);
        QCOMPARE(h.dialogs.about, 1);

        // Enter presses Exit, the window's default button: the settings are written.
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // The key goes to the picture area, yet Exit, the window's default button, handles it.
        // This hides the window and writes the settings file through unload.
        QTest::keyClick(h.window.PictureArea(), Qt::Key_Return);
        QVERIFY(!h.window.isVisible());
        QVERIFY(std::filesystem::exists(h.converter.settingsFile));
    }

    void thePictureShowsAtTheTopLeftAndADragMovesTheSquareRepaintingLittle() {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        const qv::raster::Bitmap picture = testing::Gradient(200, 150);
        h.Open(picture);
        QMdiSubWindow* window = h.pictures.Window();
        QVERIFY(window != nullptr);
        // The picture window opens at the area's origin, sized exactly to the bitmap.
        QCOMPARE(window->pos(), QPoint(0, 0));
        QCOMPARE(h.pictures.Picture()->size(), QSize(200, 150));
        window->close();  // only the core closes it
        QVERIFY(h.pictures.Window() != nullptr && window->isVisible());

        // Select Area draws the square's frame by inverting picture pixels, while pixels away from
        // the frame keep the picture's colour.
        h.Button("CmdSelect")->click();
        QWidget* shown = h.pictures.Picture();
        QImage image = shown->grab().toImage();
        QCOMPARE(At(image, 40, 20), picture.At(40, 20));
        QCOMPARE(At(image, 32, 2), qv::raster::Inverted(picture.At(32, 2)));  // the frame's dot

        // Pending paints settle before the recorder is installed, so it counts only what the drag
        // repaints.
        QTest::qWait(50);
        PaintRecorder recorder(shown);
        QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(shown, QPoint(60, 40));
        QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(60, 40));
        // The square's origin ends at the release point, (60, 40).
        QCOMPARE(h.converter.state.AreaX, 60);
        QCOMPARE(h.converter.state.AreaY, 40);
        // Waits for the queued repaints to arrive.
        QTRY_VERIFY(recorder.area > 0);
        // At most 1056 repainted pixels, against 30000 for the whole 200 by 150 picture, so a move
        // does not repaint the picture.
        QVERIFY2(recorder.area <= 4 * 2 * 4 * 33, qPrintable(QString::number(recorder.area)));
        QCOMPARE(shown->cursor().shape(), Qt::SizeAllCursor);

        // The preview shows the core's pixels inside its border.
        const QImage preview = h.window.Preview()->grab().toImage();
        // Preview pixel (1, 1) is picture pixel (60, 40), the square's origin, and (32, 32) is
        // (91, 71), 31 further on; pixel (0, 0) is the black border.
        QCOMPARE(At(preview, 1, 1), picture.At(60, 40));
        QCOMPARE(At(preview, 32, 32), picture.At(91, 71));
        QCOMPARE(At(preview, 0, 0), 0xff000000u);
    }

    void everyOpenedPictureShowsAtTheTopLeftWhereverTheLastOneWasScrolled() {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        QMdiArea* area = h.window.PictureArea();
        // A picture much larger than the area, then scrolled to its far bottom-right corner.
        h.Open(testing::Gradient(2000, 1500));
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        QVERIFY(Scrolled(area).x() > 1000 && Scrolled(area).y() > 1000);

        h.Open(testing::Gradient(64, 48));
        QApplication::processEvents();  // the area lays out its scroll bars afterwards
        // The new small picture starts unscrolled, with its top-left pixel at the viewport's
        // origin.
        QCOMPARE(Scrolled(area), QPoint(0, 0));
        QCOMPARE(h.pictures.Picture()->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(down->maximum(), 0);  // nothing but the small picture to scroll to
        QCOMPARE(across->maximum(), 0);
    }

    void theScrollBarsMoveByScreenDistancesAndShowTheVisibleShare() {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.Open(testing::Gradient(3000, 2000));
        QApplication::processEvents();
        QMdiArea* area = h.window.PictureArea();
        const QSize visible = area->viewport()->size();
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        // The thumb's share of the track is the visible share of the picture.
        QCOMPARE(down->pageStep(), visible.height());
        QCOMPARE(across->pageStep(), visible.width());
        // Each maximum is the picture's size less the visible size, so scrolling to it shows the
        // picture's last row or column. For example, 2000 less the viewport height.
        QCOMPARE(down->maximum(), 2000 - visible.height());
        QCOMPARE(across->maximum(), 3000 - visible.width());

        // An arrow moves 20 pixels, a click in the track a page, a wheel notch three arrow
        // steps (the desktop's wheel setting).
        QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 4));
        QCOMPARE(down->value(), 20);
        // 40 pixels from the end falls in the track below the thumb, which is still near the top
        // after 20 pixels, so the bar moves by one viewport height.
        QTest::mouseClick(down, Qt::LeftButton, {}, QPoint(down->width() / 2, down->height() - 40));
        QCOMPARE(down->value(), 20 + visible.height());
        // Near its right end, the horizontal bar's arrow also moves it by 20.
        QTest::mouseClick(across, Qt::LeftButton, {}, QPoint(across->width() - 4, 4));
        QCOMPARE(across->value(), 20);
        const QPoint middle = area->viewport()->rect().center();
        // An angle delta of -120 is one notch toward the user, scrolling down by wheelScrollLines
        // arrow steps.
        QWheelEvent notch(middle, area->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area->viewport(), &notch);
        QCOMPARE(down->value(), 20 + visible.height() + QApplication::wheelScrollLines() * 20);

        // Resized, the window pages by its new height.
        h.window.resize(h.window.width(), h.window.height() - 100);
        QApplication::processEvents();
        QCOMPARE(down->pageStep(), area->viewport()->height());
        QVERIFY(area->viewport()->height() < visible.height());
    }

    void theSquareStaysOnThePictureAndDraggedToTheEdgeScrollsTheWindow() {
        Harness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.Open(testing::Gradient(1500, 1200));
        h.Button("CmdSelect")->click();
        QMdiArea* area = h.window.PictureArea();
        QWidget* viewport = area->viewport();
        QWidget* shown = h.pictures.Picture();
        // A reference, so it shows the state the core updates during the drag.
        const ConverterState& s = h.converter.state;

        // Pressed in the square and held at the visible area's bottom-right corner: the window
        // scrolls an arrow step at once, and on while the pointer stays there; the square
        // follows the pointer.
        QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(5, 5));
        const QPoint corner(viewport->width() - 1, viewport->height() - 1);
        QTest::mouseMove(shown, shown->mapFrom(viewport, corner));
        // The first move to the corner scrolls one arrow step on each axis at once. The square's
        // origin is then the pointer in picture coordinates: corner plus (20, 20).
        QCOMPARE(Scrolled(area), QPoint(20, 20));
        QCOMPARE(QPoint(s.AreaX, s.AreaY), corner + QPoint(20, 20));
        // A timer keeps scrolling while the pointer stays at the edge, and the square keeps
        // matching corner plus scroll.
        QTRY_VERIFY(Scrolled(area).y() >= 100);
        QTRY_COMPARE(QPoint(s.AreaX, s.AreaY), corner + Scrolled(area));

        // Back inside the visible area the scrolling stops.
        QTest::mouseMove(shown, shown->mapFrom(viewport, viewport->rect().center()));
        const QPoint stopped = Scrolled(area);
        // 200 ms without movement would reveal any timer still scrolling.
        QTest::qWait(200);
        QCOMPARE(Scrolled(area), stopped);

        // Toward the top-left, beyond the window: it scrolls back to the picture's corner, and
        // the square stays with a pixel over the picture.
        QTest::mouseMove(shown, shown->mapFrom(viewport, QPoint(-60, -60)));
        QTRY_COMPARE(Scrolled(area), QPoint(0, 0));
        // With the square's 32-pixel side, (-31, -31) leaves only picture column 0 and row 0 under
        // it.
        QTRY_COMPARE(QPoint(s.AreaX, s.AreaY), QPoint(-31, -31));
        QTest::mouseRelease(shown, Qt::LeftButton, {}, shown->mapFrom(viewport, QPoint(-60, -60)));
        // Releasing ends the drag, so nothing keeps it scrolling.
        QCOMPARE(s.AreaDragging, qv::kFalse);

        // Released at the edge, nothing scrolls on.
        QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseMove(shown, shown->mapFrom(viewport, corner));
        QTest::mouseRelease(shown, Qt::LeftButton, {}, shown->mapFrom(viewport, corner));
        const QPoint released = Scrolled(area);
        // After a release at the corner, a 200 ms wait must leave the scroll position unchanged.
        QTest::qWait(200);
        QCOMPARE(Scrolled(area), released);
    }

    void iconEntriesListsTheEntriesAndReturnOrEscapeAnswers() {
        Harness h;
        const std::string path = h.folder + "/sizes.ico";
        std::vector<qv::raster::RgbaImage> entries;
        // Entries are written as 16, 48, 32 so the dialog's largest-first order is visible.
        for (const int side : {16, 48, 32})
            entries.emplace_back(side, side, qv::raster::MakeRgba(side, 0, 0, 255));
        QVERIFY(qv::picture::WriteIconSetFile(path, entries));
        const struct {
            QList<int> keys;
            int width;  // of the picture then open (Escape keeps the one before)
        } cases[] = {{{Qt::Key_Return}, 48},
                     {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 16},
                     {{Qt::Key_Down, Qt::Key_Escape}, 16}};
        // Cases share one harness and run in order. The Escape case relies on the 16-pixel picture
        // opened by the case before it.
        for (const auto& c : cases) {
            QStringList rows;
            QString caption;
            int selected = -1;
            // The click blocks in the modal dialog's own event loop, so this zero-delay timer runs
            // inside it. It records the caption, rows and starting row, then sends the keys. With
            // no modal dialog it does nothing, and the comparisons fail.
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr) return;
                caption = dialog->windowTitle();
                auto* list = dialog->findChild<QListWidget*>("EntryList");
                for (int i = 0; i < list->count(); ++i)
                    rows << list->item(i)->text();
                selected = list->currentRow();
                // Return accepts the current row, Down moves one row, and Escape cancels, as the
                // widths in the table show.
                for (const int key : c.keys)
                    QTest::keyClick(list, static_cast<Qt::Key>(key));
            });
            h.dialogs.Choose(path);
            h.Button("CmdLoadICO")->click();
            QCOMPARE(caption, QString("Icon Entries"));
            QCOMPARE(rows,
                     QStringList({"48 x 48, 32 bits", "32 x 32, 32 bits", "16 x 16, 32 bits"}));
            // The first row, the largest entry, is selected on opening.
            QCOMPARE(selected, 0);
            // Pic_Sel holds the picture now open, so its width tells which entry was taken.
            QCOMPARE(h.converter.state.Pic_Sel.Width(), c.width);
            // No case shows a message, not even the cancelled one.
            QVERIFY(h.dialogs.messages.empty());
        }
    }
};

// Creates the application and runs every private slot. The moc include supplies the Q_OBJECT code
// for a class defined in this file.
QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
