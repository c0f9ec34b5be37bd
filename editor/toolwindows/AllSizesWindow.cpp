#include "editor/toolwindows/AllSizesWindow.h"

#include <QMdiArea>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include "common/Units.h"
#include "common/ui/DevicePixels.h"
#include "editor/toolwindows/AllSizes.h"

namespace qv::editor {

namespace {

constexpr int kGap = 8;
// Entries larger than this a side (PNG entries reach 1024) are shown fitted into it.
constexpr int kLargestShown = 256;
const QColor kLight(255, 255, 255), kDark(40, 40, 40);
constexpr const char* kNothingShown = "The sizes of a modern icon show here.";

}  // namespace

// The pictures: one column for each entry in file order, its pixels one for one in the screen's
// own pixels over white above and over near black below.
class EntryPictures : public QWidget {
  public:
    void Show(const IconDocument* document) {
        pictures_.clear();
        current_ = -1;
        if (document != nullptr) {
            const double ratio = devicePixelRatioF();
            for (const picture::IconFileEntry& entry : document->file.entries) {
                const picture::RgbaImage& pixels = entry.pixels;
                QImage image;
                if (pixels.Width() > 0 && pixels.Height() > 0) {
                    image = QImage(reinterpret_cast<const uchar*>(pixels.Data()), pixels.Width(),
                                   pixels.Height(), pixels.Width() * 4, QImage::Format_ARGB32)
                                .copy();
                    if (image.width() > kLargestShown || image.height() > kLargestShown)
                        image = image.scaled(kLargestShown, kLargestShown, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
                } else {
                    // Damaged: its directory's size, left empty.
                    image =
                        QImage(std::clamp(entry.width, 1, kLargestShown),
                               std::clamp(entry.height, 1, kLargestShown), QImage::Format_ARGB32);
                    image.fill(Qt::transparent);
                }
                image.setDevicePixelRatio(ratio);
                pictures_.push_back(image);
            }
            current_ = document->current;
        }
        const QSize size = Needed();
        if (size != this->size()) setFixedSize(size);
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int row = RowHeight();
        p.fillRect(0, 0, width(), kGap + row + kGap / 2, kLight);
        p.fillRect(0, kGap + row + kGap / 2, width(), height(), kDark);
        if (pictures_.empty()) {
            p.setPen(Qt::black);
            p.drawText(QRect(0, 0, width(), kGap + row), Qt::AlignCenter, kNothingShown);
            return;
        }
        int x = kGap;
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            const QImage& image = pictures_[i];
            const QSizeF shown = image.deviceIndependentSize();
            const int w = static_cast<int>(std::ceil(shown.width()));
            const int h = static_cast<int>(std::ceil(shown.height()));
            for (int top : {kGap, 2 * kGap + row}) {
                const int y = top + (row - h) / 2;
                if (static_cast<int>(i) == current_) {
                    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
                    p.drawRect(QRect(x - 3, y - 3, w + 5, h + 5));
                }
                p.drawImage(ui::DeviceAligned(p, QPointF(x, y)), image);
            }
            x += w + kGap;
        }
    }

  private:
    int RowHeight() const {
        int row = 32;
        for (const QImage& image : pictures_)
            row =
                std::max(row, static_cast<int>(std::ceil(image.deviceIndependentSize().height())));
        return row;
    }
    QSize Needed() const {
        int width = kGap;
        for (const QImage& image : pictures_)
            width += static_cast<int>(std::ceil(image.deviceIndependentSize().width())) + kGap;
        if (pictures_.empty()) width = fontMetrics().horizontalAdvance(kNothingShown) + 2 * kGap;
        return {width, 3 * kGap + 2 * RowHeight()};
    }

    std::vector<QImage> pictures_;
    int current_ = -1;
};

AllSizesWindow::AllSizesWindow(QMdiArea* area)
    : ToolWindowOf(area, "DVallsizes"), scroll_(new QScrollArea), pictures_(new EntryPictures) {
    setWindowTitle("All Sizes");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(pictures_);
    pictures_->Show(nullptr);
    setWidget(scroll_);
    scroll_->setFixedSize(pictures_->size());
    adjustSize();
    frame_ = size() - scroll_->size();
    setFixedSize(size());
}

void AllSizesWindow::Attach(Editor* editor) {
    editor_ = editor;
    SetUnload([this] {
        if (editor_ != nullptr) AllSizesUnload(*editor_);
    });
}

void AllSizesWindow::ShowEntries(const IconDocument* document) {
    pictures_->Show(document);
    FitRoom();
}

void AllSizesWindow::Place(const ToolWindowPlace& place) {
    const QRect room = FreeRoom({TwipsToPixels(place.left), TwipsToPixels(place.top)});
    room_ = room.size();
    FitRoom();
    PlaceAt({PixelsToTwips(room.top()), PixelsToTwips(room.left())});
}

QRect AllSizesWindow::FreeRoom(QPoint at) const {
    const QRect area = mdiArea()->viewport()->rect();
    std::vector<QRect> others;
    for (QMdiSubWindow* window : mdiArea()->subWindowList()) {
        if (window != this && window->isVisible() && dynamic_cast<ToolWindowView*>(window))
            others.push_back(window->geometry());
    }
    at = {std::clamp(at.x(), 0, std::max(area.width() - 1, 0)),
          std::clamp(at.y(), 0, std::max(area.height() - 1, 0))};
    // Past any window that covers the place, rightwards.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& other : others) {
            if (other.contains(at)) {
                at.setX(other.right() + 1);
                moved = true;
            }
        }
    }
    // Two rooms: as wide as the windows to the right allow, then as tall as the ones below allow
    // over that width; or as tall first, then as wide. The one that shows more of the pictures.
    const auto rightOf = [&](int bottom) {
        int right = area.right() + 1;
        for (const QRect& other : others) {
            if (other.left() >= at.x() && other.top() < bottom && other.bottom() >= at.y())
                right = std::min(right, other.left());
        }
        return right;
    };
    const auto bottomOf = [&](int right) {
        int bottom = area.bottom() + 1;
        for (const QRect& other : others) {
            if (other.top() > at.y() && other.left() < right && other.right() >= at.x())
                bottom = std::min(bottom, other.top());
        }
        return bottom;
    };
    const int widthFirstRight = rightOf(area.bottom() + 1);
    const QRect widthFirst(at, QPoint(widthFirstRight - 1, bottomOf(widthFirstRight) - 1));
    const int heightFirstBottom = bottomOf(area.right() + 1);
    const QRect heightFirst(at, QPoint(rightOf(heightFirstBottom) - 1, heightFirstBottom - 1));
    const QSize wanted = pictures_->size() + frame_;
    const auto shown = [&](const QRect& room) {
        const QSize size = wanted.boundedTo(room.size());
        return size.width() * size.height();
    };
    return shown(heightFirst) > shown(widthFirst) ? heightFirst : widthFirst;
}

void AllSizesWindow::FitRoom() {
    if (room_.isEmpty()) room_ = mdiArea()->viewport()->size();
    // The pictures' size, or less with the scroll bars it then needs.
    const QSize wanted = pictures_->size() + frame_;
    QSize size = wanted.boundedTo(room_).expandedTo(QSize(64, 64) + frame_);
    scroll_->setFixedSize(size - frame_);
    setFixedSize(size);
}

}  // namespace qv::editor
