#pragma once

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/documents/Documents.h"
#include "editor/shell/Editor.h"

namespace qv::editor::testing {

// A main window that remembers what the core told it. Items start enabled, visible and
// unchecked, as in the window's design.
class FakeMainWindow : public MainWindowPort {
  public:
    void SetItemEnabled(Menu m, int i, bool on) override { disabled[{m, i}] = !on; }
    bool ItemEnabled(Menu m, int i) const override { return !Get(disabled, m, i); }
    void SetItemChecked(Menu m, int i, bool on) override { checked[{m, i}] = on; }
    bool ItemChecked(Menu m, int i) const override { return Get(checked, m, i); }
    void SetItemVisible(Menu m, int i, bool on) override { hidden[{m, i}] = !on; }
    void SetItemCaption(Menu m, int i, const std::string& c) override { captions[{m, i}] = c; }
    void SetToolButtonEnabled(int button, bool on) override { buttonDisabled[button] = !on; }
    void ShowBar(bool shown) override { barShown = shown; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetPlacement(const WindowPlacement& p) override { placement = p; }
    WindowPlacement Placement() const override { return placement; }
    void Close() override { ++closeRequests; }
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    bool ButtonEnabled(int button) const {
        const auto it = buttonDisabled.find(button);
        return it == buttonDisabled.end() || !it->second;
    }

    using Key = std::pair<Menu, int>;
    std::map<Key, bool> disabled, checked, hidden;
    std::map<Key, std::string> captions;
    std::map<int, bool> buttonDisabled;
    bool barShown = false;
    std::string status = "unset";
    WindowPlacement placement;
    int closeRequests = 0;
    int busyDepth = 0;

  private:
    static bool Get(const std::map<Key, bool>& map, Menu m, int i) {
        const auto it = map.find({m, i});
        return it != map.end() && it->second;
    }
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
        if (answers.empty()) return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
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

    std::deque<Answer> answers;
    std::deque<std::optional<FileChoice>> files;  // nothing: the user cancels
    std::vector<Message> messages;
    std::vector<std::string> fileDialogs;  // "open *.ico Icon Files (*.ico)|*.ico ICO"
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

// Document views that behave like the platform's: showing a window activates it, and closing
// one runs its unload, which may refuse.
class FakeDocuments : public DocumentWindowPort {
  public:
    void Create(int slot) override {
        created.push_back(slot);
        open.insert(slot);
        if (editor != nullptr) DocumentActivate(*editor, slot);
    }
    void SetCaption(int slot, const std::string& caption) override { captions[slot] = caption; }
    void SetSizeTwips(int slot, int width, int height) override { sizes[slot] = {width, height}; }
    void Close(int slot) override {
        if (editor != nullptr && DocumentUnload(*editor, slot)) open.erase(slot);
    }
    void Repaint(int slot, const raster::Rect& area) override { repaints.push_back({slot, area}); }

    Editor* editor = nullptr;
    std::vector<int> created;
    std::set<int> open;
    std::map<int, std::string> captions;
    std::map<int, std::pair<int, int>> sizes;
    std::vector<std::pair<int, raster::Rect>> repaints;
};

class FakeClipboard : public ClipboardPort {
  public:
    bool HasBitmap() const override { return hasBitmap; }
    bool hasBitmap = false;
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

inline std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// An editor wired to fakes, with its settings file in a folder of its own.
struct TestEditor {
    explicit TestEditor(const std::string& commandLine = "")
        : folder(MakeFolder()),
          editor(EditorPorts{mainWindow, dialogs, documents, clipboard, processes},
                 folder + "/QRVL.INI", commandLine) {
        documents.editor = &editor;
    }
    ~TestEditor() { std::filesystem::remove_all(folder); }

    static std::string MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qv-editor-XXXXXX").string();
        return ::mkdtemp(pattern.data());
    }

    FakeMainWindow mainWindow;
    FakeDialogs dialogs;
    FakeDocuments documents;
    FakeClipboard clipboard;
    FakeProcesses processes;
    std::string folder;
    Editor editor;
};

}  // namespace qv::editor::testing
