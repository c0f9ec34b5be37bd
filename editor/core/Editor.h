#pragma once

#include <filesystem>
#include <string>

#include "common/picture/IconWriter.h"
#include "editor/core/EditorState.h"
#include "editor/core/Ports.h"

namespace qv::editor {

// The editor's core: its state record, the ports it reaches the outside through, and what the
// main window holds for the document routines (the image list that makes icons).
struct Editor {
    Editor(EditorPorts editorPorts, std::filesystem::path settings, std::string arguments)
        : ports(editorPorts),
          settingsFile(std::move(settings)),
          commandLine(std::move(arguments)) {}

    EditorState state;
    EditorPorts ports;
    std::filesystem::path settingsFile;
    std::string commandLine;  // the argument text, one icon path
    picture::IconSaving IconSaving;
};

// The message texts join their lines with a carriage return.
inline constexpr char kCR = '\r';

}  // namespace qv::editor
