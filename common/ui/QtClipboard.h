#pragma once

#include <memory>

#include "common/raster/ClipboardPort.h"

namespace qv::ui {

class X11SelectionProbe;

// The desktop's clipboard through Qt: pictures go out as images other programs take (PNG among
// them) and come in from any image format Qt reads. On X11 another program's clipboard is asked
// what it offers with a short time limit, so an owner that does not answer cannot hold the
// program up.
class QtClipboard : public raster::ClipboardPort {
  public:
    QtClipboard();
    ~QtClipboard() override;
    bool HasBitmap() const override;
    void PutBitmap(const raster::Bitmap& picture, raster::ClipboardAlpha alpha) override;
    std::optional<raster::ClipboardPicture> GetBitmap(int maxSide,
                                                      raster::ClipboardAlpha alpha) override;

  private:
    std::unique_ptr<X11SelectionProbe> probe_;
};

}  // namespace qv::ui
