#include "editor/toolwindows/PaletteWindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/Units.h"
#include "common/ui/QtColours.h"
#include "editor/canvas/Geometry.h"
#include "editor/toolwindows/Palette.h"

namespace qv::editor {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips);
}

QColor ToQColor(raster::Pixel pixel) {
    return QColor::fromRgb(pixel);
}

}  // namespace

// A solid colour with a raised bevel: the swatches and the two colour boxes.
class ColourBox : public QWidget {
  public:
    ColourBox(QWidget* parent, int side) : QWidget(parent) { setFixedSize(side, side); }
    void SetColour(const QColor& colour) {
        colour_ = colour;
        update();
    }
    std::function<void(int button)> clicked;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, colour_);
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!clicked) return;
        const int button = event->button() == Qt::LeftButton    ? kLeftButton
                           : event->button() == Qt::RightButton ? kRightButton
                                                                : kMiddleButton;
        clicked(button);
    }

  private:
    QColor colour_ = Qt::black;
};

PaletteWindow::PaletteWindow(QMdiArea* area) : ToolWindowOf(area, "DVpalette") {
    setWindowTitle("Palette");
    auto* contents = new QWidget;
    contents->setFixedSize(Px(kPaletteWidth), Px(kPaletteHeight));
    // PicPalette: docked right, light grey behind the swatches, which overlap by a pixel.
    auto* swatchArea = new QWidget(contents);
    swatchArea->setAutoFillBackground(true);
    QPalette grey = swatchArea->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    swatchArea->setPalette(grey);
    const int areaWidth = Px(3855);
    swatchArea->setGeometry(contents->width() - areaWidth, 0, areaWidth, Px(735));
    for (const Swatch& swatch : Swatches()) {
        auto* box = new ColourBox(swatchArea, Px(255));
        box->setObjectName(QString("SelPal%1").arg(swatch.index));
        box->move(Px(240 * (swatch.column - 1)), Px(240 * (swatch.row - 1)));
        box->SetColour(ToQColor(ResolveColour(swatch.colour, ui::QtSystemColours())));
        const int index = swatch.index;
        box->clicked = [this, index](int button) {
            if (editor_ != nullptr) PaletteSwatchClick(*editor_, index, button);
        };
    }
    background_ = new ColourBox(contents, Px(375));
    background_->setObjectName("BckCol");
    background_->move(Px(80), Px(80));
    foreground_ = new ColourBox(contents, Px(375));
    foreground_->setObjectName("ForCol");
    foreground_->move(Px(240), Px(240));  // in front where the two overlap
    FitContents(contents);
}

void PaletteWindow::Attach(Editor* editor) {
    editor_ = editor;
    SetUnload([this] {
        if (editor_ != nullptr) PaletteUnload(*editor_);
    });
}

void PaletteWindow::ShowColours(ColourNumber foreground, ColourNumber background) {
    const ui::QtSystemColours system;
    foreground_->SetColour(ToQColor(ResolveColour(foreground, system)));
    background_->SetColour(ToQColor(ResolveColour(background, system)));
}

}  // namespace qv::editor
