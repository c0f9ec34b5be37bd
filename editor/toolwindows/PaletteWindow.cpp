#include "editor/toolwindows/PaletteWindow.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "common/Units.h"
#include "common/ui/QtColours.h"
#include "common/ui/WordImages.h"
#include "editor/canvas/Geometry.h"
#include "editor/toolwindows/Arrangement.h"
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
        if (colour_.alpha() != 255) ui::PaintCheckerboard(p, r, std::max(2, r.width() / 4));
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

// A drawing colour's alpha, which never takes the keyboard (that stays with the canvas, as with
// every tool window): the wheel steps it, by 16 with Shift, and a click asks for its value.
class AlphaField : public QFrame {
  public:
    AlphaField(QWidget* parent, QString what) : QFrame(parent), what_(std::move(what)) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(what_ + ": 0 transparent to 255 opaque. Wheel or click to change.");
    }
    void SetValue(int value) {
        value_ = value;
        update();
    }
    int Value() const { return value_; }
    std::function<void(int value)> changed;
    std::function<void(const std::string& text)> typed;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignCenter, QString::number(value_));
    }
    void wheelEvent(QWheelEvent* event) override {
        wheel_ += event->angleDelta().y();
        const int steps = wheel_ / 120;
        wheel_ -= steps * 120;
        const int step = event->modifiers() & Qt::ShiftModifier ? 16 : 1;
        if (steps != 0 && changed) changed(std::clamp(value_ + steps * step, 0, 255));
        event->accept();
    }
    // The text as typed goes to the editor, which refuses what is no alpha (a spin box would
    // silently read 300 as 30).
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        bool ok = false;
        const QString text =
            QInputDialog::getText(window(), "Alpha", what_ + " (0 to 255):", QLineEdit::Normal,
                                  QString::number(value_), &ok);
        if (ok && typed) typed(text.toStdString());
    }

  private:
    QString what_;
    int value_ = 255;
    int wheel_ = 0;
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
    const auto addField = [&](const char* name, const char* what, int top, int button) {
        auto* field = new AlphaField(contents, what);
        field->setObjectName(name);
        field->setGeometry(left, top, width, height);
        field->changed = [this, button](int value) {
            if (editor_ != nullptr) SetDrawingAlpha(*editor_, button, value);
        };
        field->typed = [this, button](const std::string& text) {
            if (editor_ != nullptr) TypeDrawingAlpha(*editor_, button, text);
        };
        return field;
    };
    // Each level with its colour box: the background's above, the foreground's below.
    backgroundAlpha_ = addField("BckAlpha", "Background alpha", Px(30), kRightButton);
    foregroundAlpha_ = addField("ForAlpha", "Foreground alpha", Px(735 - 30) - height, kLeftButton);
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
    foregroundAlpha_->SetValue(foreground);
    backgroundAlpha_->SetValue(background);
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
        foreground.setAlpha(foregroundAlpha_->Value());
        background.setAlpha(backgroundAlpha_->Value());
    }
    foreground_->SetColour(foreground);
    background_->SetColour(background);
}

}  // namespace qv::editor
