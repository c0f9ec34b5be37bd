#pragma once

#include <QDialog>
#include <optional>

#include "editor/core/Ports.h"

class QComboBox;
class QLineEdit;

namespace qv::editor {

// New Icon Set: a preset (Windows application, the default; Favicon; Cursor) or Custom sizes
// typed with the kind, accepted with Return.
class IconSetWindow : public QDialog {
  public:
    explicit IconSetWindow(QWidget* parent);
    // Shows the window modally: what was chosen, or nothing when cancelled.
    std::optional<IconSetRequest> Ask();

  private:
    void PresetChosen(int preset);

    QComboBox* preset_;
    QLineEdit* sizes_;
    QComboBox* kind_;
};

}  // namespace qv::editor
