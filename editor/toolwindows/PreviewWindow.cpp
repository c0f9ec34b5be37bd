/*
 * Builds the preview tool window's widgets and carries out the core's requests on them. The
 * constructor lays out three raised, captioned panels holding two PreviewPicture boxes, the zoom
 * label and the zoom scroll bar, all sized from twips. The core sets the window's width and height
 * in twips, shows and moves the panels, and hands over the pictures and the zoom value. Only the
 * scroll bar's own moves flow back, to ZoomScrollChanged, and only once Attach has given the
 * window an editor. Values the core sets on the bar are written with its signals blocked, so they
 * do not come back as user moves.
 */
#include "editor/toolwindows/PreviewWindow.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <optional>

#include "common/Units.h"
#include "common/picture/Fit.h"
#include "common/ui/DevicePixels.h"
#include "common/ui/WordImages.h"
#include "editor/toolwindows/Arrangement.h"
#include "editor/toolwindows/Preview.h"

namespace qv::editor {

namespace {

int Px(int twips) {
    return TwipsToPixels(twips);
}

// The designed frame around the panels: what the window's twips add to its contents.
constexpr int kFrameWidth = 90, kFrameHeight = 330;

QColor LightGrey() {
    return {192, 192, 192};
}

int PanelIndex(PreviewPanel panel) {
    return static_cast<int>(panel);
}

}  // namespace

// A preview picture: the icon's 32 x 32 pixels one for one in the screen's own pixels, on the
// window colour, with or without a single-line border.
class PreviewPicture : public QWidget {
  public:
    explicit PreviewPicture(QWidget* parent) : QWidget(parent) { setFixedSize(Px(510), Px(510)); }
    // A null image clears the picture. A new image also zeroes shownRoom_, so the next paint
    // rebuilds the fitted copy.
    void Show(const raster::Bitmap* image) {
        if (image == nullptr) {
            words_.reset();
        } else {
            // The top byte is a modern entry's alpha (255 in a classic document).
            words_ = *image;
            shownRoom_ = 0;
        }
        update();
    }
    void SetBorder(int style) {
        border_ = style;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        if (border_ != 0) {
            p.setPen(Qt::black);
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (!words_) return;
        // An entry larger than the panel is shown fitted into it, averaged in linear light as
        // the suite fits every picture.
        const int room = static_cast<int>((width() - 2) * devicePixelRatioF());
        // The fitted copy is cached and rebuilt only for a new image or a changed room, such as
        // after a move to a screen with another ratio.
        if (shownRoom_ != room) {
            shownRoom_ = room;
            shown_ =
                words_->Width() > room || words_->Height() > room
                    ? ui::WordsImage(
                          picture::Fit(raster::RgbaImage(raster::Bitmap(*words_)), room).Words())
                          .copy()
                    : ui::WordsImage(*words_).copy();
        }
        QImage shown = shown_;
        // Giving the image the widget's ratio makes one image pixel one device pixel. Drawing at
        // (1, 1), aligned to device pixels, keeps it inside the border.
        shown.setDevicePixelRatio(devicePixelRatioF());
        p.drawImage(ui::DeviceAligned(p, QPointF(1, 1)), shown);
    }

  private:
    std::optional<raster::Bitmap> words_;
    QImage shown_;  // words_ as shown in a panel of shownRoom_ device pixels
    int shownRoom_ = 0;
    // A nonzero value draws the border. SetPictureBorder passes the core's style through to it.
    int border_ = 1;
};

PreviewWindow::PreviewWindow(QMdiArea* area)
    : ToolWindowOf(area, "DVpreview"), contents_(new QWidget) {
    setWindowTitle("");
    contents_->setAutoFillBackground(true);
    QPalette grey = contents_->palette();
    grey.setColor(QPalette::Window, LightGrey());
    contents_->setPalette(grey);
    const char* captions[] = {"Preview:", "Undo to:", "Zoom:"};
    const char* names[] = {"PrevPanel", "UndoPanel", "ZoomPanel"};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QFrame(contents_);
        panel->setObjectName(names[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        // The panels start 840 twips apart but are 855 tall, so neighbours overlap by 15 twips
        // until StackPreviewPanels moves them.
        panel->setGeometry(0, Px(840 * i), Px(kPreviewPanelWidth), Px(855));
        auto* caption = new QLabel(captions[i], panel);
        QPalette blue = caption->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        caption->setPalette(blue);
        caption->setAlignment(Qt::AlignHCenter);
        // The caption stays inside the panel's 1-pixel frame.
        caption->setGeometry(1, 1, panel->width() - 2, Px(225));
        panels_[i] = panel;
    }
    iconPicture_ = new PreviewPicture(panels_[0]);
    iconPicture_->setObjectName("Pic_Prev");
    iconPicture_->move(Px(120), Px(240));
    undoPicture_ = new PreviewPicture(panels_[1]);
    undoPicture_->setObjectName("Pic_Undo");
    undoPicture_->move(Px(120), Px(240));
    zoomLabel_ = new QLabel(panels_[2]);
    zoomLabel_->setObjectName("PrtZoom");
    zoomLabel_->setFrameShape(QFrame::Box);
    zoomLabel_->setAlignment(Qt::AlignCenter);
    zoomLabel_->setGeometry(Px(90), Px(360), Px(420), Px(255));
    // Only its arrows work: each click moves one step, up magnifies. Tab reaches it and its
    // arrow keys then zoom; a click leaves the keyboard with the document.
    zoomScroll_ = new QScrollBar(Qt::Vertical, panels_[2]);
    zoomScroll_->setObjectName("ZoomScroll");
    zoomScroll_->setRange(kZoomScrollMin, kZoomScrollMax);
    zoomScroll_->setSingleStep(kZoomScrollStep);
    // Making the page step equal to the single step means a click in the track also moves just one
    // step.
    zoomScroll_->setPageStep(kZoomScrollStep);
    zoomScroll_->setFocusPolicy(Qt::TabFocus);
    zoomScroll_->setGeometry(Px(540), Px(270), Px(195), Px(465));
    connect(zoomScroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // Moves made before Attach are ignored.
        if (editor_ != nullptr) ZoomScrollChanged(*editor_, value);
    });
    setWidget(contents_);
    Resize();
}

void PreviewWindow::Attach(Editor* editor) {
    editor_ = editor;
    SetUnload([this] {
        // PreviewUnload keeps the window's place and clears every panel flag.
        if (editor_ != nullptr) PreviewUnload(*editor_);
    });
}

void PreviewWindow::Resize() {
    // The contents get the twips less the frame. The size limits are lifted so adjustSize can size
    // the window freely, then fixed again so the user cannot resize it.
    contents_->setFixedSize(Px(widthTwips_ - kFrameWidth), Px(heightTwips_ - kFrameHeight));
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
}

void PreviewWindow::SetWidth(int twips) {
    widthTwips_ = twips;
    Resize();
}

void PreviewWindow::SetHeight(int twips) {
    heightTwips_ = twips;
    Resize();
}

void PreviewWindow::SetPanelShown(PreviewPanel panel, bool shown) {
    panels_[PanelIndex(panel)]->setVisible(shown);
}

void PreviewWindow::SetPanelTop(PreviewPanel panel, int top) {
    panels_[PanelIndex(panel)]->move(0, Px(top));
    // Puts the zoom label above its siblings in the zoom panel, such as the scroll bar.
    zoomLabel_->raise();
}

void PreviewWindow::ShowIconPreview(const raster::Bitmap& image) {
    iconPicture_->Show(&image);
}

void PreviewWindow::ShowUndoPreview(const raster::Bitmap* image) {
    undoPicture_->Show(image);
}

void PreviewWindow::SetPictureBorder(int style) {
    iconPicture_->SetBorder(style);
    undoPicture_->SetBorder(style);
}

void PreviewWindow::SetZoomValue(int value) {
    // Blocking the signal keeps a value set by the core from calling ZoomScrollChanged back.
    const QSignalBlocker quiet(zoomScroll_);
    zoomScroll_->setValue(value);
}

void PreviewWindow::SetZoomMinimum(int value) {
    // setMinimum raises the value when it lies below the new minimum, and blocking keeps that
    // change from reaching the core too.
    const QSignalBlocker quiet(zoomScroll_);
    zoomScroll_->setMinimum(value);
}

void PreviewWindow::SetZoomLabel(const std::string& text) {
    zoomLabel_->setText(QString::fromStdString(text));
}

}  // namespace qv::editor
