// The editor core's hot paths: repainting the canvas, opening an icon into a document (and
// deciding whether it opens classic), the mouse and key events of the drawing tools, undo steps,
// moving a selection, rotating it, keeping the recovery copy; the same for the 256 x 256 entry of
// an icon of six sizes, with the memory such a document takes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/TodaysIcon.h"
#include "common/picture/IconFile.h"
#include "editor/canvas/Canvas.h"
#include "editor/core/DocumentEdits.h"
#include "editor/documents/Documents.h"
#include "editor/documents/Recovery.h"
#include "editor/edit/EditCommands.h"
#include "editor/edit/Entries.h"
#include "editor/edit/IconCommands.h"
#include "editor/edit/Transforms.h"
#include "editor/edit/Undo.h"
#include "editor/input/Keyboard.h"
#include "editor/input/Mouse.h"
#include "editor/shell/Startup.h"
#include "editor/toolwindows/Preview.h"
#include "tests/common/Files.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor {
namespace {

void RenderWholeCanvasWithGrid(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            t.editor.state.Documents[1].Window->Document.Image().At(x, y) =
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
    const std::string icon = std::string(QV_FIXTURES) + "/ico/bmp4.ico";
    for (auto _ : state) {
        OpenIconPath(t.editor, icon);
        state.PauseTiming();
        t.documents.Close(t.editor.state.ActiveDocument);
        t.documents.repaints.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenIconIntoNewDocument)->Unit(benchmark::kMicrosecond);

// What opening adds to decide whether a 32 x 32 icon opens classic: a look at every pixel.
void DecideClassicOf32By32Icon(benchmark::State& state) {
    const auto file =
        picture::ReadIconFile(qv::testing::ReadFile(std::string(QV_FIXTURES) + "/ico/bmp4.ico"));
    if (!file) state.SkipWithError("not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(picture::IsClassic(*file));
}
BENCHMARK(DecideClassicOf32By32Icon)->Unit(benchmark::kMicrosecond);

// An editor at its first start with one new document at 8:1, grid on, preview shown.
struct Drawing {
    Drawing(Tool tool) {
        MainWindowLoad(t.editor);
        NewDocument(t.editor);
        t.editor.state.CurrentTool = tool;
    }
    void Down(float x, float y) { CanvasMouseDown(t.editor, 1, {kLeftButton, 0, x, y}); }
    void Move(float x, float y) { CanvasMouseMove(t.editor, 1, {kLeftButton, 0, x, y}); }
    void Up(float x, float y) { CanvasMouseUp(t.editor, 1, {kLeftButton, 0, x, y}); }
    testing::TestEditor t;
};

// One move of a pencil stroke with the 5 x 5 brush: image, canvas square, grid, preview copy.
void PencilMouseMove(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    d.t.editor.state.BrushSize = 5;
    d.Down(100, 100);
    float x = 20;
    for (auto _ : state) {
        d.Move(x, 120);
        x = x > 230 ? 20 : x + 8;
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(PencilMouseMove)->Unit(benchmark::kMicrosecond);

// The same pencil move made by an arrow key while Space holds the button: the key cursor's
// cell repainted on top of the mouse event.
void PencilArrowKey(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    d.t.editor.state.BrushSize = 5;
    CanvasKeyPress(d.t.editor, 1, {CanvasKeyCode::Space});
    int step = 0;
    for (auto _ : state) {
        const bool back = (step++ / 28) % 2 == 1;
        CanvasKeyPress(d.t.editor, 1, {back ? CanvasKeyCode::Left : CanvasKeyCode::Right});
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(PencilArrowKey)->Unit(benchmark::kMicrosecond);

// One move of a filled ellipse drag: the old bounding box and ellipse erased, new ones drawn.
void ShapeMouseMove(benchmark::State& state) {
    Drawing d(Tool::CircleF);
    d.Down(12, 12);
    float x = 100;
    for (auto _ : state) {
        d.Move(x, 200);
        x = x > 240 ? 100 : x + 8;
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(ShapeMouseMove)->Unit(benchmark::kMicrosecond);

// The release of a filled ellipse over most of the icon: undo image, the ellipse drawn into the
// image, preview copy and the repaint of its rectangle.
void FilledEllipseMouseUp(benchmark::State& state) {
    Drawing d(Tool::CircleF);
    d.t.editor.state.BrushSize = 5;
    for (auto _ : state) {
        state.PauseTiming();
        d.Down(12, 12);
        d.Move(236, 180);
        d.t.documents.repaints.clear();
        state.ResumeTiming();
        d.Up(236, 180);
    }
}
BENCHMARK(FilledEllipseMouseUp)->Unit(benchmark::kMicrosecond);

// The undo image taken before every change, with a full history that drops its oldest image.
void TakeUndoSnapshotWithFullHistory(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    for (auto _ : state)
        TakeUndoSnapshot(d.t.editor);
}
BENCHMARK(TakeUndoSnapshotWithFullHistory)->Unit(benchmark::kMicrosecond);

// One Undo (its own snapshot, the image back, the whole canvas repainted), then the Redo.
void UndoAndRedoStep(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    for (int i = 0; i < 11; ++i)
        TakeUndoSnapshot(d.t.editor);
    for (auto _ : state) {
        UndoCommand(d.t.editor);
        StepUndo(d.t.editor, 1);
        d.t.documents.repaints.clear();
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(UndoAndRedoStep)->Unit(benchmark::kMicrosecond);

// One move event of a floating 16 x 16 selection: the frame erased and drawn again.
void SelectionMoveEvent(benchmark::State& state) {
    Drawing d(Tool::Selector);
    d.Down(8, 8);
    d.Move(136, 136);
    d.Up(136, 136);
    d.Down(64, 64);  // lifts it
    float x = 40;
    for (auto _ : state) {
        d.Move(x, 64);
        x = x > 100 ? 40 : x + 8;
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(SelectionMoveEvent)->Unit(benchmark::kMicrosecond);

// 90 degrees right of the whole icon: undo image, the turn, new content copies, repaint.
void RotateWholeIcon(benchmark::State& state) {
    Drawing d(Tool::Selector);
    SelectAll(d.t.editor);
    for (auto _ : state) {
        RotateSelection(d.t.editor, 0);
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(RotateWholeIcon)->Unit(benchmark::kMicrosecond);

// A changed document's recovery copy written and flushed to the disk (in the system's
// temporary folder), as the timer does a second after a change.
void WriteRecoveryCopy(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    d.Down(4, 4);
    d.Up(4, 4);
    auto when = RecoveryStore::Clock::now();
    std::uint32_t change = 0;
    for (auto _ : state) {
        ++change;
        EditImage(d.t.editor.state.Documents[1], [&](raster::Bitmap& image) {
            image.At(0, 0) = change & 0xffffff;
            return IconCorners{0, 0, 0, 0};
        });
        when += std::chrono::seconds(1);
        KeepRecoveryCopies(d.t.editor, when);
    }
}
BENCHMARK(WriteRecoveryCopy)->Unit(benchmark::kMicrosecond);

// The timer's check when nothing changed: what every tick costs while the user draws.
void RecoveryCheckWithoutAChange(benchmark::State& state) {
    Drawing d(Tool::Pencil);
    d.Down(4, 4);
    d.Up(4, 4);
    auto when = RecoveryStore::Clock::now();
    KeepRecoveryCopies(d.t.editor, when);
    for (auto _ : state) {
        when += std::chrono::seconds(1);
        KeepRecoveryCopies(d.t.editor, when);
    }
}
BENCHMARK(RecoveryCheckWithoutAChange)->Unit(benchmark::kMicrosecond);

// An icon of six sizes opened at 8:1, its 256 x 256 entry current, grid on, preview shown.
struct TodaysDocument {
    explicit TodaysDocument(Tool tool) : path(t.folder + "/today.ico") {
        qv::testing::WriteFile(path, picture::TodaysIcon());
        MainWindowLoad(t.editor);
        OpenIconPath(t.editor, path);
        ShowEntry(t.editor, 5);
        t.editor.state.CurrentTool = tool;
    }
    DocumentWindow& window() { return *t.editor.state.Documents[1].Window; }
    testing::TestEditor t;
    std::string path;
};

void OpenIconOfSixSizes(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    const std::string path = t.folder + "/today.ico";
    qv::testing::WriteFile(path, picture::TodaysIcon());
    for (auto _ : state) {
        OpenIconPath(t.editor, path);
        state.PauseTiming();
        t.documents.Close(t.editor.state.ActiveDocument);
        t.documents.repaints.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenIconOfSixSizes)->Unit(benchmark::kMicrosecond);

// Save with the 256 x 256 entry changed: it is encoded again, the others written as read.
void SaveIconOfSixSizesOneChanged(benchmark::State& state) {
    TodaysDocument d(Tool::Pencil);
    for (auto _ : state) {
        d.window().Document.Current().MarkChanged();
        SaveDocument(d.t.editor, SaveMode::Save);
    }
}
BENCHMARK(SaveIconOfSixSizesOneChanged)->Unit(benchmark::kMicrosecond);

// One pencil move on the 256 x 256 entry at 8:1: image, canvas cell, grid, preview copy.
void PencilMoveOn256Entry(benchmark::State& state) {
    TodaysDocument d(Tool::Pencil);
    CanvasMouseDown(d.t.editor, 1, {kLeftButton, 0, 100, 100});
    float x = 20;
    for (auto _ : state) {
        CanvasMouseMove(d.t.editor, 1, {kLeftButton, 0, x, 1000});
        x = x > 2000 ? 20 : x + 8;
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(PencilMoveOn256Entry)->Unit(benchmark::kMicrosecond);

// One pencil move on a 1024 x 1024 entry at 32:1, its view showing 1200 x 900 pixels of the
// 32768 x 32768 canvas: image, the cells of the stroke, grid; the canvas bitmap is the view's.
void PencilMoveOn1024EntryAt32To1(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    NewDocument(t.editor);
    ShowDocument(t.editor, NewIconSetDocument({1024}, false));
    ZoomScrollChanged(t.editor, kModernZoomScrollMin);
    CanvasViewChanged(t.editor, 1, {16000, 16000, 17200, 16900}, 1200, 900);
    t.editor.state.CurrentTool = Tool::Pencil;
    CanvasMouseDown(t.editor, 1, {kLeftButton, 0, 16100, 16100});
    float x = 16000;
    for (auto _ : state) {
        CanvasMouseMove(t.editor, 1, {kLeftButton, 0, x, 16500});
        x = x > 17100 ? 16000 : x + 8;
        t.documents.repaints.clear();
    }
    const DocumentWindow& window = *t.editor.state.Documents[1].Window;
    state.counters["canvas_MB"] =
        static_cast<double>(window.EditIcon.Height() * window.EditIcon.BytesPerLine()) / (1 << 20);
}
BENCHMARK(PencilMoveOn1024EntryAt32To1)->Unit(benchmark::kMicrosecond);

// The whole 2048 x 2048 canvas of the 256 x 256 entry at 8:1 drawn again, over the
// checkerboard and under the grid.
void RenderWhole256EntryAt8To1(benchmark::State& state) {
    TodaysDocument d(Tool::Pencil);
    for (auto _ : state) {
        RenderWholeCanvas(d.t.editor);
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(RenderWhole256EntryAt8To1)->Unit(benchmark::kMillisecond);

// The undo image of a change to the 256 x 256 entry, and that image brought back by Undo; the
// canvas's repaint, which every Undo needs, is measured above.
void UndoStepOf256Entry(benchmark::State& state) {
    TodaysDocument d(Tool::Pencil);
    UndoHistory& history = d.window().Undo;
    for (int i = 0; i < 11; ++i)
        TakeUndoSnapshot(d.t.editor);
    for (auto _ : state) {
        TakeUndoSnapshot(d.t.editor);
        const UndoStep* step = history.Back();
        d.window().Document.Current().pixels.Words() = step->image;
        d.window().Document.Current().kept = step->kept;
    }
}
BENCHMARK(UndoStepOf256Entry)->Unit(benchmark::kMicrosecond);

// Icon > Remake Other Sizes from the 256 x 256 entry: 64, 48, 32, 24 and 16 fitted in linear
// light with premultiplied alpha, the views told (one undo step of the whole document).
void RemakeOtherSizesFrom256(benchmark::State& state) {
    TodaysDocument d(Tool::Pencil);
    for (auto _ : state) {
        RemakeOtherSizes(d.t.editor);
        d.t.documents.repaints.clear();
    }
}
BENCHMARK(RemakeOtherSizesFrom256)->Unit(benchmark::kMicrosecond);

// Icon > New Icon Set with the Windows application sizes, to the canvas drawn.
void NewIconSetOfSixSizes(benchmark::State& state) {
    testing::TestEditor t;
    MainWindowLoad(t.editor);
    for (auto _ : state) {
        t.mainWindow.iconSets.push_back({"256, 64, 48, 32, 24, 16", false});
        NewIconSet(t.editor);
        state.PauseTiming();
        t.documents.Close(t.editor.state.ActiveDocument);
        t.documents.repaints.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(NewIconSetOfSixSizes)->Unit(benchmark::kMicrosecond);

// The memory an icon of six sizes takes with a full history of 256 x 256 undo images, apart
// from its canvas (2048 x 2048 at 8:1, which the view needs whatever the document): the growth
// of the process's resident set. Run it alone: after other benchmarks the process has room.
std::size_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    status >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void MemoryOfIconOfSixSizesWithItsHistory(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t before = ResidentBytes();
        auto d = std::make_unique<TodaysDocument>(Tool::Pencil);
        for (int i = 0; i < UndoHistory::kImages + 2; ++i)
            TakeUndoSnapshot(d->t.editor);
        const DocumentWindow& window = d->window();
        const std::size_t views = window.EditIcon.Height() * window.EditIcon.BytesPerLine();
        state.counters["document_MB"] =
            (static_cast<double>(ResidentBytes()) - static_cast<double>(before + views)) /
            (1 << 20);
    }
}
BENCHMARK(MemoryOfIconOfSixSizesWithItsHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::editor
