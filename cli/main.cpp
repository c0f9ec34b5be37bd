#include <unistd.h>

#include <QGuiApplication>
#include <csignal>

#include "cli/CommandLine.h"
#include "common/ui/QtPictureReader.h"

int main(int argc, char* argv[]) {
    // No display is needed: the offscreen platform, chosen before the application is made (SVG
    // text needs fonts, which need a GUI application).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A reader gone from standard output is a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    // Standard error carries only the failures of inputs and of use: Qt's own notes go nowhere
    // (a reader's warnings are still counted where they mean damage).
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);
    qv::ui::QtPictureReader reader;
    const int status = qv::cli::RunCommandLine(QCoreApplication::arguments(), reader, stdout,
                                               stderr, ::isatty(STDERR_FILENO) != 0);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) return 1;
    return status;
}
