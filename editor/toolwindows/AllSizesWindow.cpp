#include "editor/toolwindows/AllSizesWindow.h"

#include <QMdiArea>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include "common/Units.h"
#include "common/ui/DevicePixels.h"
#include "common/ui/WordImages.h"
#include "editor/toolwindows/AllSizes.h"
#include "editor/toolwindows/ToolPictures.h"

namespace qv::editor {

namespace {

constexpr int kGap = 8;
// Entries larger than this a side (PNG entries may be far larger) are shown fitted into it.
constexpr int kLargestShown = 256;
const QColor kLight(255, 255, 255), kDark(40, 40, 40);
constexpr const char* kNothingShown = "The sizes of a modern icon show here.";

// An entry as shown, in device pixels: its pixels one for one, fitted into the largest side shown
// when larger, or for a damaged one a crossed frame of its size.
QImage EntryPicture(const picture::IconFileEntry& entry, double ratio,
                    const raster::Bitmap* shown = nullptr) {
    QImage image = EntryImage(entry, kLargestShown, shown);
    image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

// The pictures: one column for each entry in file order, its pixels one for one in the screen's
// own pixels over white above and over near black below.
class EntryPictures : public QWidget {
  public:
    // Whether the pictures' size changed.
    bool Show(const IconDocument* document, bool whole, const raster::Bitmap* current) {
        if (document == nullptr) {
            // Each stroke on a classic document asks again: nothing to draw anew.
            if (!whole && pictures_.empty() && shown_ == nullptr) return false;
            pictures_.clear();
            current_ = -1;
        } else if (!whole && document == shown_ && current_ == document->current &&
                   pictures_.size() == document->file.entries.size()) {
            // A stroke: only the current entry's pixels changed, and only its column is painted.
            pictures_[static_cast<std::size_t>(current_)] =
                EntryPicture(document->Current(), devicePixelRatioF(), current);
            update(CurrentColumn());
            return false;
        } else {
            pictures_.clear();
            current_ = document->current;
            for (const picture::IconFileEntry& entry : document->file.entries) {
                const bool isCurrent = static_cast<int>(pictures_.size()) == current_;
                pictures_.push_back(
                    EntryPicture(entry, devicePixelRatioF(), isCurrent ? current : nullptr));
            }
        }
        shown_ = document;
        update();
        const QSize size = Needed();
        if (size == this->size()) return false;
        setFixedSize(size);
        return true;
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
            const int w = ShownWidth(image);
            const int h = static_cast<int>(std::ceil(image.deviceIndependentSize().height()));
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
    // The current entry's column, its frame included, down both rows.
    QRect CurrentColumn() const {
        int x = kGap;
        for (int i = 0; i < current_; ++i)
            x += ShownWidth(pictures_[static_cast<std::size_t>(i)]) + kGap;
        return {x - kGap / 2, 0, ShownWidth(pictures_[static_cast<std::size_t>(current_)]) + kGap,
                height()};
    }
    static int ShownWidth(const QImage& image) {
        return static_cast<int>(std::ceil(image.deviceIndependentSize().width()));
    }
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
            width += ShownWidth(image) + kGap;
        if (pictures_.empty()) width = fontMetrics().horizontalAdvance(kNothingShown) + 2 * kGap;
        return {width, 3 * kGap + 2 * RowHeight()};
    }

    std::vector<QImage> pictures_;
    const IconDocument* shown_ = nullptr;  // compared only, never read: it may be gone
    int current_ = -1;
};

AllSizesWindow::AllSizesWindow(QMdiArea* area)
    : ToolWindowOf(area, "DVallsizes"), scroll_(new QScrollArea), pictures_(new EntryPictures) {
    setWindowTitle("All Sizes");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(pictures_);
    pictures_->Show(nullptr, true, nullptr);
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

void AllSizesWindow::ShowEntries(const IconDocument* document, bool whole,
                                 const raster::Bitmap* current) {
    if (pictures_->Show(document, whole, current)) FitRoom();
}

void AllSizesWindow::Place(const ToolWindowPlace& place) {
    const QRect room = FreeRoom({TwipsToPixels(place.left), TwipsToPixels(place.top)});
    room_ = room.size();
    FitRoom();
    // With too little room there, the window keeps its smallest size at the place asked for,
    // which the view moves beside the others where it can.
    if (room.width() >= width() && room.height() >= height()) {
        PlaceAt({PixelsToTwips(room.top()), PixelsToTwips(room.left())});
    } else {
        PlaceAt(place);
    }
}

QRect AllSizesWindow::FreeRoom(QPoint at) const {
    const QRect area = mdiArea()->viewport()->rect();
    const std::vector<QRect> others = OthersShown();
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
    // Before it is placed, the whole area is its room.
    const QSize room = room_.value_or(mdiArea()->viewport()->size());
    // The pictures' size, or less with the scroll bars it then needs.
    const QSize wanted = pictures_->size() + frame_;
    QSize size = wanted.boundedTo(room).expandedTo(QSize(64, 64) + frame_);
    scroll_->setFixedSize(size - frame_);
    setFixedSize(size);
}

}  // namespace qv::editor
