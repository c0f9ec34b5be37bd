// The converter's hot paths: one drag event of the square on a small and on a huge picture, and
// opening a bitmap through the core. With --show FILE, instead: the real windows open FILE and
// the time from the command to the picture's first paint is printed; run under /usr/bin/time for
// the whole process's time and peak memory (see README).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/ui/QtColours.h"
#include "common/ui/QtPictureReader.h"
#include "converter/AreaSelection.h"
#include "converter/Commands.h"
#include "converter/MainWindow.h"
#include "converter/PictureFiles.h"
#include "converter/PictureView.h"
#include "converter/Startup.h"
#include "tests/converter/FakePorts.h"

namespace qv::converter {
namespace {

// A converter whose picture is side x side pixels with the square shown and held.
struct Dragging {
    explicit Dragging(int side) {
        t.converter.state.PictureLoaded = kTrue;
        t.converter.state.Pic_Sel = testing::Gradient(side, side);
        SelectArea(t.converter);
        PictureMouseDown(t.converter, {kLeftButton, 0, 5, 5});
    }
    testing::TestConverter t;
};

// One mouse move of the drag: erase the frame, copy 32 x 32 into the preview, draw the frame.
void DragEvent(benchmark::State& state) {
    Dragging d(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 64;
        PictureMouseMove(d.t.converter, {kLeftButton, 0, 50.0 + step, 40.0 + step});
        d.t.pictureWindow.repaints.clear();
    }
}
BENCHMARK(DragEvent)->Arg(100)->Arg(12000)->Unit(benchmark::kMicrosecond);

// Open Bitmap of QV_BENCH_DATA/rgb24-12000.bmp through the core, the old picture closed first.
void OpenLargeBitmap(benchmark::State& state) {
    const char* data = std::getenv("QV_BENCH_DATA");
    if (data == nullptr) {
        state.SkipWithError("QV_BENCH_DATA names no folder");
        return;
    }
    testing::TestConverter t;
    for (auto _ : state) {
        t.dialogs.Choose(std::string(data) + "/rgb24-12000.bmp");
        LoadBMP(t.converter);
        state.PauseTiming();
        ClosePictureWindow(t.converter);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenLargeBitmap)->Unit(benchmark::kMillisecond)->Iterations(3);

// Notes the first paint of a widget.
class FirstPaint : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

int ShowPicture(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string file = argv[2];
    MainWindow window;
    PictureViews pictures(window.PictureArea());
    testing::FakeDialogs dialogs;
    testing::FakeProcesses processes;
    ui::QtSystemColours systemColours;
    ui::QtPictureReader pictureReader;
    const std::string folder = testing::TestConverter::MakeFolder();
    Converter converter({window, pictures, dialogs, processes, systemColours, pictureReader},
                        folder + "/QRVL.INI");
    window.Attach(&converter);
    pictures.Attach(&converter);
    MainWindowLoad(converter);
    window.ShowAsPlaced();
    while (!window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QElapsedTimer timer;
    timer.start();
    dialogs.Choose(file);
    ConverterFileCommand(converter, 0);
    if (pictures.Picture() == nullptr) {
        std::fprintf(stderr, "%s did not open\n", file.c_str());
        return 1;
    }
    FirstPaint paint;
    pictures.Picture()->installEventFilter(&paint);
    while (!paint.painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("open to first paint: %.1f ms\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace qv::converter

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "--show") {
        return qv::converter::ShowPicture(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
