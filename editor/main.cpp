#include <QApplication>

#include "editor/shell/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    qv::editor::MainWindow window;
    window.show();
    return app.exec();
}
