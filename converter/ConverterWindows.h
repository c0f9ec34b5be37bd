#pragma once

#include "common/ui/QtColours.h"
#include "common/ui/QtDialogs.h"
#include "common/ui/QtPictureReader.h"
#include "common/ui/QtPlatform.h"
#include "converter/Converter.h"
#include "converter/ConverterHelp.h"
#include "converter/MainWindow.h"
#include "converter/PictureView.h"

namespace qv::converter {

// Every window and adapter the converter's core reaches, built together: the port bundle of the
// program.
struct ConverterWindows {
    ConverterWindows()
        : pictures(window.PictureArea()),
          dialogs(&window, ui::Program::Converter, ConverterQuickHelp()) {}

    ConverterPorts Ports() {
        return {window, pictures, dialogs, processes, systemColours, pictureReader};
    }
    // Connects the views to the core that their clicks reach.
    void Attach(Converter& converter) {
        window.Attach(&converter);
        pictures.Attach(&converter);
    }

    MainWindow window;
    PictureViews pictures;
    ui::ProgramDialogs dialogs;
    ui::QtProcesses processes;
    ui::QtSystemColours systemColours;
    ui::QtPictureReader pictureReader;
};

}  // namespace qv::converter
