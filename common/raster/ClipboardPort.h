#pragma once

#include <optional>

#include "common/raster/Bitmap.h"

namespace qv::raster {

// A picture on the desktop's clipboard: its size, and its pixels (alpha composited over white)
// when it was small enough to take.
struct ClipboardPicture {
    int width = 0;
    int height = 0;
    std::optional<Bitmap> pixels;
};

// Whether a picture's transparency goes through the clipboard: kept (the pixels' top byte is a
// straight alpha), or dropped over white.
enum class ClipboardAlpha { OverWhite, Kept };

// The desktop's clipboard, shared with every other program.
class ClipboardPort {
  public:
    virtual ~ClipboardPort() = default;
    virtual bool HasBitmap() const = 0;
    // Replaces the clipboard's content by the picture, offered in the usual image formats (PNG
    // with its alpha when kept).
    virtual void PutBitmap(const Bitmap& picture, ClipboardAlpha alpha) = 0;
    // The clipboard's picture, with its pixels only when neither side exceeds maxSide; nothing
    // when the clipboard holds no readable picture.
    virtual std::optional<ClipboardPicture> GetBitmap(int maxSide, ClipboardAlpha alpha) = 0;
};

}  // namespace qv::raster
