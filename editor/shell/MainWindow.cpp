#include "editor/shell/MainWindow.h"

#include <QMdiArea>

namespace qv::editor {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), documentArea_(new QMdiArea(this)) {
    setObjectName("Drawvane");
    setWindowTitle("Drawvane");
    documentArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    documentArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(documentArea_);
}

}  // namespace qv::editor
