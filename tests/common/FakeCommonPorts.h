#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Ports.h"

namespace qv::testing {

// Fakes of the ports both programs' cores use.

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
        if (onMessage) onMessage(messages.back());
        if (!answers.empty()) {
            const Answer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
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

    std::deque<Answer> answers;                   // none left: OK, or Cancel for a question
    std::deque<std::optional<FileChoice>> files;  // nothing: the user cancels
    std::vector<Message> messages;
    std::function<void(const Message&)> onMessage;  // what the test looks at while it shows
    std::vector<std::string> fileDialogs;           // "open *.ico Icon Files (*.ico)|*.ico ICO"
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

}  // namespace qv::testing
