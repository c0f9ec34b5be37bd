// The editor's windows as the program builds them, on the offscreen platform: what one pencil
// move on the 256 x 256 entry costs until every window showing it has painted, the All Sizes
// window included, and a new icon set until its window has painted, on one core.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdlib>

#include "bench/TodaysIcon.h"
#include "editor/documents/DocumentViews.h"
#include "editor/documents/Documents.h"
#include "editor/edit/Entries.h"
#include "editor/input/Mouse.h"
#include "editor/toolwindows/Preview.h"
#include "tests/common/Files.h"
#include "tests/editor/toolwindows/Program.h"

namespace qv::editor {
namespace {

// The program with an icon of six sizes open at its 256 x 256 entry, the pencil chosen.
struct IconProgram : testing::Program {
    IconProgram() {
        windows.window.resize(1280, 960);
        const std::string path = folder + "/today.ico";
        qv::testing::WriteFile(path, picture::TodaysIcon());
        OpenIconPath(editor, path);
        ShowEntry(editor, 5);                       // 256 x 256
        ZoomScrollChanged(editor, kZoomScrollMin);  // 8:1, whatever zoom it opened at
        editor.state.CurrentTool = Tool::Pencil;
        QApplication::processEvents();
    }
};

// A stroke on the 256 x 256 entry; with All Sizes open, and with a 1024 x 1024 PNG entry beside
// it, which a stroke must not make the window fit again.
void Stroke(benchmark::State& state, bool allSizes, bool largeEntry = false) {
    IconProgram p;
    if (largeEntry) {
        IconDocument document = p.editor.state.Active().Window->Document;
        picture::IconFileEntry large;
        large.SetPixels(raster::RgbaImage(1024, 1024, 0));
        large.png = true;
        document.file.entries.push_back(std::move(large));
        ShowDocument(p.editor, std::move(document));
    }
    if (allSizes) p.windows.window.Item(item::ViewAllSizes)->trigger();
    QApplication::processEvents();
    const int slot = p.editor.state.ActiveDocument;
    CanvasMouseDown(p.editor, slot, {kLeftButton, 0, 100, 100});
    float x = 20;
    for (auto _ : state) {
        CanvasMouseMove(p.editor, slot, {kLeftButton, 0, x, 1000});
        QApplication::processEvents();  // every window painted
        x = x > 2000 ? 20 : x + 8;
    }
    CanvasMouseUp(p.editor, slot, {kLeftButton, 0, x, 1000});
}

// A pencil move on the 256 x 256 entry until the canvas and the preview have painted.
void PencilMoveOn256EntryPainted(benchmark::State& state) {
    Stroke(state, false);
}
BENCHMARK(PencilMoveOn256EntryPainted)->Unit(benchmark::kMicrosecond);

// The same with the All Sizes window open, which shows the entry again.
void PencilMoveOn256EntryPaintedWithAllSizes(benchmark::State& state) {
    Stroke(state, true);
}
BENCHMARK(PencilMoveOn256EntryPaintedWithAllSizes)->Unit(benchmark::kMicrosecond);

void PencilMoveOn256EntryPaintedWithAllSizesBesideA1024Entry(benchmark::State& state) {
    Stroke(state, true, true);
}
BENCHMARK(PencilMoveOn256EntryPaintedWithAllSizesBesideA1024Entry)->Unit(benchmark::kMicrosecond);

// A pencil move on a 1024 x 1024 entry at 32:1, scrolled into its middle, until the canvas has
// painted; the canvas bitmap holds only what the window shows.
void PencilMoveOn1024EntryAt32To1Painted(benchmark::State& state) {
    testing::Program p;
    p.windows.window.resize(1280, 960);
    NewDocument(p.editor);
    ShowDocument(p.editor, NewIconSetDocument({1024}, false));
    ZoomScrollChanged(p.editor, kModernZoomScrollMin);
    QApplication::processEvents();
    auto* area = p.windows.documents.View(1)->findChild<QScrollArea*>();
    area->horizontalScrollBar()->setValue(16000);
    area->verticalScrollBar()->setValue(16000);
    p.editor.state.CurrentTool = Tool::Pencil;
    QApplication::processEvents();
    CanvasMouseDown(p.editor, 1, {kLeftButton, 0, 16100, 16100});
    float x = 16010;
    for (auto _ : state) {
        CanvasMouseMove(p.editor, 1, {kLeftButton, 0, x, 16300});
        QApplication::processEvents();  // every window painted
        x = x > 16400 ? 16010 : x + 8;
    }
    CanvasMouseUp(p.editor, 1, {kLeftButton, 0, x, 16300});
    const DocumentWindow& window = *p.editor.state.Documents[1].Window;
    state.counters["canvas_MB"] =
        static_cast<double>(window.EditIcon.Height() * window.EditIcon.BytesPerLine()) / (1 << 20);
}
BENCHMARK(PencilMoveOn1024EntryAt32To1Painted)->Unit(benchmark::kMicrosecond);

// A new icon set of six sizes, from its command to the first paint of its window: what New Icon
// Set does once its window is answered.
void NewIconSetOfSixSizesPainted(benchmark::State& state) {
    IconProgram p;
    for (auto _ : state) {
        NewDocument(p.editor);
        ShowDocument(p.editor, NewIconSetDocument({256, 64, 48, 32, 24, 16}, false));
        QApplication::processEvents();
        state.PauseTiming();
        p.editor.ports.documents.Close(p.editor.state.ActiveDocument);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(NewIconSetOfSixSizesPainted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::editor

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
