#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Startup.h"
#include "tests/common/raster/AsciiBitmap.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor::testing {

// The centre of an icon pixel's cell on the 8:1 canvas.
inline float Centre(int px) {
    return static_cast<float>(px * 8 + 4);
}

// A started editor with one new document, driven with canvas mouse events at 8:1.
class CanvasFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        MainWindowLoad(t.editor);
        NewDocument(t.editor);
    }
    EditorState& state() { return t.editor.state; }
    DocumentSlot& slot() { return state().Documents[1]; }
    DocumentWindow& window() { return *slot().Window; }
    void UseTool(Tool tool) { state().CurrentTool = tool; }

    void Down(float x, float y, int button = kLeftButton, int shift = 0) {
        CanvasMouseDown(t.editor, 1, {button, shift, x, y});
    }
    void Move(float x, float y, int buttons = kLeftButton, int shift = 0) {
        CanvasMouseMove(t.editor, 1, {buttons, shift, x, y});
    }
    void Up(float x, float y, int button = kLeftButton) {
        CanvasMouseUp(t.editor, 1, {button, 0, x, y});
    }
    // A whole drag between two icon pixels' centres.
    void Drag(int x1, int y1, int x2, int y2, int button = kLeftButton, int shift = 0) {
        Down(Centre(x1), Centre(y1), button);
        Move(Centre(x2), Centre(y2), button, shift);
        Up(Centre(x2), Centre(y2), button);
    }
    // The image's pixels in a block, as a picture.
    std::vector<std::string> Image(int left, int top, int width, int height) {
        raster::Bitmap part(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                part.At(x, y) = window().Image().At(left + x, top + y);
        }
        return raster::testing::ToAscii(part);
    }
    // The canvas as a full repaint from the image would show it.
    raster::Bitmap Rendered() {
        const raster::Bitmap before = window().EditIcon;
        RenderPixelRect(t.editor, 0, 0, 31, 31);
        raster::Bitmap rendered = window().EditIcon;
        window().EditIcon = before;
        return rendered;
    }
    raster::Rect LastRepaint() const { return t.documents.repaints.back().second; }

    TestEditor t;
};

}  // namespace qv::editor::testing
