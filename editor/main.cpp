#include <QApplication>
#include <QTimer>
#include <string>

#include "common/settings/ProfileFile.h"
#include "common/ui/FixedWindows.h"
#include "editor/shell/EditorWindows.h"
#include "editor/shell/Startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The main window appears only after the splash has gone; the program ends with it.
    QApplication::setQuitOnLastWindowClosed(false);

    // The argument text is one icon path: the arguments joined with single blanks.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }

    using namespace qv::editor;
    EditorWindows windows;
    MainWindow& window = windows.window;
    Editor editor(windows.Ports(), qv::settings::SettingsFilePath(), commandLine,
                  DefaultRecoveryFolder());
    windows.Attach(editor);
    QObject::connect(&window, &MainWindow::Closed, &app, &QApplication::quit);

    qv::ui::SplashWindow splash(qv::ui::Program::Editor);
    splash.show();
    SplashLoad(editor);
    constexpr int kSplashMilliseconds = 15000;
    QTimer::singleShot(kSplashMilliseconds, &window, [&] {
        splash.close();
        MainWindowLoad(editor);
    });
    const int result = app.exec();
    windows.documents.DeleteAll();
    return result;
}
