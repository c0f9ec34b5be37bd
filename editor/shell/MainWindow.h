#pragma once

#include <QLabel>
#include <QMainWindow>
#include <map>
#include <utility>

#include "editor/core/Editor.h"
#include "editor/core/Ports.h"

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
    QAction* Item(MenuItem item) const;
    QAction* Button(ToolButton button) const;
    QLabel* MouseX() const { return mouseX_; }
    QLabel* MouseY() const { return mouseY_; }
    QLabel* MouseAlpha() const { return mouseAlpha_; }
    QString StatusText(int panel) const { return status_[panel - 1]->text(); }

    void SetItemEnabled(MenuItem item, bool enabled) override;
    bool ItemEnabled(MenuItem item) const override;
    void SetItemChecked(MenuItem item, bool checked) override;
    void SetItemVisible(MenuItem item, bool visible) override;
    void SetItemCaption(MenuItem item, const std::string& caption) override;
    void SetToolButtonEnabled(ToolButton button, bool enabled) override;
    void UseTodaysShortcuts(bool today) override;
    void ShowBar(bool shown) override;
    void ShowPixelPosition(const std::string& x, const std::string& y,
                           const std::string& alpha) override;
    void SetStatusText(const std::string& text) override;
    void SetPlacement(const WindowPlacement& placement) override;
    WindowPlacement Placement() const override;
    void Show() override;
    void Close() override;
    void SetBusy(bool busy) override;
    std::optional<IconSetRequest> AskIconSet() override;
    std::optional<AddSizeRequest> AskAddSize() override;
    std::optional<int> AskEntryFormat(int bits, bool png) override;
    bool ConfirmEntryFormat(const std::string& text, const raster::Bitmap& before,
                            const raster::Bitmap& after) override;

  signals:
    // The window closed for good (the core allowed it).
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dropped on the window open as File > Open opens them, each with its own checks and
    // messages.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void BuildMenus();
    void BuildBar();
    void BuildStatusBar();
    QAction* AddItem(QMenu* menu, MenuItem id, const QString& caption, bool checkable = false);
    void Dispatch(MenuItem item);
    // After a menu or a dialog, the keyboard goes back to the active document's canvas, unless
    // it is in a document or tool window already. Done once the events pending have run.
    void FocusActiveDocumentLater();
    void FocusActiveDocument();

    Editor* editor_ = nullptr;
    QMdiArea* documentArea_;
    QToolBar* barHolder_ = nullptr;
    QLabel* mouseX_ = nullptr;
    QLabel* mouseY_ = nullptr;
    QLabel* alphaCaption_ = nullptr;
    QLabel* mouseAlpha_ = nullptr;
    QLabel* status_[3] = {};
    std::map<MenuItem, QAction*> items_;
    std::map<ToolButton, QAction*> buttons_;
    int placedState_ = 0;
};

}  // namespace qv::editor
