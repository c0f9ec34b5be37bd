#pragma once

#include "common/ui/QtClipboard.h"
#include "common/ui/QtColours.h"
#include "common/ui/QtDialogs.h"
#include "common/ui/QtPlatform.h"
#include "editor/core/Editor.h"
#include "editor/documents/DocumentViews.h"
#include "editor/shell/EditorHelp.h"
#include "editor/shell/MainWindow.h"
#include "editor/toolwindows/AllSizesWindow.h"
#include "editor/toolwindows/PaletteWindow.h"
#include "editor/toolwindows/PreviewWindow.h"
#include "editor/toolwindows/ToolSelectionWindow.h"

namespace qv::editor {

// Every window and adapter the editor's core reaches, built together: the port bundle of the
// program.
struct EditorWindows {
    EditorWindows()
        : dialogs(&window, ui::Program::Editor, EditorQuickHelp()),
          documents(window.DocumentArea()),
          palette(window.DocumentArea()),
          toolSelection(window.DocumentArea()),
          preview(window.DocumentArea()),
          allSizes(window.DocumentArea()) {}
    // As the windows go, the document area activates the documents left: that no longer
    // reaches the core, whose ports are going.
    ~EditorWindows() { documents.Attach(nullptr); }
    EditorWindows(const EditorWindows&) = delete;
    EditorWindows& operator=(const EditorWindows&) = delete;

    EditorPorts Ports() {
        return {window,  dialogs,       documents, clipboard, processes,
                palette, toolSelection, preview,   allSizes,  systemColours};
    }
    // Connects the views to the core that their clicks reach.
    void Attach(Editor& editor) {
        window.Attach(&editor);
        documents.Attach(&editor);
        palette.Attach(&editor);
        toolSelection.Attach(&editor);
        preview.Attach(&editor);
        allSizes.Attach(&editor);
    }

    MainWindow window;
    ui::ProgramDialogs dialogs;
    DocumentViews documents;
    PaletteWindow palette;
    ToolSelectionWindow toolSelection;
    PreviewWindow preview;
    AllSizesWindow allSizes;
    ui::QtClipboard clipboard;
    ui::QtProcesses processes;
    ui::QtSystemColours systemColours;
};

}  // namespace qv::editor
