#pragma once

#include <QLabel>
#include <QMainWindow>
#include <map>
#include <utility>

#include "editor/shell/Editor.h"
#include "editor/shell/Ports.h"

class QMdiArea;
class QToolBar;

namespace qv::editor {

// The editor's multiple-document frame: menus, the bar with the toolbar and the X= and Y=
// labels, the status bar. A thin view: clicks go to the core by menu and index, and the core
// sets every enabled state, check mark and caption through the port.
class MainWindow : public QMainWindow, public MainWindowPort {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Connects the window to the core that its clicks reach.
    void Attach(Editor* editor) { editor_ = editor; }
    // Shows the window in the state the last SetPlacement asked for.
    void ShowAsPlaced();

    QMdiArea* DocumentArea() const { return documentArea_; }
    QAction* Item(Menu menu, int index) const;
    QAction* ToolButton(int button) const;
    QLabel* MouseX() const { return mouseX_; }
    QLabel* MouseY() const { return mouseY_; }
    QString StatusText(int panel) const { return status_[panel - 1]->text(); }

    void SetItemEnabled(Menu menu, int index, bool enabled) override;
    bool ItemEnabled(Menu menu, int index) const override;
    void SetItemChecked(Menu menu, int index, bool checked) override;
    bool ItemChecked(Menu menu, int index) const override;
    void SetItemVisible(Menu menu, int index, bool visible) override;
    void SetItemCaption(Menu menu, int index, const std::string& caption) override;
    void SetToolButtonEnabled(int button, bool enabled) override;
    void ShowBar(bool shown) override;
    void SetStatusText(const std::string& text) override;
    void SetPlacement(const WindowPlacement& placement) override;
    WindowPlacement Placement() const override;
    void Close() override;
    void SetBusy(bool busy) override;

  signals:
    // The window closed for good (the core allowed it).
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildMenus();
    void BuildBar();
    void BuildStatusBar();
    QAction* AddItem(QMenu* menu, Menu id, int index, const QString& caption,
                     const QString& shortcut = {}, bool checkable = false);
    void Dispatch(Menu menu, int index);

    Editor* editor_ = nullptr;
    QMdiArea* documentArea_;
    QToolBar* barHolder_ = nullptr;
    QLabel* mouseX_ = nullptr;
    QLabel* mouseY_ = nullptr;
    QLabel* status_[3] = {};
    std::map<std::pair<Menu, int>, QAction*> items_;
    std::map<int, QAction*> buttons_;
    int placedState_ = 0;
};

}  // namespace qv::editor
