#pragma once

#include <QMainWindow>
#include <map>
#include <utility>

#include "converter/Converter.h"
#include "converter/Menus.h"
#include "converter/Ports.h"

class QMdiArea;
class QPushButton;

namespace qv::converter {

class PreviewWidget;

// Morphell: the multiple-document frame with the picture area, the button bar on the right with
// the preview and the logo, and the menus. A thin view: clicks go to the core by menu and index
// or by button, and the core places the window and sets the preview's border through the port.
class MainWindow : public QMainWindow, public MainWindowPort {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Connects the window to the core that its clicks reach.
    void Attach(Converter* converter);
    // Shows the window in the state the last SetPlacement asked for.
    void ShowAsPlaced();

    QMdiArea* PictureArea() const { return pictureArea_; }
    PreviewWidget* Preview() const { return preview_; }
    QAction* Item(Menu menu, int index) const;

    void SetPlacement(const WindowPlacement& placement) override;
    WindowPlacement Placement() const override;
    void SetPreviewBorder(int style) override;
    void UseTodaysShortcuts(bool today) override;
    int PreviewBorder() const override;
    void RepaintPreview() override;
    void Close() override;
    void SetBusy(bool busy) override;
    std::optional<std::size_t> ChooseIconEntry(const std::vector<std::string>& entries,
                                               std::size_t selected) override;

  signals:
    // The window closed for good (its unload ran).
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildMenus();
    QWidget* BuildButtons();
    void AddItem(QMenu* menu, Menu id, int index, const QString& caption);
    QPushButton* AddButton(QWidget* bar, const char* name, const QString& caption, int top);

    Converter* converter_ = nullptr;
    QMdiArea* pictureArea_;
    PreviewWidget* preview_ = nullptr;
    QPushButton* exit_ = nullptr;
    std::map<std::pair<Menu, int>, QAction*> items_;
    int placedState_ = 0;
    bool unloaded_ = false;
};

}  // namespace qv::converter
