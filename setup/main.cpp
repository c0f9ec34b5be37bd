/*
 * Starts the setup program. The command line is read first, and help, misuse and the check are
 * answered on the standard streams before any Qt object exists. Only the window request creates
 * the application, builds the window and its core, and links them. It then loads the folders and
 * shows the window.
 */
#include <QApplication>
#include <iostream>

#include "common/settings/ProfileFile.h"
#include "common/settings/SuiteFolders.h"
#include "setup/Check.h"
#include "setup/CommandLine.h"
#include "setup/SetupProgram.h"
#include "setup/SetupWindow.h"

int main(int argc, char* argv[]) {
    using namespace qv;
    // Decided before Qt starts: the check and the usage need no display.
    switch (setup::ReadCommandLine({argv + 1, argv + argc})) {
        // Help prints the usage to standard output with status 0. Misuse prints it to standard
        // error with status 2.
        case setup::Request::Help:
            std::cout << setup::kUsage;
            return 0;
        case setup::Request::Misuse:
            std::cerr << setup::kUsage;
            return 2;
        case setup::Request::Check: {
            // The check reads the user's settings file with the system-wide files behind it,
            // prints the report and exits with the report's status.
            const setup::CheckReport report = setup::CheckFolders(
                settings::ReadSuiteFolders(settings::LoadProfile(settings::SettingsFilePath()),
                                           settings::SystemSettingsFiles()));
            std::cout << report.text;
            return report.status;
        }
        case setup::Request::Window:
            break;
    }
    QApplication app(argc, argv);  // takes Qt's own options out of argv

    setup::SetupWindow window;
    // The window serves as both ports. The core's own folder is the folder of the running
    // program's file.
    setup::SetupProgram program({window, window}, settings::SettingsFilePath(),
                                settings::SystemSettingsFiles(),
                                settings::RunningProgramFile().parent_path());
    // Attach lets clicks reach the core. SetupLoad fills the fields before show, so the window
    // first appears with its folders.
    window.Attach(program);
    setup::SetupLoad(program);
    window.show();
    return app.exec();
}
