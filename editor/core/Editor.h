#pragma once

#include <filesystem>
#include <string>

#include "editor/core/EditorState.h"
#include "editor/core/Ports.h"
#include "editor/core/RecoveryStore.h"

namespace qv::editor {

// The editor's core: its state record, the ports it reaches the outside through, and the
// recovery copies of its unsaved documents (none without a recovery folder).
struct Editor {
    Editor(EditorPorts editorPorts, std::filesystem::path settings, std::string arguments,
           std::filesystem::path recoveryFolder = {})
        : ports(editorPorts),
          settingsFile(std::move(settings)),
          commandLine(std::move(arguments)),
          recovery(std::move(recoveryFolder)) {}

    EditorState state;
    EditorPorts ports;
    std::filesystem::path settingsFile;
    std::string commandLine;  // the argument text, one icon path
    RecoveryStore recovery;
};

// The message texts join their lines with a carriage return.
inline constexpr char kCR = '\r';

// A warning in a message box with its OK button, its text as given.
inline void ShowWarning(Editor& editor, const std::string& title, const std::string& text) {
    editor.ports.dialogs.ShowMessage(title, MessageIcon::Exclamation, MessageButtons::Ok, text);
}

}  // namespace qv::editor
