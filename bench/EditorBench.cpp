// The editor core's hot paths: repainting the canvas, opening an icon into a document.
#include <benchmark/benchmark.h>

#include <string>

#include "editor/canvas/Canvas.h"
#include "editor/documents/Documents.h"
#include "editor/shell/Startup.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

void RenderWholeCanvasWithGrid(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            t.editor.state.Documents[1].Window->Pic_Image.At(x, y) =
                raster::MakePixel(x * 8, y * 8, 99);
        }
    }
    for (auto _ : state) {
        RenderPixelRect(t.editor, 0, 0, 31, 31);
        t.documents.repaints.clear();
    }
}
BENCHMARK(RenderWholeCanvasWithGrid)->Unit(benchmark::kMicrosecond);

void OpenIconIntoNewDocument(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    const std::string icon = std::string(QV_TESTDATA) + "/ico/image-rs/smile.ico";
    for (auto _ : state) {
        OpenIconPath(t.editor, icon);
        state.PauseTiming();
        t.documents.Close(t.editor.state.ActiveDocument);
        t.documents.repaints.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenIconIntoNewDocument)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::editor
