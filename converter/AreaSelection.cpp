#include "converter/AreaSelection.h"

#include <algorithm>

#include "common/Units.h"
#include "common/picture/Fit.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "common/raster/Blit.h"
#include "common/raster/Draw.h"

namespace qv::converter {

namespace {

// The press that starts a drag, and the pointer's shape, test both edges inclusively: the frame
// is 33 pixels wide.
bool InsideSquare(const ConverterState& state, double x, double y) {
    return state.AreaX <= x && x <= state.AreaX + kAreaSize && state.AreaY <= y &&
           y <= state.AreaY + kAreaSize;
}

// The square's corner at a pointer coordinate, kept so that at least one of the square's pixels
// lies over the picture (side pixels long): a square dragged wholly off it could never be grabbed
// again.
int OverPicture(double at, int side) {
    return static_cast<int>(std::clamp<std::int64_t>(Nearest(at), 1 - kAreaSize, side - 1));
}

// The whole picture with its transparency; Pic_Sel's colours only while no frame is drawn in.
picture::RgbaView WholePicture(const ConverterState& state) {
    if (state.Pic_Alpha.Count() > 0) return picture::RgbaView::Of(state.Pic_Alpha);
    return picture::RgbaView::Of(state.Pic_Sel);
}

raster::Bitmap& Target(ConverterState& state, PreviewTarget target) {
    return target == PreviewTarget::Kept ? state.Pic_Prev : state.PreviewScreen;
}

}  // namespace

void DrawAreaFrame(Converter& converter) {
    ConverterState& state = converter.state;
    const int left = state.AreaX, top = state.AreaY;
    const int right = left + kAreaSize, bottom = top + kAreaSize;
    const raster::Pen pen{raster::kBlack, 1, raster::PenStyle::Dotted, raster::PenMode::Invert};
    raster::DrawFrame(state.Pic_Sel, left, top, right, bottom, pen);
    // Only the outline changed: its four sides are what the view shows again.
    const raster::Rect sides[] = {{left, top, right + 1, top + 1},
                                  {left, bottom, right + 1, bottom + 1},
                                  {left, top + 1, left + 1, bottom},
                                  {right, top + 1, right + 1, bottom}};
    for (const raster::Rect& side : sides) {
        const raster::Rect shown = raster::Intersect(side, state.Pic_Sel.Bounds());
        if (!shown.Empty()) converter.ports.pictureWindow.Repaint(shown);
    }
}

void CopyAreaToPreview(Converter& converter, PreviewTarget target) {
    ConverterState& state = converter.state;
    raster::Bitmap& preview = Target(state, target);
    // The square may reach beyond the picture: those pixels are white.
    const raster::Rect area{state.AreaX, state.AreaY, state.AreaX + kAreaSize,
                            state.AreaY + kAreaSize};
    if (raster::Intersect(area, state.Pic_Sel.Bounds()) != area) {
        raster::FillRect(preview, preview.Bounds(), raster::kWhite);
    }
    raster::BitBlt(preview, 0, 0, kAreaSize, kAreaSize, state.Pic_Sel, state.AreaX, state.AreaY,
                   raster::RasterOp::Copy);
    if (target == PreviewTarget::Screen) converter.ports.mainWindow.RepaintPreview();
}

void ClearPreview(Converter& converter, PreviewTarget target) {
    raster::Bitmap& preview = Target(converter.state, target);
    raster::FillRect(
        preview, preview.Bounds(),
        ResolveColour(kSystemColourBit | kWindowBackgroundColour, converter.ports.systemColours));
    if (target == PreviewTarget::Screen) converter.ports.mainWindow.RepaintPreview();
}

void RefreshPreview(Converter& converter) {
    converter.state.PreviewScreen = converter.state.Pic_Prev;
    converter.ports.mainWindow.RepaintPreview();
}

void SelectArea(Converter& converter) {
    ConverterState& state = converter.state;
    if (!IsSet(state.PictureLoaded) || IsSet(state.SelectMode)) return;
    state.FitMode = kFalse;
    state.SelectMode = kTrue;
    state.AreaX = 0;
    state.AreaY = 0;
    CopyAreaToPreview(converter, PreviewTarget::Kept);
    RefreshPreview(converter);
    DrawAreaFrame(converter);
}

void FitWholePicture(Converter& converter) {
    ConverterState& state = converter.state;
    if (!IsSet(state.PictureLoaded)) return;
    if (IsSet(state.SelectMode)) {
        DrawAreaFrame(converter);  // erased
        state.SelectMode = kFalse;
        state.AreaDragging = kFalse;
        converter.ports.pictureWindow.SetPointer(Pointer::Default);
    }
    state.FitMode = kTrue;
    const int size[] = {kAreaSize};
    state.Pic_Prev =
        picture::OverWhite(std::move(picture::FitCentred(WholePicture(state), size)[0]));
    RefreshPreview(converter);
}

std::vector<raster::RgbaImage> IconSetEntries(Converter& converter) {
    ConverterState& state = converter.state;
    if (IsSet(state.FitMode)) {
        const picture::RgbaView whole = WholePicture(state);
        return picture::FitCentred(whole,
                                   picture::IconSetSizes(std::max(whole.width, whole.height)));
    }
    // The square's pixels as the picture has them, so the frame is erased while they are read.
    const bool framed = IsSet(state.SelectMode);
    if (framed) DrawAreaFrame(converter);
    const picture::RgbaView whole = WholePicture(state);
    raster::RgbaImage square(kAreaSize, kAreaSize, 0);
    for (int y = 0; y < kAreaSize; ++y) {
        const int py = state.AreaY + y;
        if (py < 0 || py >= whole.height) continue;
        for (int x = 0; x < kAreaSize; ++x) {
            const int px = state.AreaX + x;
            if (px >= 0 && px < whole.width) {
                square.Row(y)[x] = whole.pixels[static_cast<std::size_t>(py) * whole.width + px];
            }
        }
    }
    if (framed) DrawAreaFrame(converter);
    return picture::FitCentred(picture::RgbaView::Of(square), picture::IconSetSizes(kAreaSize));
}

picture::AppIcons AppIconsOfPicture(Converter& converter, const std::string& name) {
    ConverterState& state = converter.state;
    // The picture's own pixels: the frame is erased while they are read.
    const bool framed = IsSet(state.SelectMode);
    if (framed) DrawAreaFrame(converter);
    picture::AppIcons icons = picture::MakeAppIcons(
        WholePicture(state), {name, picture::kEveryPlatform, state.PictureSvg, raster::kWhite});
    if (framed) DrawAreaFrame(converter);
    return icons;
}

void PictureMouseDown(Converter& converter, const PictureMouse& mouse) {
    ConverterState& state = converter.state;
    if (!IsSet(state.SelectMode)) return;
    // From here until the release, the preview's copies are shown without being kept.
    if (InsideSquare(state, mouse.x, mouse.y)) {
        state.AreaDragging = kTrue;
        PictureMouseMove(converter, mouse);
    } else {
        state.AreaDragging = kFalse;
    }
}

bool MovesSquare(const Converter& converter, const PictureMouse& mouse) {
    const ConverterState& state = converter.state;
    return IsSet(state.SelectMode) && IsSet(state.AreaDragging) && mouse.button == kLeftButton;
}

void PictureMouseMove(Converter& converter, const PictureMouse& mouse) {
    ConverterState& state = converter.state;
    if (!IsSet(state.SelectMode)) return;
    const bool sizeAll = IsSet(state.AreaDragging) || InsideSquare(state, mouse.x, mouse.y);
    converter.ports.pictureWindow.SetPointer(sizeAll ? Pointer::SizeAll : Pointer::Default);
    if (!MovesSquare(converter, mouse)) return;
    DrawAreaFrame(converter);
    // The square's top-left corner jumps to the pointer.
    state.AreaX = OverPicture(mouse.x, state.Pic_Sel.Width());
    state.AreaY = OverPicture(mouse.y, state.Pic_Sel.Height());
    ClearPreview(converter, PreviewTarget::Screen);
    CopyAreaToPreview(converter, PreviewTarget::Screen);
    DrawAreaFrame(converter);
}

void PictureMouseUp(Converter& converter, const PictureMouse&) {
    ConverterState& state = converter.state;
    if (!IsSet(state.SelectMode) || !IsSet(state.AreaDragging)) return;
    // The frame is erased before the copy, so the preview never holds its dots.
    DrawAreaFrame(converter);
    CopyAreaToPreview(converter, PreviewTarget::Kept);
    RefreshPreview(converter);
    DrawAreaFrame(converter);
    state.AreaDragging = kFalse;
}

}  // namespace qv::converter
