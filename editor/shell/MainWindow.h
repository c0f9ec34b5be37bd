#pragma once

#include <QMainWindow>

class QMdiArea;

namespace qv::editor {

// The editor's multiple-document frame.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    QMdiArea* DocumentArea() const { return documentArea_; }

  private:
    QMdiArea* documentArea_;
};

}  // namespace qv::editor
