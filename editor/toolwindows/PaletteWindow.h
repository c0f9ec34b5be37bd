#pragma once

#include "editor/core/Editor.h"
#include "editor/toolwindows/ToolWindowView.h"

namespace qv::editor {

class AlphaField;
class ColourBox;

// DVpalette: the 48 swatches and the foreground and background colour boxes, and under them the
// transparent swatch and each drawing colour's alpha. Clicks and changes go to the core; the
// boxes show the colours the core holds.
class PaletteWindow : public ToolWindowOf<PaletteWindowPort> {
  public:
    explicit PaletteWindow(QMdiArea* area);
    void Attach(Editor* editor);

    void ShowColours(ColourNumber foreground, ColourNumber background) override;
    void ShowAlpha(int foreground, int background) override;
    void EnableAlpha(bool enabled) override;

  private:
    void BuildAlphaSettings(QWidget* contents);
    void ShowBoxes();

    Editor* editor_ = nullptr;
    ColourBox* foreground_;
    ColourBox* background_;
    ColourBox* transparent_ = nullptr;
    AlphaField* foregroundAlpha_ = nullptr;
    AlphaField* backgroundAlpha_ = nullptr;
    QColor foregroundColour_ = Qt::black, backgroundColour_ = Qt::black;
    bool alphaEnabled_ = false;
};

}  // namespace qv::editor
