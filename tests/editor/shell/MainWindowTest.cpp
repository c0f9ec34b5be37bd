/*
 * Exercises the Qt main window, document views and dialogs on a real QApplication, with QTEST_MAIN
 * running each private slot of MainWindowTest as one test. Cases that need the core build a
 * Harness, which joins a real MainWindow and DocumentViews to fake dialogs, clipboard, processes
 * and tool windows inside an Editor. That Editor's settings file lives in a fresh temporary
 * folder. Modal dialogs are driven by a zero-delay QTimer::singleShot queued before the call that
 * opens them. Its callback runs once the dialog's own event loop starts, inspects the active modal
 * widget, then accepts, rejects or closes it. Pixel checks grab or render widgets into images and
 * count the colours found.
 */
#include "editor/shell/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>

#include "common/ui/QtColours.h"
#include "common/ui/QtDialogs.h"
#include "common/ui/QtPlatform.h"
#include "editor/canvas/Canvas.h"
#include "editor/documents/DocumentViews.h"
#include "editor/input/CanvasWidget.h"
#include "editor/shell/Commands.h"
#include "editor/shell/EditorHelp.h"
#include "editor/shell/Startup.h"
#include "tests/editor/FakePorts.h"

using namespace qv::editor;

// The real main window and document windows, with scripted dialogs.
struct Harness {
    // Members are built in declaration order, so every port already exists when editor is
    // constructed with them. The settings file QRVL.INI goes inside the temporary folder.
    Harness()
        : folder(testing::TestEditor::MakeFolder()),
          documents(window.DocumentArea()),
          editor(EditorPorts{window, dialogs, documents, clipboard, processes, palette,
                             toolSelection, preview, allSizes, systemColours},
                 folder + "/QRVL.INI", "") {
        // Attaching only after the editor exists gives the window and the document views the
        // editor their user actions are sent to.
        window.Attach(&editor);
        documents.Attach(&editor);
    }
    // Removes the temporary folder, settings file included, so nothing written by one harness is
    // left behind.
    ~Harness() { std::filesystem::remove_all(folder); }

    // Declared first because the editor's settings path is built from it.
    std::string folder;
    MainWindow window;
    testing::FakeDialogs dialogs;
    // Constructed from window.DocumentArea(), so it must follow window in declaration order.
    DocumentViews documents;
    testing::FakeClipboard clipboard;
    testing::FakeProcesses processes;
    testing::FakePalette palette;
    testing::FakeToolSelection toolSelection;
    testing::FakePreview preview;
    testing::FakeAllSizes allSizes;
    qv::ui::QtSystemColours systemColours;
    // Declared last, so it is constructed after every port it is handed and destroyed before them.
    Editor editor;
};

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void aPlaceOffEveryScreenComesBackOntoTheMainScreen() {
        // Each stored place lies far off-screen in one direction. SetPlacement must pull the whole
        // window back inside the primary screen's available area.
        const struct { int top, left; } places[] = {{-30000, -30000}, {150, 32000}, {30000, 1335}};
        for (const auto& p : places) {
            MainWindow window;
            window.SetPlacement({p.top, p.left, 7095, 6585, 0});
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY2(screen.contains(window.geometry()), qPrintable(QString::number(p.top)));
        }
        // At 15 twips per pixel, left 1335 and top 150 become x 89 and y 10.
        MainWindow window;  // a place on the screen stays as stored
        window.SetPlacement({150, 1335, 7095, 6585, 0});
        QCOMPARE(window.geometry().topLeft(), QPoint(89, 10));
    }

    // Items are addressed by menu and index. Captions keep their & mnemonics, and shortcuts are
    // compared as QKeySequence values, so only the key matters, not how its text is spelled.
    void everyMenuItemHasItsCaptionShortcutAndIndex() {
        MainWindow window;
        QCOMPARE(window.windowTitle(), QString("Drawvane"));
        const struct {
            Menu menu;
            int index;
            const char* caption;
            const char* shortcut;
        } items[] = {
            {Menu::File, 0, "&New", ""},
            {Menu::File, 1, "&Open...", ""},
            {Menu::File, 2, "&Save As...", "Ctrl+A"},
            {Menu::File, 3, "Sa&ve", "Ctrl+S"},
            {Menu::File, 5, "Morphell", ""},
            {Menu::File, 7, "E&xit", "Ctrl+X"},
            {Menu::Edit, 0, "&Undo", "Ctrl+Z"},
            {Menu::Edit, 1, "R&edo", "Ctrl+Q"},
            {Menu::Edit, 3, "Cu&t", "Shift+Del"},
            {Menu::Edit, 4, "&Copy", "Ctrl+Ins"},
            {Menu::Edit, 5, "&Paste", "Shift+Ins"},
            {Menu::Edit, 6, "Paste &Opaque", "Ctrl+O"},
            {Menu::Edit, 7, "&Delete", "Del"},
            {Menu::Edit, 8, "&Select All", ""},
            {Menu::Edit, 10, "&Invert", "Ctrl+I"},
            {Menu::Edit, 11, "&Flip", ""},
            {Menu::Edit, 12, "&Rotate", ""},
            {Menu::EditFlip, 0, "&Horizontal", "Ctrl+H"},
            {Menu::EditFlip, 1, "&Vertical", "Ctrl+V"},
            {Menu::EditRotate, 0, "90\u00b0 &Right", "Ctrl+R"},
            {Menu::EditRotate, 1, "90\u00b0 &Left", "Ctrl+L"},
            {Menu::View, 0, "&Arrange Toolboxes", ""},
            {Menu::View, 1, "&Hide All", ""},
            {Menu::View, 2, "&Show All", ""},
            {Menu::View, 4, "&Icon Preview", ""},
            {Menu::View, 5, "&Palette", ""},
            {Menu::View, 6, "&Undo Window", ""},
            {Menu::View, 7, "Too&lbar", ""},
            {Menu::View, 8, "&Tool Selection", ""},
            {Menu::View, 9, "&Zoom Control", ""},
            {Menu::View, 10, "All Siz&es", ""},
            {Menu::Options, 0, "&Grid", "Ctrl+G"},
            {Menu::Options, 1, "Grid &Type", ""},
            {Menu::Options, 3, "&Set Options...", ""},
            {Menu::Options, 4, "Today's Short&cuts", ""},
            {Menu::GridType, 0, "&Line Grid", ""},
            {Menu::GridType, 1, "&Dotted Grid", ""},
            {Menu::Brush, 1, "&Small  (1x1)", "Shift+F1"},
            {Menu::Brush, 2, "&Medium  (3x3)", "Shift+F2"},
            {Menu::Brush, 5, "&Large  (5x5)", "Shift+F3"},
            {Menu::Icon, 0, "New Icon &Set...", "Ctrl+Shift+N"},
            {Menu::Icon, 1, "&Add Size...", ""},
            {Menu::Icon, 2, "&Delete Entry", ""},
            {Menu::Icon, 3, "Entry &Format...", ""},
            {Menu::Icon, 4, "&Remake Other Sizes", "Ctrl+Shift+R"},
            {Menu::Icon, 5, "&Pick Colour", ""},
            {Menu::Icon, 6, "&Hotspot", ""},
            {Menu::Icon, 7, "Make &Modern", ""},
            {Menu::Help, 0, "&Quick Help...", ""},
            {Menu::Help, 2, "&About...", ""},
        };
        for (const auto& item : items) {
            const QAction* action = window.Item({item.menu, item.index});
            QVERIFY2(action != nullptr, item.caption);
            QCOMPARE(action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(action->shortcut(), QKeySequence(QString::fromUtf8(item.shortcut)));
        }
        // File items 8 to 13 exist but start hidden.
        for (int index : {8, 9, 10, 11, 12, 13})
            QVERIFY(!window.Item({Menu::File, index})->isVisible());
        // Tool-bar buttons 1 to 12 by number. A null key means that number has no action, and
        // Button returns nullptr for it.
        const char* keys[] = {"New",   "Open",  "Save",  nullptr, "Cut",   "Copy",
                              "Paste", nullptr, "Undo1", "Undo2", nullptr, "Help"};
        for (int button = 1; button <= 12; ++button) {
            const QAction* action = window.Button(static_cast<ToolButton>(button));
            if (keys[button - 1] == nullptr) {
                QVERIFY(action == nullptr);
            } else {
                QCOMPARE(action->objectName(), QString(keys[button - 1]));
            }
        }
        QCOMPARE(window.Button(ToolButton::Redo)->toolTip(), QString("Redo"));
        QStringList menus;
        for (const QAction* menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus,
                 QStringList({"&File", "&Edit", "&View", "&Options", "&Brush", "&Icon", "&Help"}));
    }

    void newIconSetAcceptsTheWindowsApplicationPresetWithReturn() {
        MainWindow window;
        std::optional<IconSetRequest> asked;
        // The timer fires only once AskIconSet's modal dialog runs its event loop. Return then
        // accepts the preselected preset, whose sizes text and cursor flag are checked.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->windowTitle(), QString("New Icon Set"));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        asked = window.AskIconSet();
        QVERIFY(asked.has_value());
        QCOMPARE(asked->sizes, std::string("256, 64, 48, 32, 24, 16"));
        QVERIFY(!asked->cursor);
    }

    void aModernDocumentsWindowListsItsEntriesAndTakesTheRoomItNeeds() {
        // Slot 1 holds the fixture file and slot 2 a new document turned modern by Make Modern.
        // The window is resized and exposed first, so the views have real room to fit in.
        Harness h;
        MainWindowLoad(h.editor);
        h.window.resize(1100, 800);
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        OpenIconPath(h.editor, std::string(QV_FIXTURES) + "/ico/every-kind.ico");
        NewDocument(h.editor);
        MenuCommand(h.editor, item::IconMakeModern);
        // This is the visible part of the document area, and each view must end inside it.
        const QSize room = h.window.DocumentArea()->viewport()->size();
        for (int slot : {1, 2}) {
            DocumentView* view = h.documents.View(slot);
            QVERIFY(view->Modern());
            // The strip must have one row for each entry of the document's icon file.
            const auto* strip = view->findChild<QListWidget*>("Entries");
            QCOMPARE(strip->count(),
                     static_cast<int>(
                         h.editor.state.Documents[slot].Window->Document.file.entries.size()));
            // Strip and canvas side by side, within the area.
            QVERIFY(view->width() >= strip->width() + view->Canvas()->width());
            QVERIFY(view->geometry().right() < room.width());
            QVERIFY(view->geometry().bottom() < room.height());
        }
    }

    // Two local files are dropped. The readable icon opens into slot 1, while the missing path
    // produces exactly one Load Error message and leaves slot 2 closed.
    void filesDroppedOnTheWindowOpenEachWithItsChecks() {
        Harness h;
        MainWindowLoad(h.editor);
        const QString icon = QString::fromStdString(QV_FIXTURES) + "/ico/every-kind.ico";
        const QString bad = QString::fromStdString(h.folder) + "/no such.ico";
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(icon), QUrl::fromLocalFile(bad)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton,
                              Qt::NoModifier);
        // The drag-enter event must be accepted for a drop to follow. The test sends both events
        // directly.
        QApplication::sendEvent(&h.window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window, &drop);
        // ImageTag holds the dropped file's path, and the file opens as a modern document, not a
        // classic one.
        QCOMPARE(h.editor.state.Documents[1].Window->ImageTag, icon.toStdString());
        QVERIFY(!h.editor.state.Documents[1].Window->Document.classic);
        QVERIFY(!h.editor.state.Documents[2].DocumentOpen);
        QCOMPARE(h.dialogs.messages.size(), std::size_t{1});
        QCOMPARE(h.dialogs.messages[0].title, std::string("Load Error"));
    }

    void clicksReachTheCoreAndTheCoreSetsTheMarks() {
        Harness h;
        MainWindowLoad(h.editor);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // With no document open, Save starts disabled.
        QVERIFY(!h.window.Item(item::FileSave)->isEnabled());

        h.window.Item(item::BrushLarge)->trigger();
        QVERIFY(h.window.Item(item::BrushLarge)->isChecked());
        QVERIFY(!h.window.Item(item::BrushSmall)->isChecked());
        // Triggering a checked, checkable QAction toggles it off. The core sets the mark back, so
        // the item stays checked.
        h.window.Item(item::BrushLarge)->trigger();  // the checked brush stays checked
        QVERIFY(h.window.Item(item::BrushLarge)->isChecked());
        QCOMPARE(h.editor.state.BrushSize, int{5});

        h.window.Button(ToolButton::New)->trigger();  // New
        const auto windows = h.window.DocumentArea()->subWindowList();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->windowTitle(), QString("[untitled 1]"));
        QCOMPARE(h.window.DocumentArea()->activeSubWindow(), windows[0]);
        // After New, the only subwindow is active and its canvas widget is 258 by 258.
        QCOMPARE(windows[0]->widget()->size(), QSize(258, 258));
        QVERIFY(h.window.Item(item::FileSave)->isEnabled());
        QVERIFY(h.window.Button(ToolButton::Save)->isEnabled());

        h.window.Item(item::HelpAbout)->trigger();
        QCOMPARE(h.dialogs.about, 1);
        h.window.Item(item::OptionsGrid)->trigger();
        // The grid starts checked, so one trigger turns it off.
        QVERIFY(!h.window.Item(item::OptionsGrid)->isChecked());

        // close() returning true means nothing stopped exit, and the settings file must exist
        // afterwards.
        QVERIFY(h.window.close());
        QVERIFY(std::filesystem::exists(h.editor.settingsFile));
    }

    void todaysShortcutsReplaceEveryKeyOfTheMenus() {
        MainWindow window;
        window.UseTodaysShortcuts(true);
        const struct {
            MenuItem item;
            QList<QKeySequence> keys;
        } items[] = {
            {item::FileNew, {QKeySequence("Ctrl+N")}},
            {item::FileOpen, {QKeySequence("Ctrl+O")}},
            {item::FileSave, {QKeySequence("Ctrl+S")}},
            {item::FileSaveAs, {QKeySequence("Ctrl+Shift+S")}},
            {item::FileExit, {QKeySequence("Ctrl+Q")}},
            {item::EditUndo, {QKeySequence("Ctrl+Z")}},
            {item::EditRedo, {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
            {item::EditCut, {QKeySequence("Ctrl+X")}},
            {item::EditCopy, {QKeySequence("Ctrl+C")}},
            {item::EditPaste, {QKeySequence("Ctrl+V")}},
            {item::EditPasteOpaque, {QKeySequence("Ctrl+Shift+V")}},
            {item::EditDelete, {QKeySequence("Del")}},
            {item::EditSelectAll, {QKeySequence("Ctrl+A")}},
            {item::EditInvert, {QKeySequence("Ctrl+I")}},
            {item::FlipHorizontal, {QKeySequence("Ctrl+H")}},
            {item::FlipVertical, {QKeySequence("Ctrl+Shift+H")}},
            {item::RotateRight, {QKeySequence("Ctrl+R")}},
            {item::RotateLeft, {QKeySequence("Ctrl+L")}},
            {item::OptionsGrid, {}},
            {item::BrushSmall, {}},
            {item::BrushLarge, {}},
        };
        // Each item must carry exactly this key list, in this order. An empty list means the item
        // has no key in this scheme, as with Grid and the brush sizes.
        for (const auto& item : items)
            QCOMPARE(window.Item(item.item)->shortcuts(), item.keys);
        // No key is taken twice.
        QSet<QString> taken;
        // Every action in the window is scanned, not only the listed ones. A key already seen
        // fails the test with that key's text.
        for (QAction* action : window.findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!taken.contains(key.toString()), qPrintable(key.toString()));
                taken.insert(key.toString());
            }
        }
        // Switching back restores the original keys and removes the ones only today's scheme adds.
        window.UseTodaysShortcuts(false);
        QCOMPARE(window.Item(item::EditRedo)->shortcuts(), QList{QKeySequence("Ctrl+Q")});
        QCOMPARE(window.Item(item::FileNew)->shortcuts(), QList<QKeySequence>{});
    }

    void theExitQuestionShowsItsDocumentInFrontAndCancelLeavesItActive() {
        Harness h;
        MainWindowLoad(h.editor);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.window.Button(ToolButton::New)->trigger();
        h.window.Button(ToolButton::New)->trigger();
        // Document 1 is modified while document 2 is active, so exit has to ask about document 1.
        h.editor.state.Documents[1].DocumentModified = true;
        QMdiArea* area = h.window.DocumentArea();
        QCOMPARE(area->activeSubWindow(), h.documents.View(2));
        QMdiSubWindow* inFront = nullptr;
        // Records the top of the stacking order at the moment the question is shown. The Cancel
        // answer then makes close() return false.
        h.dialogs.onMessage = [&](const auto&) {
            inFront = area->subWindowList(QMdiArea::StackingOrder).last();
        };
        h.dialogs.answers = {qv::Answer::Cancel};
        QVERIFY(!h.window.close());
        QCOMPARE(inFront, h.documents.View(1));
        QCOMPARE(area->activeSubWindow(), h.documents.View(1));
        QCOMPARE(h.editor.state.ActiveDocument, int{1});
        // Unmarked so that the harness is destroyed with no modified document left.
        h.editor.state.Documents[1].DocumentModified = false;
    }

    void theBarIsItsDesignedHeightWithRedLabels() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto* bar = window.findChild<QToolBar*>("BarHolder");
        QVERIFY(bar != nullptr);
        QCOMPARE(bar->height(), 33);  // 495 twips
        // Rendered, not only asked for: the style must not turn the labels black.
        for (const QString& text : {QString("X="), QString("Y=")}) {
            QLabel* label = nullptr;
            for (QLabel* candidate : window.findChildren<QLabel*>())
                if (candidate->text() == text) label = candidate;
            QVERIFY(label != nullptr);
            // grab renders the label as the style draws it, so the check sees the real output.
            const QImage shown = label->grab().toImage();
            int red = 0, dark = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    // A pixel counts as red when red is above 160 and green and blue are below 90,
                    // and as dark when all three are below 90. The label must show some red and no
                    // dark pixel at all.
                    red += c.red() > 160 && c.green() < 90 && c.blue() < 90;
                    dark += c.red() < 90 && c.green() < 90 && c.blue() < 90;
                }
            }
            QVERIFY2(red > 5 && dark == 0, qPrintable(text));
        }
    }

    void documentWindowsHaveAFixedFrameAndCascadeInsideTheArea() {
        Harness h;
        MainWindowLoad(h.editor);
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // Fifteen new documents, enough to cascade many windows down the area.
        for (int i = 0; i < 15; ++i)
            h.window.Button(ToolButton::New)->trigger();
        const QSize room = h.window.DocumentArea()->viewport()->size();
        for (QMdiSubWindow* window : h.window.DocumentArea()->subWindowList()) {
            // Equal minimum and maximum sizes mean the frame cannot be resized.
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QVERIFY(window->widget()->pos().y() < 40);  // the canvas at the top-left
            QVERIFY2(window->geometry().bottom() < room.height(),
                     qPrintable(window->windowTitle()));
        }
    }

    void aLongRecentPathIsShortenedInTheMiddleOnly() {
        MainWindow window;
        const QString path =
            "/home/someone/" + QString("very long folder name/").repeated(12) + "my icon & co.ico";
        window.SetItemCaption(item::FileRecent(1), path.toStdString());
        const QAction* recent = window.Item(item::FileRecent(1));
        // statusTip keeps the whole path while the caption is shortened.
        QCOMPARE(recent->statusTip(), path);
        QVERIFY(recent->text().size() < path.size());
        QVERIFY(recent->text().startsWith("/home/some"));
        QVERIFY(recent->text().endsWith("my icon && co.ico"));  // "&" shown, not a mnemonic
        // A short path stays whole.
        window.SetItemCaption(item::FileRecent(2), "/short/a.ico");
        QCOMPARE(window.Item(item::FileRecent(2))->text(), QString("/short/a.ico"));
    }

    void fileDialogsStartWithTheIconPatternAndReadableColumns() {
        QString name;
        QSize size;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            // fileNameEdit is the name of the file-name field in Qt's widget-based file dialog, so
            // the pattern the dialog starts with can be read.
            name = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            size = dialog->size();
            dialog->reject();
        });
        // The filter argument uses the "description|pattern" form. A rejected dialog makes
        // OpenFileDialog return a false value.
        QVERIFY(!qv::ui::OpenFileDialog(nullptr, "*.ico", "Icon Files (*.ico)|*.ico", "ICO"));
        QCOMPARE(name, QString("*.ico"));
        QVERIFY(size.width() >= 800);
    }

    void quickHelpTipsComeInOneSize() {
        Harness h;
        qv::ui::ProgramDialogs dialogs(&h.window, qv::ui::Program::Editor, EditorQuickHelp());
        QList<double> sizes;
        QTimer::singleShot(0, [&] {
            QWidget* help = QApplication::activeModalWidget();
            QVERIFY(help != nullptr);
            // Wrapped, non-empty labels are taken as the tips. Five are expected, all at the first
            // one's point size.
            for (const QLabel* label : help->findChildren<QLabel*>())
                if (label->wordWrap() && !label->text().isEmpty())
                    sizes.append(label->font().pointSizeF());
            help->close();
        });
        dialogs.ShowQuickHelp();
        QCOMPARE(sizes.size(), 5);
        for (double points : sizes)
            QCOMPARE(points, sizes.front());
    }

    void theCanvasStaysPixelExactAtFractionalDisplayScales() {
        Harness h;
        MainWindowLoad(h.editor);
        h.window.Item(item::OptionsGrid)->trigger();  // grid off: only icon pixels show
        h.window.Button(ToolButton::New)->trigger();
        const QColor red(255, 0, 0), blue(0, 0, 255);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // A red/blue checkerboard over the 32 by 32 image: any blending between neighbours
                // would produce a third colour.
                h.editor.state.Documents[1].Window->Document.Image().At(x, y) =
                    (x + y) % 2 == 0 ? qv::raster::MakePixel(255, 0, 0)
                                     : qv::raster::MakePixel(0, 0, 255);
            }
        }
        // Redraws pixels 0 to 31 on both axes, so the canvas shows the new image.
        RenderPixelRect(h.editor, 0, 0, 31, 31);
        auto* view = h.documents.View(1);
        QVERIFY(view != nullptr);
        for (const double scale : {1.25, 1.5}) {
            // At scale 1.25, QSize(258, 258) * 1.25 rounds to 323 device pixels. The device pixel
            // ratio makes render paint in logical pixels.
            QImage shown(QSize(258, 258) * scale, QImage::Format_RGB32);
            shown.setDevicePixelRatio(scale);
            shown.fill(Qt::black);
            view->Canvas()->render(&shown);
            // Inside the border every device pixel is one of the icon's colours: no smoothing.
            const int inner = 256 * scale;
            const int edge = std::ceil(scale);
            for (int y = edge; y < inner; ++y) {
                for (int x = edge; x < inner; ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    QVERIFY2(c == red || c == blue,
                             qPrintable(QString("%1,%2 at %3").arg(x).arg(y).arg(scale)));
                }
            }
        }
    }

    void systemColoursComeFromTheApplicationPalette() {
        const qv::ui::QtSystemColours colours;
        const QColor base = QApplication::palette().color(QPalette::Base);
        // The alpha byte is forced to ff on the expected value, so the comparison is with an
        // opaque colour. The text &H80000005& must resolve through these system colours to the
        // same Base colour.
        QCOMPARE(colours.SystemColour(qv::kWindowBackgroundColour), base.rgb() | 0xff000000u);
        QCOMPARE(qv::ResolveColour(qv::ColourFromText("&H80000005&"), colours),
                 base.rgb() | 0xff000000u);
    }

    void theMainWindowAppearsQuicklyAfterTheSplash() {
        // Reported, not asserted: from the splash timer's handler to the window on screen.
        Harness h;
        QElapsedTimer timer;
        timer.start();
        MainWindowLoad(h.editor);
        h.window.ShowAsPlaced();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // nsecsElapsed divided by 1e6 gives milliseconds with a fraction. The time is only
        // printed.
        qInfo("main window shown %.1f ms after the splash timer fired",
              static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
};

// QTEST_MAIN makes the QApplication and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
