#pragma once

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/picture/IconWriter.h"
#include "converter/Converter.h"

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

    WindowPlacement placement{-1, -1, -1, -1, -1};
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

struct Message {
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
    std::string text;
};

// Dialogs answered from scripts; every message and file dialog is recorded.
class FakeDialogs : public DialogPort {
  public:
    Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                       const std::string& text) override {
        messages.push_back({title, icon, buttons, text});
        return Answer::Ok;
    }
    std::optional<FileChoice> OpenFile(const std::string& name, const std::string& filter,
                                       const std::string& extension) override {
        return Next("open", name, filter, extension);
    }
    std::optional<FileChoice> SaveFile(const std::string& name, const std::string& filter,
                                       const std::string& extension) override {
        return Next("save", name, filter, extension);
    }
    void ShowQuickHelp() override { ++quickHelp; }
    void ShowAbout() override { ++about; }

    // The user picks this path in the next file dialog.
    void Choose(const std::string& path) {
        files.push_back(FileChoice{path, std::filesystem::path(path).filename().string()});
    }
    void Cancel() { files.push_back(std::nullopt); }

    std::deque<std::optional<FileChoice>> files;  // nothing: the user cancels
    std::vector<Message> messages;
    std::vector<std::string> fileDialogs;  // "open *.bmp Bitmaps Files (*.bmp)|*.bmp BMP"
    int quickHelp = 0, about = 0;

  private:
    std::optional<FileChoice> Next(const char* kind, const std::string& name,
                                   const std::string& filter, const std::string& extension) {
        fileDialogs.push_back(std::string(kind) + " " + name + " " + filter + " " + extension);
        if (files.empty()) return std::nullopt;
        auto file = files.front();
        files.pop_front();
        return file;
    }
};

class FakeProcesses : public ProcessPort {
  public:
    bool Start(const std::string& command) override {
        commands.push_back(command);
        return starts;
    }
    bool starts = false;
    std::vector<std::string> commands;
};

// The system's window background is a pale yellow, so tests tell the preview's empty
// background from white.
inline const raster::Pixel kWindowBackground = raster::MakePixel(255, 255, 224);
class FakeSystemColours : public SystemColourPort {
  public:
    raster::Pixel SystemColour(int) const override { return kWindowBackground; }
};

// A converter wired to fakes, with its settings file and pictures in a folder of its own.
struct TestConverter {
    TestConverter()
        : folder(MakeFolder()),
          converter(ConverterPorts{mainWindow, pictureWindow, dialogs, processes, systemColours},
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
