#pragma once

#include <QDialog>
#include <optional>

#include "editor/core/Ports.h"

class QComboBox;
class QLineEdit;

namespace qv::editor {

// The Icon menu's windows.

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

// Entry Format: the formats an entry can take, the current one chosen; the depth chosen (0 for
// PNG), or nothing when cancelled.
std::optional<int> EntryFormatWindow(QWidget* parent, int bits, bool png);
// The question before an entry takes another format: the text, the entry now and in the format,
// Yes (the default) or No; true for Yes.
bool EntryFormatQuestion(QWidget* parent, const std::string& text, const raster::Bitmap& before,
                         const raster::Bitmap& after);

// Add Size: the size typed, the entry remade from the current one (the default) or blank.
class AddSizeWindow : public QDialog {
  public:
    explicit AddSizeWindow(QWidget* parent);
    std::optional<AddSizeRequest> Ask();

  private:
    QLineEdit* size_;
    QComboBox* content_;
};

}  // namespace qv::editor
