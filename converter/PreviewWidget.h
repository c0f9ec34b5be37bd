#pragma once

#include <QWidget>

#include "converter/Converter.h"

namespace qv::converter {

// Pic_Prev: 34 x 34 pixels, the core's preview at its top-left corner inside a flat one-pixel
// border, or without the border on the background of the window colour.
class PreviewWidget : public QWidget {
  public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    void Attach(const Converter* converter) { converter_ = converter; }
    void SetBorder(int style);
    int Border() const { return border_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const Converter* converter_ = nullptr;
    int border_ = 1;
};

}  // namespace qv::converter
