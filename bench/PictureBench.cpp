// Decoding and encoding speed of the picture files. Reads the files that make-bench-files
// writes into the folder named by QV_BENCH_DATA (default: bench-data in the working folder).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "bench/TodaysIcon.h"
#include "common/picture/AppIcons.h"
#include "common/picture/Fit.h"
#include "common/picture/IconFile.h"
#include "common/picture/IconWriter.h"
#include "common/picture/Picture.h"
#include "common/picture/PngEntry.h"
#include "editor/core/EditorPicture.h"

namespace qv::picture {
namespace {

std::filesystem::path Data(const char* name) {
    const char* folder = std::getenv("QV_BENCH_DATA");
    return std::filesystem::path(folder != nullptr ? folder : "bench-data") / name;
}

void Decode(benchmark::State& state, const char* name, EntryRule rule) {
    const auto file = Data(name);
    if (!std::filesystem::exists(file)) {
        state.SkipWithError(("missing " + file.string()).c_str());
        return;
    }
    for (auto _ : state) {
        Picture picture = LoadPicture(file, rule);
        if (picture.kind == PictureKind::None) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture.image.Data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

BENCHMARK_CAPTURE(Decode, Rgb24_1024, "rgb24-1024.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Rgb24_4096, "rgb24-4096.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Rgb24_12000, "rgb24-12000.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Decode, Pal8_4096, "pal8-4096.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Rle8_4096, "rle8-4096.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, Rgb32_4096, "rgb32-4096.bmp", LargestEntryFirst)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, MultiIconEditor, "multi.ico", editor::EditorEntryFirst)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Decode, MultiIconConverterPng, "multi.ico", LargestEntryFirst)
    ->Unit(benchmark::kMicrosecond);

// A PNG file's bare decode, as Open Bitmap reads it (the picture with its alpha).
void DecodePngFile(benchmark::State& state, const char* name) {
    const auto file = Data(name);
    if (!std::filesystem::exists(file)) {
        state.SkipWithError(("missing " + file.string()).c_str());
        return;
    }
    for (auto _ : state) {
        const auto picture = ReadPngFile(FileSource(file));
        if (!picture) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture->Data());
    }
}
BENCHMARK_CAPTURE(DecodePngFile, Rgba_12000, "rgba-12000.png")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The icon set of a decoded picture: every size from 16 to 256, in one pass.
void IconSetOfPicture(benchmark::State& state) {
    const Picture picture = LoadPicture(Data("rgb24-12000.bmp"), LargestEntryFirst);
    if (picture.kind == PictureKind::None) {
        state.SkipWithError("missing rgb24-12000.bmp");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FitCentred(RgbaView::Of(picture.image), IconSetSizes(12000)));
}
BENCHMARK(IconSetOfPicture)->Unit(benchmark::kMillisecond)->Iterations(5);

// The icon set of a bitmap file fitted as it is read, without keeping the picture: against
// Decode/Rgb24_12000, which only decodes it.
void IconSetOfBitmapFile(benchmark::State& state) {
    const auto file = Data("rgb24-12000.bmp");
    if (!std::filesystem::exists(file)) {
        state.SkipWithError(("missing " + file.string()).c_str());
        return;
    }
    for (auto _ : state) {
        const auto entries = IconSetOfFile(FileSource(file));
        if (!entries) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(entries->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(IconSetOfBitmapFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The icon sizes of one picture of a batch with alpha, 512 x 512: the command line's convert
// fits a hundred of these.
void IconSetOf512(benchmark::State& state) {
    const raster::RgbaImage picture = TodaysPicture(512);
    const std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    for (auto _ : state)
        benchmark::DoNotOptimize(FitCentred(RgbaView::Of(picture), sizes));
}
BENCHMARK(IconSetOf512)->Unit(benchmark::kMillisecond);

// Every platform's icon files from a 1024 x 1024 picture: twelve sizes fitted in one pass, each
// PNG encoded once.
void AppIconsOf1024(benchmark::State& state) {
    const raster::RgbaImage picture = TodaysPicture(1024);
    for (auto _ : state) {
        AppIcons icons = MakeAppIcons(RgbaView::Of(picture), {.name = "Tool"});
        if (icons.files.empty()) state.SkipWithError(icons.refusal.c_str());
        benchmark::DoNotOptimize(icons.files.data());
    }
}
BENCHMARK(AppIconsOf1024)->Unit(benchmark::kMillisecond);

// The PNG entry of an icon set, as the icon writers and convert keep it: 256 x 256, small.
void EncodePng256(benchmark::State& state) {
    const raster::RgbaImage entry = TodaysPicture(256);
    for (auto _ : state) {
        std::string bytes = EncodePng(entry, PngCompression::Small);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(EncodePng(entry, PngCompression::Small).size());
}
BENCHMARK(EncodePng256)->Unit(benchmark::kMicrosecond);

// A picture of a convert batch read back: a 512 x 512 PNG file with alpha.
void DecodePng512(benchmark::State& state) {
    const std::string png = EncodePng(TodaysPicture(512), PngCompression::Small);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    for (auto _ : state) {
        const auto picture = DecodePngRgba(bytes);
        if (!picture) state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(picture->Data());
    }
}
BENCHMARK(DecodePng512)->Unit(benchmark::kMicrosecond);

void EncodeIcon32(benchmark::State& state) {
    raster::Bitmap image(32, 32, raster::kWhite);
    for (int y = 4; y < 28; ++y) {
        for (int x = 4; x < 28; ++x)
            image.At(x, y) = raster::MakePixel(x * 8, y * 8, 40);
    }
    for (auto _ : state) {
        std::string bytes = EncodeClassicIcon(image);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(EncodeIcon32)->Unit(benchmark::kMicrosecond);

void ReadWholeIcon(benchmark::State& state) {
    const std::string bytes = TodaysIcon();
    for (auto _ : state) {
        auto file = ReadIconFile(bytes);
        if (!file) state.SkipWithError("not read");
        benchmark::DoNotOptimize(file->entries.data());
    }
}
BENCHMARK(ReadWholeIcon)->Unit(benchmark::kMicrosecond);

// Saving: nothing changed, one 32 x 32 entry changed, every entry changed.
void WriteWholeIcon(benchmark::State& state) {
    auto file = ReadIconFile(TodaysIcon());
    const int changed = static_cast<int>(state.range(0));
    for (int i = 0; i < changed; ++i)
        file->entries[static_cast<std::size_t>(changed == 1 ? 2 : i)].MarkChanged();
    for (auto _ : state) {
        std::string bytes = EncodeIconFile(*file);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(WriteWholeIcon)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::picture
