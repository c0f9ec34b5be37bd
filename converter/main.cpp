/*
 * Starts the converter: builds the windows and the core on the settings file, shows the splash
 * while the settings are read, then after a fixed delay closes the splash and loads and shows the
 * main window; the application quits only when the main window reports it has closed.
 */
#include <QApplication>
#include <QTimer>

#include "common/settings/ProfileFile.h"
#include "common/ui/FixedWindows.h"
#include "converter/ConverterWindows.h"
#include "converter/Startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The main window appears only after the splash has gone; the program ends with it.
    QApplication::setQuitOnLastWindowClosed(false);

    using namespace qv::converter;
    ConverterWindows windows;
    MainWindow& window = windows.window;
    Converter converter(windows.Ports(), qv::settings::SettingsFilePath());
    windows.Attach(converter);
    // Quitting hangs on this signal alone, since closing the last window does not quit.
    QObject::connect(&window, &MainWindow::Closed, &app, &QApplication::quit);

    qv::ui::SplashWindow splash(qv::ui::Program::Converter);
    splash.show();
    // Runs before the event loop starts, so the settings are read before the main window can load.
    SplashLoad(converter);
    constexpr int kSplashMilliseconds = 15000;
    // The window is the context object, so the callback does not run once the window is gone.
    QTimer::singleShot(kSplashMilliseconds, &window, [&] {
        splash.close();
        MainWindowLoad(converter);
        window.ShowAsPlaced();
    });
    return app.exec();
}
