#include <QApplication>
#include <cstring>
#include <iostream>

#include "common/settings/ProfileFile.h"
#include "common/settings/SuiteFolders.h"
#include "setup/Check.h"
#include "setup/SetupProgram.h"
#include "setup/SetupWindow.h"

namespace {

int Usage() {
    std::cerr << "usage: QVsetup [--check]\n"
                 "  --check  print the three folders and whether each holds its program;\n"
                 "           exit status 0 when all three do\n";
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace qv;
    // The check needs no window, so it runs without a display.
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
        if (argc > 2) return Usage();
        const setup::CheckReport report = setup::CheckFolders(settings::ReadSuiteFolders(
            settings::LoadProfile(settings::SettingsFilePath()), settings::SystemSettingsFiles()));
        std::cout << report.text;
        return report.status;
    }
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    if (argc > 1) return Usage();

    setup::SetupWindow window;
    setup::SetupProgram program({window, window}, settings::SettingsFilePath(),
                                settings::SystemSettingsFiles(),
                                settings::RunningProgramFile().parent_path());
    window.Attach(program);
    setup::SetupLoad(program);
    window.show();
    return app.exec();
}
