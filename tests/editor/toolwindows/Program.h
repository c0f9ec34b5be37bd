#pragma once

#include <filesystem>
#include <string>

#include "editor/shell/EditorWindows.h"
#include "editor/shell/Startup.h"
#include "tests/editor/FakePorts.h"

namespace qv::editor::testing {

// The program's own windows around a core, as the program builds them, shown, with its settings
// in a folder of its own.
struct Program {
    Program()
        : folder(TestEditor::MakeFolder()), editor(windows.Ports(), folder + "/QRVL.INI", "") {
        windows.Attach(editor);
        MainWindowLoad(editor);
        windows.window.ShowAsPlaced();
    }
    ~Program() { std::filesystem::remove_all(folder); }

    EditorWindows windows;
    std::string folder;
    Editor editor;
};

}  // namespace qv::editor::testing
