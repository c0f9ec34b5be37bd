#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <optional>
#include <vector>

#include "editor/core/Ports.h"

class QMdiArea;

namespace qv::editor {

// A tool window inside the main window's document area: fixed size, a close box only, kept
// (hidden) while closed so that it reopens where it was. Closing it, by its close box or by
// the core, runs its unload in the core.
class ToolWindowView : public QMdiSubWindow {
  public:
    ToolWindowView(QMdiArea* area, const QString& name);
    void SetUnload(std::function<void()> unload) { unload_ = std::move(unload); }

    void OpenWindow();
    void CloseWindow();
    void PlaceAt(const ToolWindowPlace& place);
    ToolWindowPlace PlaceNow() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Fixes the window's size to its contents.
    void FitContents(QWidget* contents);
    // Where the other tool windows shown stand in the area.
    std::vector<QRect> OthersShown() const;

  private:
    void ApplyPlace();
    QPoint BesideOthers(QPoint place) const;

    QMdiArea* area_;
    std::optional<ToolWindowPlace> requested_;
    std::function<void()> unload_;
};

// A tool window as its port: opening, closing and places go to the view above.
template <class Port>
class ToolWindowOf : public ToolWindowView, public Port {
  public:
    ToolWindowOf(QMdiArea* area, const QString& name) : ToolWindowView(area, name) {}

    void Open() override { OpenWindow(); }
    void Close() override { CloseWindow(); }
    void Place(const ToolWindowPlace& place) override { PlaceAt(place); }
    ToolWindowPlace Place() const override { return PlaceNow(); }
};

}  // namespace qv::editor
