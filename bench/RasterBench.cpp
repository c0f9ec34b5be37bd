/*
 * Times four raster operations on small bitmaps with Google Benchmark, each inside its own state
 * loop. A 32 x 32 patterned icon is stretched onto a 256 x 256 canvas, a line grid is ANDed over a
 * canvas, a whole icon is flood-filled and a bitmap is copied by assignment. Every loop passes the
 * written bitmap's data to DoNotOptimize so that the work is kept.
 */
#include <benchmark/benchmark.h>

#include "common/raster/Blit.h"
#include "common/raster/Fill.h"

namespace qv::raster {
namespace {

// Each channel stays within 0 to 248: x * 8 and y * 8 reach 31 * 8, and x ^ y is at most 31.
Bitmap Icon() {
    Bitmap icon(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            icon.At(x, y) = MakePixel(x * 8, y * 8, (x ^ y) * 8);
    }
    return icon;
}

void MagnifyIconToCanvas(benchmark::State& state) {
    const Bitmap icon = Icon();
    Bitmap canvas(256, 256);
    for (auto _ : state) {
        // Scales 32 x 32 to 256 x 256, so each source pixel covers 8 x 8 canvas pixels.
        StretchBlt(canvas, 0, 0, 256, 256, icon, 0, 0, 32, 32, RasterOp::Copy);
        benchmark::DoNotOptimize(canvas.Data());
    }
}
BENCHMARK(MagnifyIconToCanvas);

void GridAndOverCanvas(benchmark::State& state) {
    Bitmap canvas(256, 256, MakePixel(10, 200, 30));
    Bitmap grid(256, 256, kWhite);
    // Draws one-pixel black lines at 0, 8, ..., 248 across and down, 32 of each.
    for (int i = 0; i < 256; i += 8) {
        FillRect(grid, {i, 0, i + 1, 256}, kBlack);
        FillRect(grid, {0, i, 256, i + 1}, kBlack);
    }
    for (auto _ : state) {
        BitBlt(canvas, 0, 0, 256, 256, grid, 0, 0, RasterOp::And);
        benchmark::DoNotOptimize(canvas.Data());
    }
}
BENCHMARK(GridAndOverCanvas);

void FloodFillWholeIcon(benchmark::State& state) {
    Bitmap icon(32, 32, kWhite);
    Pixel colours[2] = {MakePixel(255, 0, 0), kWhite};
    int turn = 0;
    for (auto _ : state) {
        // turn goes 0, 1, 0, ..., so the two colours swap argument places on each pass.
        FloodFillSurface(icon, 5, 5, colours[1 - turn], colours[turn]);
        turn = 1 - turn;
        benchmark::DoNotOptimize(icon.Data());
    }
}
BENCHMARK(FloodFillWholeIcon);

void CopyIcon(benchmark::State& state) {
    const Bitmap icon = Icon();
    Bitmap copy(32, 32);
    for (auto _ : state) {
        // Measures plain copy assignment between bitmaps of the same size.
        copy = icon;
        benchmark::DoNotOptimize(copy.Data());
    }
}
BENCHMARK(CopyIcon);

}  // namespace
}  // namespace qv::raster
