/*
 * Drives the editor's main window, its tool windows (palette, tool selection, preview, all sizes)
 * and its document views through real Qt events and direct editor calls, then checks the editor
 * state, widget state and grabbed pixels. Each test builds its own Program, waits until the main
 * window is exposed and usually opens a document with NewDocument before acting. Send delivers
 * mouse events synchronously, so their effects can be checked at once. Where a call opens a modal
 * dialog, a timer is armed first so it can answer or close the dialog inside that dialog's own
 * event loop. QApplication::processEvents lets queued activations and layouts run before any
 * geometry or stacking check.
 */
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "editor/canvas/Canvas.h"
#include "editor/documents/DocumentViews.h"
#include "editor/documents/Documents.h"
#include "editor/input/CanvasWidget.h"
#include "editor/shell/EditorWindows.h"
#include "editor/shell/Startup.h"
#include "editor/toolwindows/Palette.h"
#include "editor/toolwindows/Preview.h"
#include "editor/toolwindows/ToolWindowView.h"
#include "tests/editor/FakePorts.h"
#include "tests/editor/toolwindows/Program.h"

using namespace qv::editor;

using testing::Program;

// Sends a mouse event as the platform does, the held buttons included.
void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The button that changed and the buttons still held are passed separately: a drag move
    // carries NoButton with the held set, and a release carries the button with an empty held set.
    // The global position is mapped from the widget point.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, modifiers);
    // sendEvent runs the handlers before it returns, so no event loop is needed before the
    // following checks.
    QApplication::sendEvent(widget, &event);
}

// QTEST_MAIN runs each private slot as one test, and each slot builds its own Program, so no state
// carries from one test to the next.
class DrawingWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void swatchToolButtonAndCanvasClicksDrawInTheImage() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        QVERIFY(p.windows.palette.isVisible());
        QVERIFY(p.windows.toolSelection.isVisible());
        NewDocument(p.editor);

        // A left click on a swatch sets the foreground colour and a right click sets the
        // background colour.
        auto* red = p.windows.palette.findChild<QWidget*>("SelPal32");
        QVERIFY(red != nullptr);
        QTest::mouseClick(red, Qt::LeftButton);
        QCOMPARE(p.editor.state.ForCol, qv::RgbColour(255, 0, 0));
        auto* green = p.windows.palette.findChild<QWidget*>("SelPal35");
        QTest::mouseClick(green, Qt::RightButton);
        QCOMPARE(p.editor.state.BckCol, qv::RgbColour(0, 255, 0));

        // Tool buttons are looked up by ToolNumber plus one; triggering one checks it and unchecks
        // the Line button.
        p.windows.toolSelection.Button(ToolNumber(Tool::Pencil) + 1)->trigger();
        QCOMPARE(p.editor.state.CurrentTool, Tool::Pencil);
        QVERIFY(p.windows.toolSelection.Button(ToolNumber(Tool::Pencil) + 1)->isChecked());
        QVERIFY(!p.windows.toolSelection.Button(ToolNumber(Tool::Line) + 1)->isChecked());

        // The drawing area starts inside the canvas's one-pixel border.
        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        // At the classic document's starting zoom of 8, the press at 20, 28 past the border falls
        // in cell (20/8, 28/8) = (2, 3) and the move to 44 falls in (5, 3). The pencil paints only
        // the cells where events land, so (4, 3) stays white.
        Send(canvas, QEvent::MouseButtonPress, {1 + 20, 1 + 28}, Qt::LeftButton, Qt::LeftButton);
        Send(canvas, QEvent::MouseMove, {1 + 44, 1 + 28}, Qt::NoButton, Qt::LeftButton);
        Send(canvas, QEvent::MouseButtonRelease, {1 + 44, 1 + 28}, Qt::LeftButton, Qt::NoButton);
        // Off the canvas with no button held: (-33 - 1) / 8 is -4.25 and 100 / 8 is 12.5, and the
        // position labels show -4 and 12.
        Send(canvas, QEvent::MouseMove, {-33, 1 + 100}, Qt::NoButton, Qt::NoButton);
        const auto& image = p.editor.state.Documents[1].Window->Image();
        QCOMPARE(image.At(2, 3), qv::raster::MakePixel(255, 0, 0));
        QCOMPARE(image.At(5, 3), qv::raster::MakePixel(255, 0, 0));
        QCOMPARE(image.At(4, 3), qv::raster::kWhite);  // no line between two events
        QCOMPARE(p.windows.window.MouseX()->text(), QString("-4"));
        QCOMPARE(p.windows.window.MouseY()->text(), QString("12"));
        QCOMPARE(canvas->cursor().shape(), Qt::UpArrowCursor);

        p.windows.toolSelection.Button(ToolNumber(Tool::BoxF) + 1)->trigger();
        // The right button draws in the background colour. The press lands in cell (7, 7) and the
        // move in (11, 8). SHIFT evens the sides, so the filled box reaches (11, 11) and column 12
        // stays white.
        Send(canvas, QEvent::MouseButtonPress, {1 + 60, 1 + 60}, Qt::RightButton, Qt::RightButton);
        Send(canvas, QEvent::MouseMove, {1 + 90, 1 + 70}, Qt::NoButton, Qt::RightButton,
             Qt::ShiftModifier);
        Send(canvas, QEvent::MouseButtonRelease, {1 + 90, 1 + 70}, Qt::RightButton, Qt::NoButton);
        // SHIFT squared the box: (7, 7) to (11, 11) in the background colour.
        QCOMPARE(image.At(7, 7), qv::raster::MakePixel(0, 255, 0));
        QCOMPARE(image.At(11, 11), qv::raster::MakePixel(0, 255, 0));
        QCOMPARE(image.At(12, 11), qv::raster::kWhite);
    }

    // Alpha controls stay disabled while the document is classic, and the pointer's alpha label
    // stays hidden until the document is made modern.
    void theAlphaRowAndTheAlphaUnderThePointerServeModernDocumentsOnly() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        auto* transparent = p.windows.palette.findChild<QWidget*>("SelPalTransparent");
        auto* foreAlpha = p.windows.palette.findChild<QWidget*>("ForAlpha");
        QVERIFY(transparent != nullptr && foreAlpha != nullptr);
        QVERIFY(!transparent->isEnabled());
        QVERIFY(!foreAlpha->isEnabled());
        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        Send(canvas, QEvent::MouseMove, {1 + 20, 1 + 28}, Qt::NoButton, Qt::NoButton);
        QVERIFY(p.windows.window.MouseAlpha()->isHidden());

        // The Make Modern item converts the active document and enables the transparent swatch.
        p.windows.window.Item(item::IconMakeModern)->trigger();
        QVERIFY(transparent->isEnabled());
        // The keyboard stays with the canvas: the wheel steps the alpha, a click asks for it.
        QCOMPARE(foreAlpha->focusPolicy(), Qt::NoFocus);
        // A delta of -240 is two wheel notches down. With SHIFT the test expects a step of 16 per
        // notch, so ForAlpha goes from 255 to 223.
        QWheelEvent wheel(QPointF(5, 5), foreAlpha->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -240), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(foreAlpha, &wheel);
        QCOMPARE(p.editor.state.ForAlpha, 255 - 2 * 16);
        // The click blocks in the input dialog's own loop, so this zero-delay timer runs inside
        // that loop, enters 100 and accepts.
        QTimer::singleShot(0, [] {
            if (auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                ask->setTextValue("100");
                ask->accept();
            }
        });
        QTest::mouseClick(foreAlpha, Qt::LeftButton);
        QCOMPARE(p.editor.state.ForAlpha, 100);
        // A right click on the transparent swatch sets the background alpha to 0 and the
        // background colour to black.
        QTest::mouseClick(transparent, Qt::RightButton);
        QCOMPARE(p.editor.state.BckAlpha, 0);
        QCOMPARE(p.editor.state.BckCol, qv::RgbColour(0, 0, 0));
        // White became transparent: alpha 0 under the pointer.
        Send(canvas, QEvent::MouseMove, {1 + 20, 1 + 28}, Qt::NoButton, Qt::NoButton);
        QVERIFY(!p.windows.window.MouseAlpha()->isHidden());
        QCOMPARE(p.windows.window.MouseAlpha()->text(), QString("0"));
    }

    // Opens the All Sizes window over two classic documents and one modern document, then checks
    // how it stacks, how large its pictures are, how it shows a stroke, where it is placed and how
    // it shows odd entries.
    void allSizesShowsEveryEntryBesideTheOtherToolWindows() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        NewDocument(p.editor);
        // ShowDocument puts the modern set into the active slot, which is document 2, as View(2)
        // below shows.
        ShowDocument(p.editor, NewIconSetDocument({256, 48, 32, 16}, false));
        p.windows.window.Item(item::ViewAllSizes)->trigger();
        QVERIFY(p.windows.allSizes.isVisible());
        QVERIFY(p.windows.window.Item(item::ViewAllSizes)->isChecked());
        // Opened over a document as large as the area, the document stays active and under every
        // tool window, once the activations the area queues have run.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QMdiArea* area = p.windows.window.DocumentArea();
        QCOMPARE(area->activeSubWindow(), p.windows.documents.View(2));
        // StackingOrder lists windows from the bottom, so index 1 means only document 1 lies below
        // document 2 and every tool window lies above it.
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).indexOf(p.windows.documents.View(2)),
                 1);
        // So does a click that activates a tool window: the keys stay with the canvas, and the
        // next click on another tool window is not taken for an activation.
        area->setActiveSubWindow(&p.windows.palette);
        QApplication::processEvents();
        QCOMPARE(area->activeSubWindow(), p.windows.documents.View(2));
        auto* pictures = p.windows.allSizes.findChild<QScrollArea*>()->widget();
        // Entries sit side by side with an 8-pixel margin before each entry and after the last:
        // 8+256+8+48+8+32+8+16+8 = 392. There are two rows of the tallest entry, 256, with three
        // margins: 3*8 + 512 = 536.
        const QSize side(8 + 256 + 8 + 48 + 8 + 32 + 8 + 16 + 8, 3 * 8 + 2 * 256);
        QCOMPARE(pictures->size(), side);

        // A stroke on the 256 entry, at pixel (3, 5) at whatever zoom it opened, shows there at
        // once, on both rows.
        PaletteSwatchClick(p.editor, 32, qv::kLeftButton);
        p.editor.state.CurrentTool = Tool::Pencil;
        const int z = p.editor.state.Documents[2].ZoomFactor;
        // Aims at the centre of pixel (3, 5) at zoom z, in canvas coordinates without the border.
        // At z = 2, for example, that is (7, 11).
        const float x = static_cast<float>(3 * z + z / 2), y = static_cast<float>(5 * z + z / 2);
        CanvasMouseDown(p.editor, 2, {qv::kLeftButton, 0, x, y});
        CanvasMouseUp(p.editor, 2, {qv::kLeftButton, 0, x, y});
        const QImage shown = pictures->grab().toImage();
        // The first row's pictures start at y = 8 and the second row's start at 8 + 256 + 8 = 272.
        // The unpainted neighbour (4, 5) is transparent, so it shows white on the light row and
        // (40, 40, 40) on the dark row.
        QCOMPARE(shown.pixelColor(8 + 3, 8 + 5), QColor(255, 0, 0));
        QCOMPARE(shown.pixelColor(8 + 3, 8 + 256 + 8 + 5), QColor(255, 0, 0));
        QCOMPARE(shown.pixelColor(8 + 4, 8 + 5), QColor(255, 255, 255));  // transparent on light
        QCOMPARE(shown.pixelColor(8 + 4, 8 + 256 + 8 + 5), QColor(40, 40, 40));  // and on dark

        // A classic document has no sizes to show.
        DocumentActivate(p.editor, 1);
        // Only the height is checked for the classic document: two rows of 32 with three margins,
        // 88.
        QCOMPARE(pictures->height(), 3 * 8 + 2 * 32);
        DocumentActivate(p.editor, 2);
        QCOMPARE(pictures->size(), side);

        // Opened and arranged, in the default window and a small one, it covers no other.
        for (QSize size : {QSize(0, 0), p.windows.window.size(), QSize(560, 420)}) {
            if (!size.isEmpty()) {
                // Laid out before the next click can reach the menu.
                p.windows.window.resize(size);
                QApplication::processEvents();
                p.windows.window.Item(item::ViewArrange)->trigger();
            }
            QApplication::processEvents();
            // allSizes is in the array, but only the first three entries are tested against it.
            const QMdiSubWindow* tools[] = {&p.windows.palette, &p.windows.toolSelection,
                                            &p.windows.preview, &p.windows.allSizes};
            for (const QMdiSubWindow* other : {tools[0], tools[1], tools[2]}) {
                QVERIFY2(!other->geometry().intersects(p.windows.allSizes.geometry()),
                         qPrintable(other->objectName()));
            }
        }
        // Hide All also unchecks the All Sizes item, and Show All brings the window back.
        p.windows.window.Item(item::ViewHideAll)->trigger();
        QVERIFY(!p.windows.allSizes.isVisible());
        QVERIFY(!p.windows.window.Item(item::ViewAllSizes)->isChecked());
        p.windows.window.Item(item::ViewShowAll)->trigger();
        QVERIFY(p.windows.allSizes.isVisible());

        // An entry too large to edit shows fitted into 256; a damaged one as a frame of the size
        // its directory gives.
        IconDocument odd = NewIconSetDocument({32}, false);
        qv::picture::IconFileEntry large;
        large.SetPixels(qv::raster::RgbaImage(512, 512, 0));
        large.png = true;
        qv::picture::IconFileEntry damaged;
        damaged.damaged = true;
        damaged.kept =
            qv::picture::KeptBytes{2, std::string("\x30\x30", 2) + std::string(14, 0), "?"};
        odd.file.entries.push_back(large);
        odd.file.entries.push_back(damaged);
        // A fresh slot is opened first, so ShowDocument fills that slot and leaves the earlier
        // documents unchanged.
        NewDocument(p.editor);
        ShowDocument(p.editor, std::move(odd));
        QCOMPARE(pictures->size(), QSize(8 + 32 + 8 + 256 + 8 + 48 + 8, 3 * 8 + 2 * 256));
    }

    void aDialogOpenedDuringADragEndsItWithoutAGhost() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        p.windows.toolSelection.Button(ToolNumber(Tool::Line) + 1)->trigger();
        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        const auto& window = *p.editor.state.Documents[1].Window;
        // A copy taken before the press, to show that the rubber band drawn during the drag is
        // removed again.
        const qv::raster::Bitmap before = window.EditIcon;
        Send(canvas, QEvent::MouseButtonPress, {1 + 20, 1 + 20}, Qt::LeftButton, Qt::LeftButton);
        Send(canvas, QEvent::MouseMove, {1 + 90, 1 + 60}, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!(window.EditIcon == before));  // the rubber band
        // Armed before exec so that it closes the message box from inside the box's loop. Without
        // it, exec would block the test.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        QMessageBox message(&p.windows.window);
        message.exec();
        // The release arrives after the dialog has already ended the drag. It must leave no drag
        // state behind, and the line must not be drawn.
        Send(canvas, QEvent::MouseButtonRelease, {1 + 90, 1 + 60}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(p.editor.state.DragButton, 0);
        QVERIFY(window.EditIcon == before);
        QVERIFY(window.Image() == qv::raster::Bitmap(32, 32, qv::raster::kWhite));
    }

    void drawingKeysReachTheCanvasButNotTheZoomControl() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        const DocumentSlot& slot = p.editor.state.Documents[1];
        auto* zoom = p.windows.preview.findChild<QWidget*>("ZoomScroll");
        QVERIFY(zoom != nullptr);
        // Arrow and letter keys sent to the zoom control must neither move the key cursor nor
        // change the tool.
        QTest::keyClick(zoom, Qt::Key_Right);
        QTest::keyClick(zoom, Qt::Key_P);
        QCOMPARE(slot.KeyCursorX, 0);
        QCOMPARE(p.editor.state.CurrentTool, Tool::Line);

        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        QCOMPARE(canvas->focusPolicy(), Qt::StrongFocus);
        // On the canvas, P selects the pencil and Right moves the key cursor to x = 1. After the
        // two Space presses, pixel (1, 0) is black.
        QTest::keyClick(canvas, Qt::Key_P);
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Space);
        QTest::keyClick(canvas, Qt::Key_Space);
        QCOMPARE(p.editor.state.CurrentTool, Tool::Pencil);
        QVERIFY(p.windows.toolSelection.Button(ToolNumber(Tool::Pencil) + 1)->isChecked());
        QCOMPARE(slot.Window->Image().At(1, 0), qv::raster::kBlack);

        // - and + zoom from the canvas; the zoom control's arrow keys once Tab gives it the focus.
        QTest::keyClick(canvas, Qt::Key_Minus);
        QCOMPARE(slot.ZoomFactor, 7);
        QTest::keyClick(canvas, Qt::Key_Plus, Qt::ShiftModifier);
        QCOMPARE(slot.ZoomFactor, 8);
        QTest::keyClick(canvas, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(slot.ZoomFactor, 7);
        QCOMPARE(zoom->focusPolicy(), Qt::TabFocus);
        // The control takes the focus only by Tab, so it is given the focus here as Tab would give
        // it. On the control, Down zooms out and Up zooms in.
        zoom->setFocus(Qt::TabFocusReason);
        QTest::keyClick(zoom, Qt::Key_Down);
        QCOMPARE(slot.ZoomFactor, 6);
        QTest::keyClick(zoom, Qt::Key_Up);
        QCOMPARE(slot.ZoomFactor, 7);
    }

    // A modern document must open in room free of tool windows, at the largest zoom step that
    // shows the whole entry, and Zoom to Fit must return to that step.
    void aModernDocumentOpensInTheFreeRoomAtTheZoomThatShowsItWhole() {
        // At first start (the main window at its default size) and maximised.
        for (bool maximised : {false, true}) {
            Program p;
            if (maximised) p.windows.window.showMaximized();
            QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
            QApplication::processEvents();
            NewDocument(p.editor);
            // The size of the classic view, kept before it is replaced, as the bar a maximised
            // window must reach.
            const QSize old = p.windows.documents.View(1)->size();
            ShowDocument(p.editor, NewIconSetDocument({48, 16}, false));
            QApplication::processEvents();
            DocumentView* view = p.windows.documents.View(1);
            const QRect area = p.windows.window.DocumentArea()->viewport()->rect();
            QVERIFY(area.contains(view->geometry()));
            bool free = true;
            for (const QMdiSubWindow* tool : {static_cast<QMdiSubWindow*>(&p.windows.palette),
                                              static_cast<QMdiSubWindow*>(&p.windows.toolSelection),
                                              static_cast<QMdiSubWindow*>(&p.windows.preview)}) {
                free = free && !tool->geometry().intersects(view->geometry());
            }
            if (maximised) {
                // Room enough: never under a tool window, larger than a classic one's window.
                QVERIFY(free);
                QVERIFY(view->width() >= old.width() && view->height() >= old.height());
            } else {
                // The free room is smaller than a classic window: the area's top-left corner.
                QVERIFY(free || view->pos() == QPoint(0, 0));
            }
            // The largest step that shows the whole entry, never a scroll bar for it.
            const DocumentSlot& slot = p.editor.state.Documents[1];
            auto* scroll = view->findChild<QScrollArea*>();
            // The canvas adds a one-pixel border on each side, so 2 is taken off to leave the room
            // for the pixels themselves.
            const QSize room = scroll->maximumViewportSize() - QSize(2, 2);
            const int z = slot.ZoomFactor;
            QVERIFY2(
                48 * z <= room.width() && 48 * z <= room.height(),
                qPrintable(QString("%1 in %2 x %3").arg(z).arg(room.width()).arg(room.height())));
            // next is the step after z: z + 1 below 8, and from 8 up the first listed modern level
            // above z. The assignment stops once next has moved off z + 1. With the levels 12, 16,
            // 24, 32 used by the next test, z = 12 gives next = 16.
            int next = z + 1;
            for (int level : kModernZoomLevels)
                next = z >= 8 && level > z && next == z + 1 ? level : next;
            // z is the largest fitting step when it is the smallest or largest step, or when the
            // next step would no longer fit the smaller side of the room.
            QVERIFY2(
                z == 1 || z == kLargestZoom || 48 * next > std::min(room.width(), room.height()),
                qPrintable(QString::number(z)));
            // Zoom to Fit, by its key, comes back to it from any other step.
            QAction* fit = p.windows.window.Item(item::ViewZoomToFit);
            QCOMPARE(fit->text(), QString("Zoom to &Fit"));
            QCOMPARE(fit->shortcut(), QKeySequence("0"));
            QVERIFY(fit->isEnabled());
            // Moves to the far end of the bar, so Fit has to change the zoom back.
            ZoomScrollChanged(p.editor, kZoomScrollMax);
            fit->trigger();
            QCOMPARE(slot.ZoomFactor, z);
        }
    }

    // Checks that the zoom control ends at 8:1 for classic documents and steps on to 32:1 for
    // modern documents only.
    void theZoomControlStepsOnTo32To1ForModernDocumentsOnly() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        auto* zoom = p.windows.preview.findChild<QScrollBar*>("ZoomScroll");
        auto* label = p.windows.preview.findChild<QLabel*>("PrtZoom");
        QVERIFY(zoom != nullptr && label != nullptr);
        const DocumentSlot& classic = p.editor.state.Documents[1];
        QCOMPARE(zoom->minimum(), kZoomScrollMin);
        // The bar runs backwards: lower values magnify. A classic document is already at 8, the
        // end for classic documents, so the step leaves it there.
        zoom->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up: magnifies
        QCOMPARE(classic.ZoomFactor, 8);
        QVERIFY(!p.windows.window.Item(item::ViewZoomToFit)->isEnabled());

        NewDocument(p.editor);
        ShowDocument(p.editor, NewIconSetDocument({16}, false));
        const DocumentSlot& modern = p.editor.state.Documents[2];
        QCOMPARE(zoom->minimum(), kModernZoomScrollMin);
        // Starting from the classic end, each SHIFT with Plus goes 12, 16, 24, 32 and then stays
        // at 32. The canvas is 16 pixels across at the zoom, plus its two border pixels.
        ZoomScrollChanged(p.editor, kZoomScrollMin);
        CanvasWidget* canvas = p.windows.documents.View(2)->Canvas();
        const int steps[] = {12, 16, 24, 32, 32};
        for (int level : steps) {
            QTest::keyClick(canvas, Qt::Key_Plus, Qt::ShiftModifier);
            QCOMPARE(modern.ZoomFactor, level);
            QCOMPARE(label->text(), QString("%1:1").arg(level));
            QCOMPARE(canvas->width(), 16 * level + 2);
        }
        // Ctrl with the wheel steps back; the zoom control's arrows too.
        QWheelEvent wheel(QPointF(5, 5), canvas->mapToGlobal(QPointF(5, 5)), QPoint(),
                          QPoint(0, -240), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        // Two notches down with CONTROL go back two steps, from 32 to 16. The bar's add step then
        // goes from 16 to 12.
        QApplication::sendEvent(canvas, &wheel);
        QCOMPARE(modern.ZoomFactor, 16);
        zoom->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(modern.ZoomFactor, 12);
        // Back on the classic document, the bar's steps end at 8:1 again.
        DocumentActivate(p.editor, 1);
        QCOMPARE(zoom->minimum(), kZoomScrollMin);
        QCOMPARE(classic.ZoomFactor, 8);
    }

    void toolWindowsStayInsideTheAreaWhenTheToolbarShowsOrHides() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        auto* area = p.windows.window.findChild<QMdiArea*>();
        QVERIFY(area != nullptr);
        // Runs the pending layouts first, then requires each tool window inside the viewport and
        // no scroll bar shown. A warning names any tool window that lies outside.
        auto inside = [&] {
            QApplication::processEvents();
            const QRect room = area->viewport()->rect();
            for (QMdiSubWindow* tool : {static_cast<QMdiSubWindow*>(&p.windows.palette),
                                        static_cast<QMdiSubWindow*>(&p.windows.toolSelection),
                                        static_cast<QMdiSubWindow*>(&p.windows.preview)}) {
                if (!room.contains(tool->geometry())) {
                    qWarning() << tool->objectName() << tool->geometry() << "outside" << room;
                    return false;
                }
            }
            return !area->verticalScrollBar()->isVisible() &&
                   !area->horizontalScrollBar()->isVisible();
        };
        QVERIFY(inside());
        p.windows.window.Item(item::ViewToolbar)->trigger();  // hidden
        p.windows.window.Item(item::ViewArrange)->trigger();
        QVERIFY(inside());
        // Dragged by the user into the bottom corner, which the bar then takes.
        const QSize room = area->viewport()->size() - p.windows.palette.size();
        p.windows.palette.move(room.width(), room.height());
        p.windows.window.Item(item::ViewToolbar)->trigger();  // shown again
        QVERIFY(inside());
        p.windows.window.Item(item::ViewArrange)->trigger();
        QVERIFY(inside());
    }

    void theKeyCursorShowsAtEveryZoomOverEveryColourWithEitherGrid() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        NewDocument(p.editor);
        DocumentSlot& slot = p.editor.state.Documents[1];
        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        const QColor colours[] = {Qt::white, Qt::black, QColor(128, 128, 128), Qt::red};
        for (int z = 1; z <= 8; ++z) {
            // Bar values map to zoom backwards in steps of 32: 258 gives zoom 1 and 34 gives zoom
            // 8.
            ZoomScrollChanged(p.editor, 258 - 32 * (z - 1));
            QCOMPARE(slot.ZoomFactor, z);
            for (bool grid : {true, false}) {
                if (p.editor.state.GridOn != grid)
                    p.windows.window.Item(item::OptionsGrid)->trigger();
                for (const QColor& colour : colours) {
                    // Fills the whole image with one colour and repaints all 32 x 32 cells, so the
                    // grabs differ only by the key cursor.
                    slot.Window->Document.Image() = qv::raster::Bitmap(
                        32, 32, qv::raster::MakePixel(colour.red(), colour.green(), colour.blue()));
                    RenderPixelRect(p.editor, 0, 0, 31, 31);
                    slot.KeyCursorX = slot.KeyCursorY = 5;
                    slot.KeyCursorShown = false;
                    const QImage without = canvas->grab().toImage();
                    slot.KeyCursorShown = true;
                    const QImage with = canvas->grab().toImage();
                    // On each side of the cell a whole line of pixels around it changes plainly.
                    auto plain = [&](int x, int y) {
                        const QColor a = without.pixelColor(x, y), b = with.pixelColor(x, y);
                        return std::max({std::abs(a.red() - b.red()),
                                         std::abs(a.green() - b.green()),
                                         std::abs(a.blue() - b.blue())}) >= 100;
                    };
                    // Each side of the frame unbroken: at every place along it, one of its rings
                    // shows.
                    const int left = 1 + 5 * z, right = left + z - 1;  // the cell, inclusive
                    // Side 0 is above the cell, 1 is below, 2 is to the left and 3 is to the
                    // right. Each place, from one before the cell to one after it, needs a plain
                    // change on one of the four lines outside that side. The scan stops at the
                    // first gap.
                    for (int side = 0; side < 4; ++side) {
                        bool shown = true;
                        for (int i = left - 1; i <= right + 1 && shown; ++i) {
                            bool any = false;
                            for (int d = 1; d <= 4; ++d) {
                                const int along[4][2] = {
                                    {i, left - d}, {i, right + d}, {left - d, i}, {right + d, i}};
                                any = any || plain(along[side][0], along[side][1]);
                            }
                            shown = any;
                        }
                        QVERIFY2(shown, qPrintable(QString("zoom %1, grid %2, %3, side %4")
                                                       .arg(z)
                                                       .arg(grid)
                                                       .arg(colour.name())
                                                       .arg(side)));
                    }
                }
            }
        }
    }

    void documentsNeverCoverTheToolWindowsNorTakeTheirPlaceInTheKeyboard() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        QMdiArea* area = p.windows.window.DocumentArea();
        // Going up the stacking order from the bottom, the topmost document must lie below the
        // lowest visible tool window, and the active sub-window must be a document. Hidden tool
        // windows are ignored.
        auto toolsOnTop = [&] {
            QApplication::processEvents();
            const auto order = area->subWindowList(QMdiArea::StackingOrder);
            int lastDocument = -1, firstTool = order.size();
            for (int i = 0; i < order.size(); ++i) {
                if (dynamic_cast<DocumentView*>(order[i]) != nullptr) lastDocument = i;
                if (dynamic_cast<ToolWindowView*>(order[i]) != nullptr && order[i]->isVisible())
                    firstTool = std::min(firstTool, i);
            }
            return lastDocument < firstTool &&
                   dynamic_cast<DocumentView*>(area->activeSubWindow()) != nullptr;
        };
        for (int i = 0; i < 3; ++i)
            NewDocument(p.editor);
        QVERIFY(toolsOnTop());
        area->setActiveSubWindow(p.windows.documents.View(1));
        QVERIFY(toolsOnTop());
        QCOMPARE(p.editor.state.ActiveDocument, 1);
        p.windows.window.resize(p.windows.window.size() - QSize(120, 90));
        QVERIFY(toolsOnTop());
        // Raised again without a change of the active window, as the area does when the main
        // window regains the keyboard.
        p.windows.documents.View(1)->raise();
        QVERIFY(toolsOnTop());
        // Focus can be checked only while the main window holds the keyboard, so an inactive
        // window also passes.
        QVERIFY(p.windows.documents.View(1)->Canvas()->hasFocus() ||
                !p.windows.window.isActiveWindow());

        // Arranged, in the default window and in a small one, no two overlap.
        for (QSize size : {p.windows.window.size(), QSize(560, 420)}) {
            p.windows.window.resize(size);
            p.windows.window.Item(item::ViewArrange)->trigger();
            QApplication::processEvents();
            const QMdiSubWindow* tools[] = {&p.windows.palette, &p.windows.toolSelection,
                                            &p.windows.preview};
            for (int i = 0; i < 3; ++i) {
                for (int j = i + 1; j < 3; ++j) {
                    QVERIFY2(!tools[i]->geometry().intersects(tools[j]->geometry()),
                             qPrintable(tools[i]->objectName() + " " + tools[j]->objectName()));
                }
            }
        }
    }

    void theKeyboardComesBackToTheDocumentAfterAMenuOrADialog() {
        Program p;
        p.windows.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.windows.window));
        NewDocument(p.editor);
        CanvasWidget* canvas = p.windows.documents.View(1)->Canvas();
        QTRY_VERIFY(canvas->hasFocus());
        // Any menu of the bar closed with Escape leaves the keyboard with the menu bar.
        for (QAction* action : p.windows.window.menuBar()->actions()) {
            p.windows.window.menuBar()->setFocus();
            QMetaObject::invokeMethod(action->menu(), "aboutToHide");
            QTRY_VERIFY2(canvas->hasFocus(), qPrintable(action->text()));
        }
        // The About window, closed with Escape.
        p.windows.window.menuBar()->setFocus();
        // Armed before the trigger so that it can send Escape to the About window while that
        // window is up.
        QTimer::singleShot(50, [] {
            if (QWidget* about = QApplication::activeModalWidget())
                QTest::keyClick(about, Qt::Key_Escape);
        });
        p.windows.window.Item(item::HelpAbout)->trigger();
        p.windows.window.activateWindow();  // as the window manager does when the dialog goes
        QVERIFY(QTest::qWaitForWindowActive(&p.windows.window));
        QTRY_VERIFY(canvas->hasFocus());
        // P reaching the pencil proves that key presses go to the canvas again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
        QCOMPARE(p.editor.state.CurrentTool, Tool::Pencil);
    }

    void toolWindowsCloseThroughTheirCloseBoxesAndTheViewMenu() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.windows.window));
        // Closing the sub-window stands in for the close box. The palette's shown flag and its
        // View item follow the close.
        p.windows.palette.close();  // the close box
        QCOMPARE(p.editor.state.PaletteShown, false);
        QVERIFY(!p.windows.window.Item(item::ViewPalette)->isChecked());
        p.windows.window.Item(item::ViewPalette)->trigger();
        QVERIFY(p.windows.palette.isVisible());
        QVERIFY(p.windows.window.Item(item::ViewPalette)->isChecked());
        // The tool selection starts shown, so its View item hides it and clears ToolBoxShown.
        p.windows.window.Item(item::ViewToolSelection)->trigger();
        QVERIFY(!p.windows.toolSelection.isVisible());
        QCOMPARE(p.editor.state.ToolBoxShown, false);
        QVERIFY(p.windows.window.close());
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(DrawingWindowsTest)
#include "DrawingWindowsTest.moc"
