#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/picture/IconWriter.h"
#include "converter/Converter.h"
#include "tests/common/FakeCommonPorts.h"

namespace qv::converter::testing {

// A main window that remembers what the core told it.
class FakeMainWindow : public MainWindowPort {
  public:
    void SetPlacement(const WindowPlacement& p) override { placement = p; }
    WindowPlacement Placement() const override { return placement; }
    void SetPreviewBorder(int style) override { border = style; }
    int PreviewBorder() const override { return border; }
    void RepaintPreview() override { ++previewRepaints; }
    void Close() override { ++closeRequests; }
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void UseTodaysShortcuts(bool today) override { todaysShortcuts = today; }
    // Answers with the next queued choice (nothing: cancelled), else the selected line.
    std::optional<std::size_t> ChooseIconEntry(const std::vector<std::string>& entries,
                                               std::size_t selected) override {
        entryLists.push_back({entries, selected});
        if (entryChoices.empty()) return selected;
        const auto choice = entryChoices.front();
        entryChoices.pop_front();
        return choice;
    }

    struct EntryList {
        std::vector<std::string> entries;
        std::size_t selected;
    };
    std::vector<EntryList> entryLists;
    std::deque<std::optional<std::size_t>> entryChoices;
    WindowPlacement placement{-1, -1, -1, -1, -1};
    bool todaysShortcuts = false;
    int border = -1;
    int previewRepaints = 0;
    int closeRequests = 0;
    int busyDepth = 0;
};

// The picture window's life and what the core asked it to show.
class FakePictureWindow : public PictureWindowPort {
  public:
    void Create() override {
        ++creates;
        exists = true;
        shown = false;
    }
    void Fit(int width, int height) override { size = {width, height}; }
    void Show() override { shown = true; }
    void Close() override {
        exists = false;
        shown = false;
        ++closes;
    }
    void Repaint(const raster::Rect& area) override { repaints.push_back(area); }
    void SetPointer(Pointer shape) override { pointer = shape; }

    int creates = 0, closes = 0;
    bool exists = false, shown = false;
    std::pair<int, int> size{0, 0};
    std::vector<raster::Rect> repaints;
    Pointer pointer = Pointer::Default;
};

using qv::testing::FakeDialogs;
using qv::testing::FakeProcesses;
using qv::testing::Message;

// The system's window background is a pale yellow, so tests tell the preview's empty
// background from white.
inline const raster::Pixel kWindowBackground = raster::MakePixel(255, 255, 224);
class FakeSystemColours : public SystemColourPort {
  public:
    raster::Pixel SystemColour(int) const override { return kWindowBackground; }
};

// The platform's picture readers: the picture queued for a path, else the refusal queued for it
// (by default: no picture).
class FakePictureReader : public picture::PictureReaderPort {
  public:
    picture::PictureRead ReadPicture(const std::filesystem::path& file) override {
        reads.push_back(file.string());
        if (const auto it = pictures.find(file.string()); it != pictures.end()) {
            return {it->second};
        }
        const auto refused = refusals.find(file.string());
        return {std::nullopt,
                refused == refusals.end() ? picture::Refusal::NotAPicture : refused->second};
    }

    std::map<std::string, raster::RgbaImage> pictures;
    std::map<std::string, picture::Refusal> refusals;
    std::vector<std::string> reads;
};

// A converter wired to fakes, with its settings file and pictures in a folder of its own.
struct TestConverter {
    TestConverter()
        : folder(MakeFolder()),
          converter(ConverterPorts{mainWindow, pictureWindow, dialogs, processes, systemColours,
                                   pictureReader},
                    folder + "/QRVL.INI") {}
    ~TestConverter() { std::filesystem::remove_all(folder); }

    static std::string MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qv-converter-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    // Writes a bitmap file into the folder and returns its path.
    std::string BitmapFile(const std::string& name, const raster::Bitmap& picture) const {
        const std::string path = folder + "/" + name;
        picture::WriteBitmapFile(path, picture);
        return path;
    }

    FakeMainWindow mainWindow;
    FakePictureWindow pictureWindow;
    FakeDialogs dialogs;
    FakeProcesses processes;
    FakeSystemColours systemColours;
    FakePictureReader pictureReader;
    std::string folder;
    Converter converter;
};

// A picture whose every pixel tells where it is: red x, green y, blue 7.
inline raster::Bitmap Gradient(int width, int height) {
    raster::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = raster::MakePixel(x, y, 7);
    }
    return picture;
}

}  // namespace qv::converter::testing
