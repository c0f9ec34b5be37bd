#pragma once

#include <optional>
#include <string>

namespace qv {

// Port types both programs' cores use.

enum class MessageIcon { Exclamation, Question, Stop };
// YesNo answers Yes to Enter; YesNoDefaultNo answers No to it. Escape answers No in both.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// A main window's place in twips and its state (0 normal, 1 minimised, 2 maximised).
struct WindowPlacement {
    int top = 0, left = 0, width = 0, height = 0;
    int state = 0;
};

// What a file dialog returns unless the user cancelled: the full path and the file title.
struct FileChoice {
    std::string path;
    std::string title;
};

// Mouse buttons and shift keys of a mouse event, as masks.
inline constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;
inline constexpr int kShiftKey = 1, kCtrlKey = 2, kAltKey = 4;

// Message boxes, file dialogs and the modal Help windows. Texts keep CR (character 13) between
// lines; the view shows each as a line break.
class DialogPort {
  public:
    virtual ~DialogPort() = default;
    virtual Answer ShowMessage(const std::string& title, MessageIcon icon, MessageButtons buttons,
                               const std::string& text) = 0;
    // filter as "Icon Files (*.ico)|*.ico"; default extension without the dot, e.g. "ICO".
    virtual std::optional<FileChoice> OpenFile(const std::string& fileName,
                                               const std::string& filter,
                                               const std::string& defaultExtension) = 0;
    virtual std::optional<FileChoice> SaveFile(const std::string& fileName,
                                               const std::string& filter,
                                               const std::string& defaultExtension) = 0;
    virtual void ShowQuickHelp() = 0;
    virtual void ShowAbout() = 0;
};

// Starts a program as a separate process, never through a shell; false when it cannot start.
class ProcessPort {
  public:
    virtual ~ProcessPort() = default;
    virtual bool Start(const std::string& command) = 0;
};

}  // namespace qv
