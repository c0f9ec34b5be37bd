#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/input/Keyboard.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Startup.h"
#include "tests/common/Files.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor::testing {

// The folder of the icon and cursor files the build makes for the tests.
inline std::filesystem::path FixtureIcons() {
    return std::filesystem::path(QV_FIXTURES) / "ico";
}

// A started editor for icons of several entries: saving and a pencil dot.
class IconFixture : public ::testing::Test {
  protected:
    void SetUp() override { MainWindowLoad(t.editor); }
    EditorState& state() { return t.editor.state; }
    DocumentSlot& slot() { return state().Active(); }
    DocumentWindow& window() { return *slot().Window; }
    IconDocument& document() { return window().Document; }

    void Open(const std::filesystem::path& file) { OpenIconPath(t.editor, file.string()); }
    // Save As to a new file of the test's folder; its bytes.
    std::string SaveAs(const std::string& name) {
        const std::string path = t.folder + "/" + name;
        t.dialogs.files.push_back(FileChoice{path, name});
        SaveDocument(t.editor, SaveMode::SaveAs);
        return qv::testing::ReadFile(path);
    }
    // A pencil dot of the left button's colour at an icon pixel, at 8:1.
    void Dot(int x, int y) {
        state().CurrentTool = Tool::Pencil;
        const float cx = x * 8.0f + 4, cy = y * 8.0f + 4;
        CanvasMouseDown(t.editor, state().ActiveDocument, {kLeftButton, 0, cx, cy});
        CanvasMouseUp(t.editor, state().ActiveDocument, {kLeftButton, 0, cx, cy});
    }
    // Whether the canvas is what a repaint of the whole of it from the image draws.
    bool CanvasCurrent() {
        const raster::Bitmap shown = window().EditIcon;
        RenderWholeCanvas(t.editor);
        return shown == window().EditIcon;
    }
    bool Key(CanvasKeyCode code) {
        return CanvasKeyPress(t.editor, state().ActiveDocument, CanvasKey{code, 0, false, 0});
    }

    TestEditor t;
};

}  // namespace qv::editor::testing
