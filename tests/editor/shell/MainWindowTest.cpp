#include <QMdiArea>
#include <QTest>

#include "editor/shell/MainWindow.h"

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void opensAsAnEmptyMultipleDocumentFrameCaptionedDrawvane() {
        qv::editor::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Drawvane"));
        QVERIFY(window.DocumentArea() != nullptr);
        QCOMPARE(window.centralWidget(), window.DocumentArea());
        QVERIFY(window.DocumentArea()->subWindowList().isEmpty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
