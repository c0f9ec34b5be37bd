#include "editor/toolwindows/PaletteWindow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>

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

int ButtonOf(const QMouseEvent* event) {
    return event->button() == Qt::LeftButton    ? kLeftButton
           : event->button() == Qt::RightButton ? kRightButton
                                                : kMiddleButton;
}

}  // namespace

// A colour with a raised bevel: the swatches, the transparent swatch and the two colour boxes.
// A colour not opaque shows over the light checkerboard the canvas shows transparency on.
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
        if (colour_.alpha() != 255) {
            const int check = std::max(2, r.width() / 4);
            for (int y = 0; y < r.height(); y += check) {
                for (int x = 0; x < r.width(); x += check)
                    p.fillRect(x, y, check, check,
                               ((x + y) / check) % 2 != 0 ? QColor(204, 204, 204) : Qt::white);
            }
        }
        p.fillRect(r,
                   isEnabled() ? colour_ : palette().color(QPalette::Disabled, QPalette::Button));
        p.setPen(Qt::white);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(QColor(128, 128, 128));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (clicked) clicked(ButtonOf(event));
    }

  private:
    QColor colour_ = Qt::black;
};

PaletteWindow::PaletteWindow(QMdiArea* area) : ToolWindowOf(area, "DVpalette") {
    setWindowTitle("Palette");
    auto* contents = new QWidget;
    contents->setFixedSize(Px(kPaletteWidth + kPaletteAlphaColumnWidth), Px(kPaletteHeight));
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
    BuildAlphaSettings(contents);
    FitContents(contents);
}

void PaletteWindow::BuildAlphaSettings(QWidget* contents) {
    // The transparent swatch in the corner the colour boxes leave free, and a column of the two
    // alpha settings, each level with its box, between the boxes and the swatches.
    transparent_ = new ColourBox(contents, Px(210));
    transparent_->setObjectName("SelPalTransparent");
    transparent_->setToolTip("Transparent");
    transparent_->SetColour(Qt::transparent);
    transparent_->move(Px(15), Px(735 - 225));
    transparent_->clicked = [this](int button) {
        if (editor_ != nullptr) PaletteTransparentClick(*editor_, button);
    };
    const int left = Px(795) + Px(30), width = Px(kPaletteAlphaColumnWidth) - Px(60);
    const int height = Px(315);
    const auto addSpin = [&](const char* name, const char* tip, int top, int button) {
        auto* spin = new QSpinBox(contents);
        spin->setObjectName(name);
        spin->setToolTip(tip);
        spin->setRange(0, 255);
        spin->setValue(255);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignCenter);
        spin->setGeometry(left, top, width, height);
        QObject::connect(spin, &QSpinBox::valueChanged, this, [this, button](int value) {
            if (editor_ != nullptr) SetDrawingAlpha(*editor_, button, value);
        });
        return spin;
    };
    backgroundAlpha_ =
        addSpin("BckAlpha", "Background alpha: 0 transparent to 255 opaque", Px(30), kRightButton);
    foregroundAlpha_ = addSpin("ForAlpha", "Foreground alpha: 0 transparent to 255 opaque",
                               Px(735 - 30) - height, kLeftButton);
}

void PaletteWindow::Attach(Editor* editor) {
    editor_ = editor;
    SetUnload([this] {
        if (editor_ != nullptr) PaletteUnload(*editor_);
    });
}

void PaletteWindow::ShowColours(ColourNumber foreground, ColourNumber background) {
    const ui::QtSystemColours system;
    foregroundColour_ = ToQColor(ResolveColour(foreground, system));
    backgroundColour_ = ToQColor(ResolveColour(background, system));
    ShowBoxes();
}

void PaletteWindow::ShowAlpha(int foreground, int background) {
    for (auto [spin, value] :
         {std::pair{foregroundAlpha_, foreground}, {backgroundAlpha_, background}}) {
        const QSignalBlocker quiet(spin);
        spin->setValue(value);
    }
    ShowBoxes();
}

void PaletteWindow::EnableAlpha(bool enabled) {
    alphaEnabled_ = enabled;
    for (QWidget* widget :
         {static_cast<QWidget*>(transparent_), static_cast<QWidget*>(foregroundAlpha_),
          static_cast<QWidget*>(backgroundAlpha_)})
        widget->setEnabled(enabled);
    ShowBoxes();
}

void PaletteWindow::ShowBoxes() {
    // Classic documents draw opaque: the boxes show what the tools will write.
    QColor foreground = foregroundColour_, background = backgroundColour_;
    if (alphaEnabled_) {
        foreground.setAlpha(foregroundAlpha_->value());
        background.setAlpha(backgroundAlpha_->value());
    }
    foreground_->SetColour(foreground);
    background_->SetColour(background);
}

}  // namespace qv::editor
